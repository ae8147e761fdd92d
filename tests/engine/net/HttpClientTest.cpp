// The HTTP client against a loopback server: the request as sent, text and pictures received,
// and every way a request can fail, each one logged and none holding a frame up. Over https, to a
// loopback server with a certificate made for the test: redirects stay on https.
#include "engine/net/HttpClient.h"
#include "engine/core/Log.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::StepUntil;

// Writes `total` bytes, `chunk` at a time, pausing `pause` between chunks, without a length.
void Trickle(httplib::Response& res, size_t total, size_t chunk, std::chrono::milliseconds pause) {
    // httplib calls the provider again and again with the offset reached so far. The calls come
    // after the route's handler has returned, so the sizes and the pause are captured by value.
    res.set_chunked_content_provider("text/plain", [=](size_t offset, httplib::DataSink& sink) {
        // A chunked answer has no length to tell its end, so sink.done() has to close it.
        if (offset >= total) {
            sink.done();
            return true;
        }
        // The pause is slept in slices of 50 ms with a look at the connection before each one. A
        // client that has given up thus frees the server's thread soon, not after the whole pause.
        // A pause of 0 skips the loop.
        for (auto waited = std::chrono::milliseconds(0); waited < pause;
             waited += std::chrono::milliseconds(50)) {
            if (!sink.is_writable()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The last chunk is cut to what is left, so exactly `total` bytes are sent.
        const std::string bytes(std::min(chunk, total - offset), 'x');
        return sink.write(bytes.data(), bytes.size());
    });
}

// Each test gets its own server, harness and client, so the requests the server has seen and the
// limits set on the client do not carry over to another test.
class Http : public ::testing::Test {
protected:
    // The routes are all in place before the server starts, and the client is enabled last. The
    // handlers run on the server's side while the test steps frames.
    void SetUp() override {
        server.http().Post("/Moreapps/json.php",
                           [](const httplib::Request&, httplib::Response& res) {
                               res.set_content(R"({"frontlink": []})", "application/json");
                           });
        server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.http().Get(
            "/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>Not Found</html>", "text/html");
        });
        // 50 << 20 is 52428800 bytes, far over the limit of 1048576 for text. This answer declares
        // its length; the next route sends as much without one, so there the limit can only be
        // kept by counting what arrives.
        server.http().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(size_t{50} << 20, 'x'), "text/plain");
        });
        server.http().Get("/huge-unsized", [](const httplib::Request&, httplib::Response& res) {
            Trickle(res, size_t{50} << 20, 1 << 16, std::chrono::milliseconds(0));
        });
        // One byte a second for 100 bytes takes about 100 s. Bytes keep coming all that time, so
        // the request is ended by a limit on its total time, not by silence on the line.
        server.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            Trickle(res, 100, 1, std::chrono::milliseconds(1000));
        });
        server.http().Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/catalogue");
        });
        server.http().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // /hop/n answers after n redirects: /hop/2 leads to /hop/1, then to /hop/0, which has the
        // text.
        server.http().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(n - 1));
        });
        server.http().Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testsupport::PngBytes(12, 6, 10, 200, 30), "image/png");
        });
        server.http().Get("/pic.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testsupport::JpegBytes(20, 10, 10, 200, 30), "image/jpeg");
        });
        // One pixel wider than the 2048 allowed, with a height well within it.
        server.http().Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testsupport::PngBytes(2049, 2, 0, 0, 0), "image/png");
        });
        // One byte over 4 MiB, and not a real picture. The test expects the size as the reason, so
        // the size has to be checked before the bytes are decoded.
        server.http().Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string((size_t{4} << 20) + 1, 'x'), "image/png");
        });
        server.Start();
        client = &testsupport::EnableNetwork(h);
        // The static calls of HttpClient go through Current(), so it has to be the client the
        // tests set up and not another one.
        ASSERT_EQ(HttpClient::Current(), client);
    }

    // An HttpRequest is a handle whose copies share one result, so a caller may drop the returned
    // copy and read its own. When the time runs out the test is marked as failed, but the request
    // is still returned, unfinished.
    HttpRequest Finish(HttpRequest r, double seconds = 10.0) {
        EXPECT_TRUE(StepUntil(
            h, [&] { return r.isDone(); }, seconds))
            << r.url();
        return r;
    }

    LoopbackServer server; // outlives the harness, whose client holds connections to it
    testsupport::Harness h;
    HttpClient* client = nullptr;
};

