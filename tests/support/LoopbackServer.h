// LoopbackServer: an HTTP server on 127.0.0.1 at a free port, run on its own thread for the
// length of a test, that records every request it is sent. Routes are added before Start(). Given
// a certificate it speaks https. Also makes such a certificate, and small PNG and JPEG files for
// the pictures it serves.
#pragma once

#include "engine/net/HttpClient.h"
#include "support/Harness.h"

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
};

// A self-signed certificate for 127.0.0.1 (and no other name) and its key, made by openssl in
// `folder`. The certificate is also the one authority a client needs to trust to reach a server
// that presents it.
struct LoopbackCertificate {
    std::string certFile; // PEM
    std::string keyFile;  // PEM
    std::string error;    // why it could not be made; empty when it was
};
LoopbackCertificate MakeLoopbackCertificate(const std::filesystem::path& folder);

class LoopbackServer {
public:
    LoopbackServer();
    // An https server presenting this certificate.
    explicit LoopbackServer(const LoopbackCertificate& certificate);
    ~LoopbackServer();

    httplib::Server& http() { return *server_; }
    // Starts serving; the routes must be in place.
    void Start();
    // "http://127.0.0.1:PORT", or "https://..." for an https server.
    std::string Base() const;
    // The requests answered so far, in order.
    std::vector<SeenRequest> Seen() const;
    // Waits (wall time) until `count` requests have been answered.
    bool WaitSeen(size_t count, double seconds = 5.0) const;
    size_t SeenCount(const std::string& path) const;

private:
    void Record();

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// Gives the harness's engine an HTTP client (harnesses start without the network).
engine::HttpClient& EnableNetwork(Harness& h);

// Steps the harness (with a short real sleep each frame, so sockets move on) until `done` holds
// or `seconds` of wall time have passed. Returns whether it held.
bool StepUntil(Harness& h, const std::function<bool()>& done, double seconds = 10.0);

// A `width` x `height` picture of one colour, encoded.
std::string PngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b);
std::string JpegBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b);

} // namespace testsupport
