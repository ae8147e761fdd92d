// HttpRequest: a request started through the HttpClient, as its starter sees it. A shared
// handle: copies see the same request. It finishes exactly once, successfully or not; after
// that its results never change. A failed request has an empty text and an empty texture, and
// its reason in error(); the failure has already been logged by the client.
// Depends on: Texture.
#pragma once

#include "engine/assets/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct HttpRequestState;

class HttpRequest {
public:
    HttpRequest() = default;

    // Finished, successfully or not. A handle that was never started counts as finished.
    bool isDone() const;
    // Finished with a response (text requests: any HTTP status; pictures: a decoded picture).
    bool succeeded() const;
    // The response body; "" while in flight, when no body came and when the request failed.
    const std::string& text() const;
    // The downloaded picture of a picture request; empty unless it arrived and decoded.
    const Texture& texture() const;
    // Why the request failed; "" otherwise.
    const std::string& error() const;
    // The HTTP status of the last response; 0 when none came.
    long status() const;
    const std::string& url() const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<HttpRequestState> state_;
};

} // namespace engine
