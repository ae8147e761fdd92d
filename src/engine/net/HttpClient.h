// HttpClient: the engine's HTTP client, a system on libcurl's multi interface. Requests run in
// the background inside libcurl; once a frame (BeginFrame) the client moves them on without
// waiting and finishes those that are done, on the main thread. Pictures are decoded on a worker
// thread (PictureDecoder) and handed over as textures in a later frame, so a large picture never
// holds a frame up.
//
// Every request: certificate checks on, only http and https addresses (redirects too, at most
// 5), connect time-out 10 s, whole-request time-out 30 s. A text body over 1 MiB, a picture over
// 4 MiB or larger than 2048x2048 pixels fails the request. A failure is one log line tagged
// "net" naming the method, the address and the reason, with control characters escaped.
// Depends on: core (Engine, Log), Texture, libcurl.
#pragma once

#include "engine/core/Engine.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequestState;

struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    size_t maxTextBytes = size_t{1} << 20;
    size_t maxPictureBytes = size_t{4} << 20;
    int maxPictureSide = 2048;
    long maxRedirects = 5;
};

class HttpClient : public System {
public:
    HttpClient();
    ~HttpClient() override;

    // The client of the current engine; null when it has none.
    static HttpClient* Current();

    // Starts a POST of a URL-encoded form; the response is read as text.
    HttpRequest PostForm(const std::string& url, const HttpForm& form);
    // Starts a GET whose response is read as text.
    HttpRequest GetText(const std::string& url);
    // Starts a GET whose response is decoded as a PNG or JPEG picture. With `fitSide` the
    // picture is scaled down on decode to fit a square of that many pixels, the size it is drawn
    // at, so that only those pixels are kept.
    HttpRequest GetPicture(const std::string& url, int fitSide = 0);

    // The same on the current engine's client. Without one (a run set up with no network) the
    // request ends at once, failed and unlogged.
    static HttpRequest StartPostForm(const std::string& url, const HttpForm& form);
    static HttpRequest StartGetText(const std::string& url);
    static HttpRequest StartGetPicture(const std::string& url, int fitSide = 0);

    // Applies to requests started from now on.
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }
    // Requests started from now on trust the certificate authorities of this PEM file in place
    // of the system's (a test server's own certificate); certificates are checked all the same.
    // Empty: the system's. Nothing in the game sets it; in the browser the browser decides.
    void SetTrustedAuthorities(std::string pemFile) { trustedAuthorities_ = std::move(pemFile); }
    // Requests started and not yet finished.
    size_t inFlight() const { return running_.size() + decoding_.size(); }

    // Every request started from now on ends exactly `frames` frames later, waiting for the
    // network then if need be (its pictures decoded in that frame too): runs that do not keep
    // to the wall clock stay the same from run to run. 0: as soon as it is over (the default).
    void SetFramesPerRequest(int frames) { framesPerRequest_ = frames; }

    void BeginFrame() override { Poll(); }
    // Moves the requests on, without waiting, and finishes those that are done.
    void Poll();

private:
    struct Running;
    HttpRequest Start(std::shared_ptr<HttpRequestState> state);
    // The backend's half of Start: begins the transfer of a request whose address is allowed.
    void Launch(const std::shared_ptr<HttpRequestState>& state);
    static void Finish(HttpRequestState& state, std::string error);
    static HttpRequest WithoutClient(const char* method, const std::string& url);
    void Completed(Running& running, int curlCode);
    void Collect();

    void* multi_ = nullptr; // CURLM*
    HttpLimits limits_;
    std::vector<std::unique_ptr<Running>> running_;
    std::vector<std::shared_ptr<HttpRequestState>> decoding_;
    int framesPerRequest_ = 0;
    std::string trustedAuthorities_;
};

} // namespace engine
