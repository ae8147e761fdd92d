/*
 * Reads a request's outcome from the record it shares with the client, and gives fixed defaults
 * when the handle has no record.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/internal/HttpRequestState.h"

namespace engine {
namespace {
// The getters return references, so their empty results must be objects that outlive the call.
const std::string kNone;
const Texture kNoTexture;
} // namespace

bool HttpRequest::isDone() const {
    return !state_ || state_->done;
}
bool HttpRequest::succeeded() const {
    return state_ && state_->done && state_->error.empty();
}
const std::string& HttpRequest::text() const {
    // Held back until done.
    return state_ && state_->done ? state_->text : kNone;
}
const Texture& HttpRequest::texture() const {
    return state_ && state_->done ? state_->texture : kNoTexture;
}
const std::string& HttpRequest::error() const {
    return state_ ? state_->error : kNone;
}
long HttpRequest::status() const {
    return state_ ? state_->status : 0;
}
const std::string& HttpRequest::url() const {
    return state_ ? state_->url : kNone;
}

} // namespace engine