TEST_F(Http, PostsAnUrlEncodedForm) {
    engine::HttpForm form;
    // The fields go out in the order they were added. In the second one a space becomes %20 and
    // not +, & and = are escaped so that they cannot split the field, and é becomes its two UTF-8
    // bytes, %C3%A9.
    form.AddField("categoryName", "Korvanne");
    form.AddField("odd name", "a&b=c é");
    HttpRequest r = Finish(client->PostForm(server.Base() + "/Moreapps/json.php?", form));
    EXPECT_TRUE(r.succeeded()) << r.error();
    EXPECT_EQ(r.text(), R"({"frontlink": []})");
    EXPECT_EQ(r.status(), 200);
    // The answer reaching the client does not by itself mean that the server has noted the
    // request, so wait for the note before reading the list.
    ASSERT_TRUE(server.WaitSeen(1));
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // The address ends in a bare "?", which is not part of the path the server sees.
    EXPECT_EQ(seen[0].path, "/Moreapps/json.php");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, "categoryName=Korvanne&odd%20name=a%26b%3Dc%20%C3%A9");
}

TEST_F(Http, TextAndPicturesArrive) {
    HttpRequest text = client->GetText(server.Base() + "/text");
    HttpRequest png = client->GetPicture(server.Base() + "/pic.png");
    HttpRequest jpg = client->GetPicture(server.Base() + "/pic.jpg");
    // No frame has been stepped since the requests were made, so none can be done yet, however
    // fast the server is: results come in with the frames.
    EXPECT_FALSE(text.isDone());
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(client->inFlight(), 3u);
    // All three run at the same time, so the frames stepped for the first also bring the others
    // on.
    Finish(text), Finish(png), Finish(jpg);
    EXPECT_EQ(text.text(), "hello");
    ASSERT_TRUE(png.succeeded()) << png.error();
    EXPECT_EQ(png.texture().width(), 12);
    EXPECT_EQ(png.texture().height(), 6);
    // Byte 1 is the green of the first pixel, 200 as given to PngBytes. For the JPEG only the
    // width is checked, since its compression does not keep colours exact.
    EXPECT_EQ(png.texture().pixels()[1], 200);
    ASSERT_TRUE(jpg.succeeded()) << jpg.error();
    EXPECT_EQ(jpg.texture().width(), 20);
    EXPECT_EQ(png.text(), ""); // a picture's bytes are not text
    EXPECT_EQ(client->inFlight(), 0u);
    // Requests that succeed leave no line in the log.
    EXPECT_FALSE(h.Logged("[net]"));
}

TEST_F(Http, FollowsUpToFiveRedirects) {
    // /hop/5 uses up exactly the five redirects allowed; /hop/6 needs one more and fails without
    // any text.
    HttpRequest five = Finish(client->GetText(server.Base() + "/hop/5"));
    EXPECT_EQ(five.text(), "arrived");
    HttpRequest six = Finish(client->GetText(server.Base() + "/hop/6"));
    EXPECT_FALSE(six.succeeded());
    EXPECT_EQ(six.text(), "");
}

TEST_F(Http, EveryFailureIsLoggedAndLeavesNoText) {
    // Each case is an address, the kind of request and a piece of the expected reason. For the
    // server without TLS, substr(4) cuts "http" off the base, so "https" can be put in front while
    // host and port stay the same.
    struct Case {
        const char* what;
        std::string address;
        bool picture;
        const char* reason; // in error() and in the log line
    } cases[] = {
        {"no server", "http://127.0.0.1:1/Moreapps/json.php?", false, "Couldn't connect"},
        {"a 50 MiB body", server.Base() + "/huge", false, "larger than 1048576 bytes"},
        {"a 50 MiB body of no declared length", server.Base() + "/huge-unsized", false,
         "larger than 1048576 bytes"},
        {"a redirect to ftp", server.Base() + "/to-ftp", false, "ftp"},
        {"a redirect to a file", server.Base() + "/to-file", false, "file"},
        {"a file address", "file:///etc/passwd", false, "only http and https"},
        {"https to a server without TLS", "https" + server.Base().substr(4) + "/text", false,
         "SSL"},
        {"no scheme", "promo.example/Moreapps/", false, "only http and https"},
        {"a picture that is a page", server.Base() + "/text", true, "not a PNG or JPEG"},
        {"a picture that is missing", server.Base() + "/missing", true, "HTTP status 404"},
        {"a picture too wide", server.Base() + "/wide.png", true,
         "2049x2 pixels is larger than 2048x2048"},
        {"a picture over 4 MiB", server.Base() + "/big.png", true, "larger than 4194304 bytes"},
        {"an empty picture", server.Base() + "/empty", true, "no picture data"},
    };
    for (const Case& c : cases) {
        // Capture starts anew for each case, so the one line expected below belongs to this
        // request alone.
        engine::Log::StartCapture();
        HttpRequest r =
            Finish(c.picture ? client->GetPicture(c.address) : client->GetText(c.address));
        EXPECT_FALSE(r.succeeded()) << c.what;
        EXPECT_EQ(r.text(), "") << c.what;
        EXPECT_FALSE(r.texture().valid()) << c.what;
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": " << r.error();
        // ASSERT, because the checks after it read the first line. Exactly one line means that a
        // failure is neither silent nor reported twice.
        ASSERT_EQ(h.Logs().size(), 1u) << c.what;
        // rfind with position 0 only matches at the start, so the line must begin with this
        // prefix.
        EXPECT_EQ(h.Logs()[0].rfind("[net] GET ", 0), 0u) << h.Logs()[0];
        EXPECT_NE(h.Logs()[0].find(c.reason), std::string::npos) << h.Logs()[0];
    }
}

