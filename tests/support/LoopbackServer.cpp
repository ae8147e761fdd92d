/*
 * Runs a small web server inside the test process and gives tests ways to wait on it. Requests are
 * served away from the test thread, and the server's logger appends each one to a list guarded by
 * a mutex, which readers copy. Start() fixes the port that Base() reports, so an address is only
 * useful after it. StepUntil keeps engine frames going while real sockets work, and the encoders
 * build picture bodies in memory.
 */
#include "support/LoopbackServer.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

LoopbackCertificate MakeLoopbackCertificate(const std::filesystem::path& folder) {
    LoopbackCertificate made;
    made.certFile = (folder / "loopback-cert.pem").string();
    made.keyFile = (folder / "loopback-key.pem").string();
    const std::string log = (folder / "openssl.txt").string();
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        made.keyFile + "' -out '" + made.certFile + "' >'" + log + "' 2>&1";
    // Both output streams of openssl go to the log, so its own message can be read back into the
    // error. The two paths are filled in even on failure, so callers must check the error first.
    if (std::system(command.c_str()) != 0) {
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        made.error = "openssl could not make a certificate: " + text.str();
    }
    return made;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    Record();
}

LoopbackServer::LoopbackServer(const LoopbackCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(),
                                                   certificate.keyFile.c_str())),
      tls_(true) {
    Record();
}

void LoopbackServer::Record() {
    // The logger sees each request whole, body included, once it has been answered.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
    });
    server_->set_keep_alive_timeout(1);
}

LoopbackServer::~LoopbackServer() {
    // stop() ends the listen loop so that the join can return. The join has to finish here, before
    // the members go, because the thread uses the server and its logger uses the mutex and the
    // list. Without a started thread there is nothing to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Start() {
    if (!server_->is_valid()) return; // a certificate it could not read: nothing is served
    // Binding happens before the thread exists, so the port is already set when the loop starts
    // and Base() needs no lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Base() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<SeenRequest> LoopbackServer::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

bool LoopbackServer::WaitSeen(size_t count, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Each poll takes a fresh copy and releases the lock before sleeping, so the logger can add
    // entries in between.
    while (Seen().size() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

size_t LoopbackServer::SeenCount(const std::string& path) const {
    size_t n = 0;
    for (const SeenRequest& r : Seen())
        if (r.path == path) ++n;
    return n;
}

engine::HttpClient& EnableNetwork(Harness& h) {
    // A second call returns the client already there instead of adding another.
    if (auto* client = h.engine().GetSystem<engine::HttpClient>()) return *client;
    return static_cast<engine::HttpClient&>(
        h.engine().AddSystem(std::make_unique<engine::HttpClient>()));
}

bool StepUntil(Harness& h, const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline and before any frame, so one that already holds
    // steps nothing.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

namespace {

// The encoder may hand over its output in several pieces, so each is added to the end of the
// string.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

std::vector<uint8_t> Fill(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    return rgb;
}

} // namespace

std::string PngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::string out;
    const auto rgb = Fill(width, height, r, g, b);
    stbi_write_png_to_func(Append, &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

std::string JpegBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::string out;
    const auto rgb = Fill(width, height, r, g, b);
    // 95 is the JPEG quality; the format is lossy, so decoded pixels may differ slightly from the
    // colour given.
    stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), 95);
    return out;
}

} // namespace testsupport
