// ChekerForInstallEntry: the install registration. On the first run of its object after the
// game was installed it posts "appname" = "Shardwick(Korvanne)" to PPs.GCMLINK and writes the
// marker PPs.PPINTALLCOUNT = 1 (saved at once), whatever becomes of the request; on later runs
// it logs "Its Done". The server's answer is never read.
// Depends on: PPs, engine core, engine net, prefs.
#pragma once

#include "engine/core/Component.h"
#include "engine/net/HttpRequest.h"

#include <string>

namespace game {

class ChekerForInstallEntry : public engine::Behaviour {
public:
    std::string strGamename = "notSet"; // the game's name as sent
    std::string strUrl;                 // the registration address
    engine::HttpRequest jsonstr;        // the registration request; never read

    void Start() override;

    static void Register();

private:
    void callGCM();
    void sendGCMReq();
};

} // namespace game