TEST_F(Http, EmptyBodiesAndErrorPagesAreText) {
    HttpRequest empty = Finish(client->GetText(server.Base() + "/empty"));
    EXPECT_TRUE(empty.succeeded());
    EXPECT_EQ(empty.text(), "");
    // The same address fails as a picture in the test above. Asked for as text, the page that came
    // with the 404 is kept, and the status tells the caller what it is.
    HttpRequest page = Finish(client->GetText(server.Base() + "/missing"));
    EXPECT_EQ(page.status(), 404);
    EXPECT_EQ(page.text(), "<html>Not Found</html>");
}

TEST_F(Http, ASlowServerRunsIntoTheTimeOutWhileFramesGoOn) {
    engine::HttpLimits limits;
    // Short enough for a quick test and far below the 100 s that /slow would need.
    limits.totalTimeoutMs = 1500;
    client->SetLimits(limits);
    HttpRequest r = client->GetText(server.Base() + "/slow");
    int frames = 0;
    auto longest = std::chrono::steady_clock::duration::zero();
    ASSERT_TRUE(StepUntil(
        h,
        [&] {
            // The condition steps a frame of its own so that it can time it; `frames` counts these
            // calls.
            ++frames;
            const auto t0 = std::chrono::steady_clock::now();
            h.Step();
            longest = std::max(longest, std::chrono::steady_clock::now() - t0);
            return r.isDone();
        },
        10.0));
    EXPECT_NE(r.error().find("Timeout"), std::string::npos) << r.error();
    EXPECT_EQ(r.text(), "");
    // The frames went on meanwhile: a client that waited would hold one frame for the whole
    // 1.5 s time-out.
    EXPECT_GT(frames, 10);
    // The bound lies below the time-out of 1500 ms, so a frame that waited for the request would
    // break it, with room left for a slow machine.
    EXPECT_LT(longest, std::chrono::milliseconds(1000));
}

TEST_F(Http, LogLinesEscapeTheAddress) {
    engine::Log::StartCapture();
    // The address holds a real line break, which would start a second line looking like one of the
    // client's own. It must come out as a backslash and an n within the single line.
    Finish(client->GetText("javascript:alert(1)\n[net] forged"));
    ASSERT_EQ(h.Logs().size(), 1u);
    EXPECT_NE(h.Logs()[0].find("javascript:alert(1)\\n[net] forged"), std::string::npos)
        << h.Logs()[0];
}

// An https server with a certificate of its own, which the client is told to trust, beside a
// plain http server on another port.
class Https : public ::testing::Test {
protected:
    void SetUp() override {
        // Making the certificate can fail. An ASSERT in SetUp keeps the test from running, so the
        // cause is shown here and not as a puzzling TLS error later.
        ASSERT_EQ(certificate.error, "");
        plain.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("in the clear", "text/plain");
        });
        plain.Start();
        secure.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("sealed", "text/plain");
        });
        // The target is worked out when a request comes in, not when the route is set, because a
        // server's address is only known once it has started.
        secure.http().Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain.Base() + "/text");
        });
        secure.http().Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(secure.Base() + "/text");
        });
        secure.Start();
        ASSERT_EQ(secure.Base().rfind("https://127.0.0.1:", 0), 0u) << secure.Base();
        client = &testsupport::EnableNetwork(h);
        // The test certificate is not signed by an authority the system knows, so its own file is
        // handed over as one.
        client->SetTrustedAuthorities(certificate.certFile);
    }

    HttpRequest Finish(HttpRequest r) {
        EXPECT_TRUE(StepUntil(h, [&] { return r.isDone(); })) << r.url();
        return r;
    }

    // The order of these members matters. The folder must exist before the certificate is written
    // to it, and the certificate before the server that uses it. Destruction runs backwards, so
    // the harness and its client go before the servers they are connected to.
    testsupport::TempFolder folder{"shardwick-tls"};
    testsupport::LoopbackCertificate certificate =
        testsupport::MakeLoopbackCertificate(folder.path());
    LoopbackServer plain;
    LoopbackServer secure{certificate};
    testsupport::Harness h;
    HttpClient* client = nullptr;
};

