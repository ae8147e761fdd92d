// AdRequest: what every advert load hands to the network. The game asks for plain adverts: no
// targeting, keywords or test devices, so a request carries nothing yet; it is a type of its own so
// that loads read as they do on the phone and a richer request can be added without new calls.
// Depends on: nothing.
#pragma once

namespace engine {

class AdRequest {
public:
    // The default request: no targeting, keywords or test devices.
    static AdRequest Default() { return AdRequest(); }
};

} // namespace engine
