/*
 * Fetches the server addresses from the settings on first use, keeping each in a static optional
 * until ResetShared, and decides which key and value pairs count as stored progress.
 */
#include "progress/PPs.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Settings.h"

namespace game {

const std::string& PPs::GCMLINK() {
    if (!gcmLink_) gcmLink_ = engine::Settings::Text("registration_address");
    return *gcmLink_;
}

const std::string& PPs::SERVERLINK() {
    if (!serverLink_) serverLink_ = engine::Settings::Text("promotion_server");
    return *serverLink_;
}

const std::string& PPs::MOREAPPSLINK() {
    if (!moreAppsLink_) moreAppsLink_ = SERVERLINK() + "json.php?";
    return *moreAppsLink_;
}

bool PPs::IsProgress(const std::string& key, int value) {
    if (key == PPMAX_LEVEL) return value >= 1 && value <= TOTAL_LEVEL;
    if (key == PPUNLOCK_WP_RIFLE1 || key == PPUNLOCK_WP_RIFLE2) return value >= 0;
    if (key == PPINSTALLCOUNT) return value == 1;
    // A prefix match lets one rule cover the star key of each level; what follows the prefix is
    // not checked, only that the value is 0 to 3.
    if (key.starts_with(BNDLID + ".stars_level_")) return value >= 0 && value <= 3;
    return false;
}

void PPs::ResetShared() {
    sttcSelectedWeaponNumber = 0;
    gcmLink_.reset();
    serverLink_.reset();
    moreAppsLink_.reset();
}

void PPs::Register() {
    engine::ClassRegistry::Register<PPs>("PPs");
}

} // namespace game
