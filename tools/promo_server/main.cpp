// promo_server: a stand-in for the maker's promotion server, for playing and testing on your
// own machine.
//
//   promo_server [--port N] [--host ADDR] [--catalogue FILE] [--registrations FILE]
//
//   POST /Moreapps/json.php?                       categoryName=Korvanne -> the catalogue
//   GET  /Moreapps/<image path of an entry>        the entry's picture (painted at start)
//   POST /gcm_server_php/customegcmusers1.php      appname=... -> appended to the
//                                                  registrations file, one line each
#include "Pictures.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// Reads the options and a JSON catalogue, paints every picture once into a map, then answers
// requests from memory until listening ends. The map and the catalogue text must be complete
// before listen is called, because the handlers read them through references and without a lock.
// Only the registrations file is written while serving, and a mutex guards it. The exit code is 2
// for bad usage, 3 for an unreadable catalogue, 1 when the address cannot be listened on, and
// otherwise 0.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string catalogue = PROMO_SERVER_DIR "/catalogue.json";
    std::string registrations = "promo_registrations.txt";
};

int Usage(const char* why) {
    std::cerr << why
              << "\nusage: promo_server [--port N] [--host ADDR] [--catalogue FILE]"
                 " [--registrations FILE]\n";
    return 2;
}

// Control characters become '?', so "a\nb" turns into "a?b" and a registration stays on one line.
// The cast matters where char is signed: bytes from 0x80 up would be negative and count as below
// 0x20.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return Usage("a stand-in promotion server");
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--port") {
            try {
                // std::stoi throws both for text without a number and for one too large for an
                // int.
                o.port = std::stoi(value);
            } catch (...) {
                return Usage("--port needs a number");
            }
            if (o.port <= 0 || o.port > 65535) return Usage("--port needs 1 to 65535");
        } else if (arg == "--host")
            o.host = value;
        else if (arg == "--catalogue")
            o.catalogue = value;
        else if (arg == "--registrations")
            o.registrations = value;
        else
            return Usage(("unknown option " + arg).c_str());
    }

    std::ifstream in(o.catalogue, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json catalogue;
    try {
        // Streaming from rdbuf does not change the state of `in`, so this still tells whether the
        // file was opened. An empty file passes here and fails in parse.
        if (!in) throw std::runtime_error("cannot read the file");
        catalogue = nlohmann::json::parse(text.str());
    } catch (const std::exception& e) {
        std::cerr << o.catalogue << ": " << e.what() << "\n";
        return 3;
    }
    std::map<std::string, std::string> pictures; // "/Moreapps/images/x.png" -> bytes
    int index = 0;
    for (const auto& entry : catalogue.value("frontlink", nlohmann::json::array())) {
        if (entry.is_array() && !entry.empty() && entry[0].is_string()) {
            const std::string path = entry[0].get<std::string>();
            // No bytes means an extension that is not painted; the entry stays in the catalogue,
            // but its picture answers 404.
            if (std::string bytes = promo_server::PaintPicture(path, index); !bytes.empty())
                pictures["/Moreapps/" + path] = std::move(bytes);
        }
        // Counts skipped entries too, so a picture's look depends on its place in the catalogue.
        ++index;
    }
    const std::string body = catalogue.dump();

    httplib::Server server;
    // The web build asks from the page's origin: the catalogue, its pictures and the
    // registration answer any origin (they are public and carry no credentials).
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // Browsers may send an OPTIONS request before the real one; it needs only these headers and no
    // body.
    server.Options(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.status = 204;
    });
    std::mutex registrationsMutex;
    server.Post("/Moreapps/json.php", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string category = req.get_param_value("categoryName");
        std::cout << "catalogue asked for \"" << Printable(category) << "\"" << std::endl;
        // Any other category gets an empty list of the same shape, not an error.
        res.set_content(category == "Korvanne" ? body : R"({"frontlink": []})", "application/json");
    });
    server.Get(R"(/Moreapps/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        // An exact look-up among the painted pictures; no file is read for a request.
        auto it = pictures.find(req.path);
        if (it == pictures.end()) {
            res.status = 404;
            return;
        }
        // Only .png and .jpg pictures are in the map, so whatever is not PNG is JPEG. The length
        // test keeps size() - 4 from wrapping below zero.
        const bool png =
            req.path.size() > 4 && req.path.compare(req.path.size() - 4, 4, ".png") == 0;
        res.set_content(it->second, png ? "image/png" : "image/jpeg");
    });
    server.Post("/gcm_server_php/customegcmusers1.php", [&](const httplib::Request& req,
                                                            httplib::Response& res) {
        const std::string app = Printable(req.get_param_value("appname"));
        const std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
        {
            // Requests may be handled on several threads. The temporary stream closes at the end
            // of its statement, so the whole line is written before the lock is released.
            std::lock_guard<std::mutex> lock(registrationsMutex);
            std::ofstream(o.registrations, std::ios::app) << stamp << " " << app << "\n";
        }
        std::cout << "registered \"" << app << "\"" << std::endl;
        res.set_content("ok", "text/plain");
    });
    std::cout << "promotion server on http://" << o.host << ":" << o.port << "/Moreapps/ ("
              << pictures.size() << " pictures; registrations go to " << o.registrations << ")"
              << std::endl;
    // Blocks while the server runs, which is why the address is printed first.
    if (!server.listen(o.host, o.port)) {
        std::cerr << "cannot listen on " << o.host << ":" << o.port << "\n";
        return 1;
    }
    return 0;
}
