/*
 * Runs HTTP transfers on libcurl's multi interface, driven by one Poll a frame. Launch sets up an
 * easy handle and puts it in running_; Poll has Collect move the transfers on and note their
 * results, then takes the ended ones out in start order and passes them to Completed. A text
 * request ends there, while a picture moves to decoding_ until its worker thread is done and Poll
 * makes the texture. The caller's handle shares the request record, so results written here show
 * up there.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequestState.h"
#include "engine/net/LogText.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <span>

namespace engine {
namespace {

// Guards the process-wide libcurl set-up, so that a second client does not repeat it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpRequestState*>(user);
    const size_t n = size * count;
    // A body of exactly maxBody bytes still fits. With a cap of 1048576 and 1040000 bytes held, a
    // chunk of 16384 would make 1056384, so it is refused whole and the transfer ends.
    if (state->body.size() + n > state->maxBody) {
        state->tooLong = "response body larger than " + std::to_string(state->maxBody) + " bytes";
        return 0; // makes libcurl end the transfer with a write error
    }
    state->body.append(data, n);
    return n;
}

} // namespace

// Kept behind a unique_ptr so that its address holds while running_ grows or shrinks: libcurl
// writes into errorText through a raw pointer until the easy handle is cleaned up.
struct HttpClient::Running {
    std::shared_ptr<HttpRequestState> state;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    int framesLeft = 0;        // with SetFramesPerRequest: frames until it is due
    std::optional<int> result; // libcurl's result, once the transfer is over
};

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

// Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
// last. Requests cut short are marked done directly, not through Finish, so they leave no log
// line.
HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& r : running_) {
        curl_multi_remove_handle(multi, r->easy);
        curl_easy_cleanup(r->easy);
        r->state->done = true;
        r->state->error = "the network client stopped";
    }
    for (auto& state : decoding_) {
        // The worker reads the record through a raw pointer, so it has to end before decoding_
        // lets go of that record.
        state->decoding.wait();
        state->done = true;
        state->error = "the network client stopped";
    }
    if (multi) curl_multi_cleanup(multi);
}

void HttpClient::Launch(const std::shared_ptr<HttpRequestState>& state) {
    auto running = std::make_unique<Running>();
    running->state = state;
    running->easy = curl_easy_init();
    CURL* easy = running->easy;
    if (!easy || !multi_) {
        if (easy) curl_easy_cleanup(easy);
        // The request can end here, before the caller has its handle; nothing is added to running_
        // in that case.
        Finish(*state, "the network client could not start a request");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https: what was asked for over https is never fetched in the clear.
    const bool secure = state->url.rfind("https://", 0) == 0;
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedAuthorities_.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trustedAuthorities_.c_str());
        // CAINFO replaces only the bundle file. Without clearing the directory too, authorities
        // found there would still be accepted beside the given file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Keeps libcurl from using signals for its time-outs, which do not mix well with a process
    // that has several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length over the limit fails before the body is read; the receiver catches
    // bodies that do not declare theirs.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state->maxBody));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorText);
    if (state->method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(state->postBody.size()));
        // Setting the fields also turns the request into a POST. libcurl does not copy them, so
        // they must stay unchanged in the record until the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state->postBody.c_str());
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Finish(*state, "the network client could not start a request");
        return;
    }
    // With 2 frames per request the count goes 2, 1, 0 over the next two polls, and the second one
    // finishes the request. With 0 it is due at once.
    running->framesLeft = framesPerRequest_;
    running_.push_back(std::move(running));
}

// Needs the easy handle still open, as the status is read from it. Leaves the request finished,
// or, for a picture with a good status, queued in decoding_.
void HttpClient::Completed(Running& running, int curlCode) {
    HttpRequestState& state = *running.state;
    long status = 0;
    curl_easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &status);
    state.status = status;
    if (curlCode != CURLE_OK) {
        std::string reason = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        // The most telling reason wins: when Receive stops a transfer, libcurl itself reports only
        // a write error, so the noted size message goes first.
        if (!state.tooLong.empty())
            reason = state.tooLong;
        else if (curlCode == CURLE_FILESIZE_EXCEEDED)
            reason = "response body larger than " + std::to_string(state.maxBody) + " bytes";
        else if (running.errorText[0] != '\0')
            reason += ": " + std::string(running.errorText);
        state.body.clear();
        Finish(state, std::move(reason));
        return;
    }
    // Text succeeds with any HTTP status, so a 404 page arrives as text with status 404; a picture
    // with that status fails below.
    if (state.kind == HttpRequestState::Kind::Text) {
        state.text = std::move(state.body);
        Finish(state, "");
        return;
    }
    if (status >= 400) {
        state.body.clear();
        Finish(state, "HTTP status " + std::to_string(status));
        return;
    }
    const int maxSide = limits_.maxPictureSide;
    HttpRequestState* raw = &state;
    // The async policy matters: a deferred task would never report ready to the zero wait in Poll.
    // The raw pointer stays valid because decoding_ holds the record.
    state.decoding = std::async(std::launch::async, [raw, maxSide] {
        const auto* bytes = reinterpret_cast<const uint8_t*>(raw->body.data());
        DecodedPicture picture =
            PictureDecoder::Decode(std::span<const uint8_t>(bytes, raw->body.size()), maxSide);
        if (picture.ok() && raw->fitSide > 0) PictureDecoder::FitWithin(picture, raw->fitSide);
        return picture;
    });
    decoding_.push_back(running.state);
}

// Moves the transfers on without waiting and notes the result of each one that is over.
void HttpClient::Collect() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi || running_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running_.begin(), running_.end(),
                               [&](const auto& r) { return r->easy == msg->easy_handle; });
        // Only noted here, since taking a handle out of the multi handle would invalidate the
        // message being read.
        if (it != running_.end()) (*it)->result = msg->data.result;
    }
}

void HttpClient::Poll() {
    const bool byFrames = framesPerRequest_ > 0;
    // Counts down even when frames per request has since gone back to 0, so requests started
    // earlier keep their due frame.
    for (const auto& r : running_)
        if (r->framesLeft > 0) --r->framesLeft;
    Collect();
    if (byFrames) {
        // Each request ends in the frame it is due, neither sooner nor later: wait for the
        // transfers that are due and not over (libcurl's own time-outs bound the wait).
        auto waiting = [this] {
            return std::any_of(running_.begin(), running_.end(),
                               [](const auto& r) { return r->framesLeft == 0 && !r->result; });
        };
        while (waiting()) {
            // Sleeps until a transfer has activity or 50 ms have passed, so the loop does not
            // spin.
            curl_multi_wait(static_cast<CURLM*>(multi_), nullptr, 0, 50, nullptr);
            Collect();
        }
    }
    // In the order they were started.
    for (auto it = running_.begin(); it != running_.end();) {
        if (!(*it)->result || (*it)->framesLeft > 0) {
            ++it;
            continue;
        }
        // Taken out of running_ first, then detached from the multi handle; the easy handle is
        // cleaned up last because Completed still queries it.
        std::unique_ptr<Running> done = std::move(*it);
        it = running_.erase(it);
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), done->easy);
        Completed(*done, *done->result);
        curl_easy_cleanup(done->easy);
    }
    for (size_t i = 0; i < decoding_.size();) {
        HttpRequestState& state = *decoding_[i];
        // When requests end by frames this check is skipped and get() below blocks, so a picture
        // queued by the loop above is finished in the same poll.
        if (!byFrames &&
            state.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        DecodedPicture picture = state.decoding.get();
        state.body.clear();
        state.body.shrink_to_fit();
        if (picture.ok()) {
            state.texture =
                Texture::FromPixels(picture.width, picture.height, std::move(picture.rgba));
            Finish(state, "");
        } else {
            Finish(state, std::move(picture.error));
        }
        // The next entry slides into position i, so i is not advanced.
        decoding_.erase(decoding_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace engine
