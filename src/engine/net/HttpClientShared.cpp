// The HTTP client's requests as both backends take them: building a request's record, the
// scheme rule, the static entry points and the way a request ends. Each backend (libcurl in
// HttpClient.cpp, emscripten_fetch in HttpClientWeb.cpp) only launches and polls transfers.
#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/LogText.h"
#include "engine/net/internal/HttpRequestState.h"

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool WebAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// Copies the address and the size cap into the record, so a later SetLimits does not change the
// cap of a request already started.
std::shared_ptr<HttpRequestState> NewState(HttpRequestState::Kind kind, std::string method,
                                           const std::string& url, size_t maxBody) {
    auto state = std::make_shared<HttpRequestState>();
    state->kind = kind;
    state->method = std::move(method);
    state->url = url;
    state->maxBody = maxBody;
    return state;
}

void LogFailure(const HttpRequestState& state) {
    Log::Warn("net", state.method + " " + EscapeForLog(state.url) +
                         " failed: " + EscapeForLog(state.error));
}

} // namespace

// Null both when no engine is current and when the engine has no such system; the static starters
// turn either case into a request that has already failed.
HttpClient* HttpClient::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<HttpClient>() : nullptr;
}

HttpRequest HttpClient::PostForm(const std::string& url, const HttpForm& form) {
    auto state = NewState(HttpRequestState::Kind::Text, "POST", url, limits_.maxTextBytes);
    // The encoded form is stored in the record, which outlives this call, because the backends
    // pass a pointer to it to the transfer.
    state->postBody = form.Encode();
    return Start(std::move(state));
}

HttpRequest HttpClient::GetText(const std::string& url) {
    return Start(NewState(HttpRequestState::Kind::Text, "GET", url, limits_.maxTextBytes));
}

HttpRequest HttpClient::GetPicture(const std::string& url, int fitSide) {
    auto state = NewState(HttpRequestState::Kind::Picture, "GET", url, limits_.maxPictureBytes);
    // Set before Start, as the record is handed to the backend there. Zero leaves the decoded
    // picture at its own size.
    state->fitSide = fitSide;
    return Start(std::move(state));
}

HttpRequest HttpClient::WithoutClient(const char* method, const std::string& url) {
    // A run set up without the network: nothing failed, so nothing is logged.
    auto state = NewState(HttpRequestState::Kind::Text, method, url, 0);
    // Sets the result directly, since Finish would log it. Callers see an ended request and need
    // no separate check for a missing client.
    state->done = true;
    state->error = "no network client is running";
    return HttpRequest(state);
}

HttpRequest HttpClient::StartPostForm(const std::string& url, const HttpForm& form) {
    HttpClient* c = Current();
    return c ? c->PostForm(url, form) : WithoutClient("POST", url);
}

HttpRequest HttpClient::StartGetText(const std::string& url) {
    HttpClient* c = Current();
    return c ? c->GetText(url) : WithoutClient("GET", url);
}

HttpRequest HttpClient::StartGetPicture(const std::string& url, int fitSide) {
    HttpClient* c = Current();
    return c ? c->GetPicture(url, fitSide) : WithoutClient("GET", url);
}

// An empty error means success and keeps the text or texture stored beforehand, so callers fill in
// results first. A failure drops both before it is logged, leaving no partial result behind.
void HttpClient::Finish(HttpRequestState& state, std::string error) {
    state.done = true;
    state.error = std::move(error);
    if (!state.error.empty()) {
        state.text.clear();
        state.texture = Texture();
        LogFailure(state);
    }
}

HttpRequest HttpClient::Start(std::shared_ptr<HttpRequestState> state) {
    HttpRequest handle(state);
    if (!WebAddress(state->url))
        Finish(*state, "only http and https addresses are fetched");
    else
        Launch(state);
    return handle;
}

} // namespace engine
