/*
 * Posts one registration form and records its success in the preferences. Start looks at the
 * stored marker to decide whether to send; sendGCMReq then starts the request, and Update polls it
 * until it is done. Only a 2xx answer stores the marker, and that marker is what keeps later
 * starts from sending again.
 */
#include "promo/CheckerForInstallEntry.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpForm.h"
#include "engine/net/LogText.h"
#include "engine/prefs/PrefStore.h"
#include "progress/PPs.h"

namespace game {

void CheckerForInstallEntry::Start() {
    strGamename = PPs::GAMENAME;
    callGCM();
}

void CheckerForInstallEntry::callGCM() {
    if (!engine::Prefs::HasKey(PPs::PPINSTALLCOUNT)) {
        sendGCMReq();
    } else if (engine::Prefs::GetInt(PPs::PPINSTALLCOUNT) == 1) {
        engine::Log::Line("Its Done");
    }
}

void CheckerForInstallEntry::sendGCMReq() {
    strUrl = PPs::GCMLINK();
    try {
        engine::HttpForm form;
        form.AddField("appname", strGamename + "(" + PPs::ACC4GAME + ")");
        jsonstr = engine::HttpClient::StartPostForm(strUrl, form);
        // Must be set before the direct Update call, which would otherwise return at its first
        // test.
        waiting_ = true;
        Update(); // an address the client refuses ends the request at once
    } catch (const std::exception& e) {
        engine::Log::Line("Error in json gcm : " + engine::EscapeForLog(e.what()));
    }
}

void CheckerForInstallEntry::Update() {
    if (!waiting_ || !jsonstr.isDone()) return;
    // Cleared ahead of the exits below, so one request is handled once, whatever its outcome.
    waiting_ = false;
    const long status = jsonstr.status();
    // A request can succeed as an exchange and still carry an error status: a 500 leaves the
    // marker unwritten.
    if (jsonstr.succeeded() && status >= 200 && status < 300) {
        engine::Prefs::SetInt(PPs::PPINSTALLCOUNT, 1);
        engine::Prefs::Save();
        return;
    }
    // A run set up without the network sends nothing and has nothing to report.
    if (!engine::HttpClient::Current()) return;
    const std::string why = jsonstr.succeeded()
                                ? "the server answered with status " + std::to_string(status)
                                : jsonstr.error();
    engine::Log::Line("Error in json gcm : " + engine::EscapeForLog(why) +
                      "; the installation is registered on a later start");
}

void CheckerForInstallEntry::Register() {
    engine::ClassRegistry::Register<CheckerForInstallEntry>("ChekerForInstallEntry");
}

} // namespace game
