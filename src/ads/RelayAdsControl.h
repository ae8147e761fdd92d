// RelayAdsControl: the controller of the second advert SDK, one per run, surviving scene loads.
// On its first frame it initialises the SDK's agent with the game's app key and four advert
// formats and loads an interstitial four seconds later; each show asks for the next load two
// seconds after it. Nothing is reported back. No class calls it; its operations are for controls
// wired in the scenes.
// The app key is the account's: a scene that leaves `App_Id` empty gets "ads.second_sdk_app_key"
// from the settings, so no key needs to live in the content.
// Depends on: engine core, engine ads (SecondAdAgent), core/Settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace game {

class RelayAdsControl : public engine::Behaviour {
public:
    static inline engine::Ref<RelayAdsControl> Instance;

    std::string App_Id; // the game's app key at the second advert SDK

    void Awake() override;
    void Start() override;

    void load_Ins_Ads();
    void Show_Ins_Ad();

    static void ResetShared();
    static void Register();
};

} // namespace game
