// CheckerForInstallEntry: the install registration. While the installation is not registered,
// each run of its object posts "appname" = "Shardwick(Korvanne)" to PPs.GCMLINK and, once the
// server has answered with success (an HTTP 2xx status), writes the marker PPs.PPINSTALLCOUNT = 1
// (saved at once). A request that fails (offline, refused, an error status) writes nothing, so
// a later start registers again. Once registered, runs log "Its Done". The body is never read.
// Depends on: PPs, engine core, engine net, prefs.
#pragma once

#include "engine/core/Component.h"
#include "engine/net/HttpRequest.h"

#include <string>

namespace game {

class CheckerForInstallEntry : public engine::Behaviour {
public:
    std::string strGamename = "notSet"; // the game's name as sent
    std::string strUrl;                 // the registration address
    engine::HttpRequest jsonstr;        // the registration request; its body is never read

    void Start() override;
    // Writes the marker when the request has succeeded, once.
    void Update() override;

    static void Register();

private:
    void callGCM();
    void sendGCMReq();
    bool waiting_ = false; // a registration request is in flight
};

} // namespace game
