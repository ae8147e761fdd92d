// The HTTP client's browser backend: requests go through emscripten_fetch (the browser's
// XMLHttpRequest), polled once a frame like the desktop's libcurl backend (HttpClient.cpp), with
// the same body caps, total time-out, scheme rule and log lines. What the browser decides for
// itself: redirects (followed, an https page never loads http), the connection time-out (inside
// the total one) and cross-origin rules (the server must allow the page's origin). Pictures are
// decoded on the main thread, one a frame, as there are no threads.
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/LogText.h"
#include "engine/net/internal/HttpRequestState.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

} // namespace

struct HttpClient::Running {
    std::shared_ptr<HttpRequestState> state;
    emscripten_fetch_t* fetch = nullptr;
    Clock::time_point started = Clock::now();
    long timeoutMs = 0;
    bool finished = false; // the browser is done with it, one way or the other
    bool answered = false; // an HTTP response arrived (any status)
    bool closing = false;  // we are closing it: its error callback is ours
    bool tooLong = false;
    long status = 0;

    // Copies the response out of the fetch, or marks it too long.
    void Take(emscripten_fetch_t* f) {
        status = f->status;
        answered = f->status != 0;
        if (f->numBytes > state->maxBody) {
            tooLong = true;
        } else if (f->data && f->numBytes > 0) {
            state->body.assign(f->data, static_cast<size_t>(f->numBytes));
        }
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    static_cast<void>(multi_); // libcurl's handle on the desktop; nothing here
    for (auto& r : running_) {
        if (r->fetch) {
            r->closing = true;
            emscripten_fetch_close(r->fetch);
            r->fetch = nullptr;
        }
        r->state->done = true;
        r->state->error = "the network client stopped";
    }
    for (auto& state : decoding_) {
        state->done = true;
        state->error = "the network client stopped";
    }
}

void HttpClient::Launch(const std::shared_ptr<HttpRequestState>& state) {
    auto running = std::make_unique<Running>();
    running->state = state;
    running->timeoutMs = limits_.totalTimeoutMs;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, state->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    // The browser's callbacks only mark the record; Poll finishes the request in frame order.
    attr.onsuccess = [](emscripten_fetch_t* f) {
        auto* r = static_cast<Running*>(f->userData);
        r->Take(f);
        r->finished = true;
        r->fetch = nullptr;
        emscripten_fetch_close(f);
    };
    attr.onerror = [](emscripten_fetch_t* f) {
        auto* r = static_cast<Running*>(f->userData);
        if (r->closing) return; // our own close: the record is already finished
        r->Take(f);
        r->finished = true;
        r->fetch = nullptr;
        emscripten_fetch_close(f);
    };
    // A declared or arrived length past the cap ends the transfer at the next poll.
    attr.onprogress = [](emscripten_fetch_t* f) {
        auto* r = static_cast<Running*>(f->userData);
        const size_t cap = r->state->maxBody;
        if (f->totalBytes > cap || f->dataOffset + f->numBytes > cap) r->tooLong = true;
    };
    attr.userData = running.get();
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                               nullptr};
    if (state->method == "POST") {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = state->postBody.c_str();
        attr.requestDataSize = state->postBody.size();
    }
    running->fetch = emscripten_fetch(&attr, state->url.c_str());
    if (running->finished) running->fetch = nullptr; // it ended inside the call
    if (!running->fetch && !running->finished) {
        Finish(*state, "the network client could not start a request");
        return;
    }
    running_.push_back(std::move(running));
}

// The browser is done with `running` (curlCode is unused here: the reason is in the record).
void HttpClient::Completed(Running& running, int) {
    HttpRequestState& state = *running.state;
    state.status = running.status;
    const long elapsed = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - running.started)
            .count());
    if (running.tooLong) {
        state.body.clear();
        Finish(state, "response body larger than " + std::to_string(state.maxBody) + " bytes");
        return;
    }
    if (!running.answered) {
        state.body.clear();
        Finish(state, elapsed >= running.timeoutMs
                          ? "timed out after " + std::to_string(running.timeoutMs) + " ms"
                          : "no response (the server is unreachable or the browser refused the "
                            "request, e.g. by its cross-origin rules)");
        return;
    }
    if (state.kind == HttpRequestState::Kind::Text) {
        state.text = std::move(state.body);
        Finish(state, "");
        return;
    }
    if (running.status >= 400) {
        state.body.clear();
        Finish(state, "HTTP status " + std::to_string(running.status));
        return;
    }
    decoding_.push_back(running.state);
}

void HttpClient::Poll() {
    for (size_t i = 0; i < running_.size();) {
        Running& r = *running_[i];
        if (!r.finished && r.tooLong && r.fetch) {
            r.closing = true;
            emscripten_fetch_close(r.fetch);
            r.fetch = nullptr;
            r.finished = true;
        }
        if (!r.finished) {
            ++i;
            continue;
        }
        std::unique_ptr<Running> done = std::move(running_[i]);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        Completed(*done, 0);
    }
    // No threads in the browser: one picture decoded a frame, on this one.
    if (decoding_.empty()) return;
    std::shared_ptr<HttpRequestState> next = decoding_.front();
    decoding_.erase(decoding_.begin());
    HttpRequestState& state = *next;
    const auto* bytes = reinterpret_cast<const uint8_t*>(state.body.data());
    DecodedPicture picture = PictureDecoder::Decode(
        std::span<const uint8_t>(bytes, state.body.size()), limits_.maxPictureSide);
    if (picture.ok() && state.fitSide > 0) PictureDecoder::FitWithin(picture, state.fitSide);
    state.body.clear();
    state.body.shrink_to_fit();
    if (picture.ok()) {
        state.texture = Texture::FromPixels(picture.width, picture.height, std::move(picture.rgba));
        Finish(state, "");
    } else {
        Finish(state, std::move(picture.error));
    }
}

} // namespace engine