TEST_F(Https, ARedirectFollowsToHttpsButNeverToHttp) {
    // To https: followed, so the rule below is not a refusal of every redirect.
    HttpRequest kept = Finish(client->GetText(secure.Base() + "/to-https"));
    EXPECT_TRUE(kept.succeeded()) << kept.error();
    EXPECT_EQ(kept.text(), "sealed");
    // The second request of the redirect really reached the https server, once.
    EXPECT_EQ(secure.SeenCount("/text"), 1u);

    // To http: the request fails with the client's failure line, and nothing reaches the http
    // server.
    engine::Log::StartCapture();
    const std::string address = secure.Base() + "/to-http";
    HttpRequest r = Finish(client->GetText(address));
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.text(), "");
    ASSERT_EQ(h.Logs().size(), 1u);
    // The line names the address the caller asked for, not the one it was redirected to.
    EXPECT_EQ(h.Logs()[0].rfind("[net] GET " + address + " failed: ", 0), 0u) << h.Logs()[0];
    EXPECT_NE(h.Logs()[0].find("Unsupported protocol"), std::string::npos) << h.Logs()[0];
    // The first request did arrive, so the failure comes from the redirect and not from the
    // connection.
    EXPECT_EQ(secure.SeenCount("/to-http"), 1u);
    // Waits half a second for a request that must not come, since a late one would escape an
    // immediate look. The message reads Seen()[0] only when the check fails, and then there is an
    // entry.
    EXPECT_FALSE(plain.WaitSeen(1, 0.5))
        << "the http server was asked for " << plain.Seen()[0].path;

    // The same address asked for over http may go on to http.
    HttpRequest open = Finish(client->GetText(plain.Base() + "/text"));
    EXPECT_EQ(open.text(), "in the clear");
}

TEST_F(Https, TheCertificateIsStillCheckedWhenItsAuthorityIsTrusted) {
    HttpRequest trusted = Finish(client->GetText(secure.Base() + "/text"));
    EXPECT_EQ(trusted.text(), "sealed") << trusted.error();
    // The certificate names 127.0.0.1 only.
    const std::string port = secure.Base().substr(secure.Base().rfind(':'));
    // `port` begins with the colon, so this is the same server under another name. Only the name
    // check can refuse it, as the authority is still trusted.
    HttpRequest otherName = Finish(client->GetText("https://localhost" + port + "/text"));
    EXPECT_FALSE(otherName.succeeded());
    EXPECT_NE(otherName.error().find("localhost"), std::string::npos) << otherName.error();
    // A client that trusts only the system's authorities refuses it.
    client->SetTrustedAuthorities("");
    HttpRequest untrusted = Finish(client->GetText(secure.Base() + "/text"));
    EXPECT_FALSE(untrusted.succeeded());
    EXPECT_NE(untrusted.error().find("certificate"), std::string::npos) << untrusted.error();
    // Still the one request from the start: the two refused connections ended in the TLS
    // handshake, before a path was sent.
    EXPECT_EQ(secure.SeenCount("/text"), 1u);
}

TEST(HttpWithoutEngine, ARequestFailsAtOnce) {
    // Needs a moment with no harness alive, which holds because each fixture above takes its own
    // down with it.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    HttpRequest r = HttpClient::StartPostForm("http://127.0.0.1:1/", engine::HttpForm());
    // Done without a single frame, so code that waits for isDone() does not hang when there is no
    // engine to bring the request on.
    EXPECT_TRUE(r.isDone());
    EXPECT_EQ(r.text(), "");
    EXPECT_NE(r.error().find("no network client"), std::string::npos);
    EXPECT_TRUE(engine::Log::Captured().empty()); // no network was asked for: nothing failed
    // The log's settings are global to the process, so both are put back for the tests that run
    // after this one.
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    EXPECT_TRUE(HttpRequest().isDone()); // never started: nothing to wait for
}

} // namespace
