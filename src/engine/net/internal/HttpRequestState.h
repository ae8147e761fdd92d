// HttpRequestState: what the client keeps about one request while it runs. Internal to the
// network module.
// Depends on: Texture, PictureDecoder.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/net/PictureDecoder.h"

#include <cstddef>
#include <future>
#include <string>

namespace engine {

struct HttpRequestState {
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    std::string method; // "GET" or "POST", for the log
    std::string url;
    std::string postBody;
    size_t maxBody = 0;  // a longer body fails the request
    int fitSide = 0;     // a picture is scaled down to fit this square; 0: kept as it is
    std::string body;    // as it arrives
    std::string tooLong; // set by the receiver when the body passed maxBody
    std::future<DecodedPicture> decoding;

    bool done = false;
    std::string text;
    Texture texture;
    std::string error;
    long status = 0;
};

} // namespace engine
