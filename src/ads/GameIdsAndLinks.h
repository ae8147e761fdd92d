// GameIdsAndLinks: the advertising and store identifiers of the game, for Android and for iPhone,
// set on the scene object that holds it. When the object is created it publishes the Android set
// into the shared fields that other classes read (AdsManager reads the interstitial unit); the
// iPhone set is carried as settings only.
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class GameIdsAndLinks : public engine::Behaviour {
public:
    // Set in the scene, never written here.
    std::string AndroidPrimeBannerID;
    std::string AndroidPrimeInterstitialID;
    std::string AndroidPrimeVideoID;
    bool AndroidTestMode = false;
    std::string AndroidPartnerId;
    std::string AndroidProductID_1;
    std::string AndroidProductID_2;
    std::string AndroidProductID_3;
    std::string AndroidProductID_NoAds;
    std::string AndroidAccountName;
    std::string IphonePrimeBannerID;
    std::string IphonePrimeInterstitialID;
    std::string IphonePrimeVideoID;
    bool IphoneTestMode = false;
    std::string IphonePartnerId;
    std::string IphoneProductID_1;
    std::string IphoneProductID_2;
    std::string IphoneProductID_3;
    std::string IphoneProductID_NoAds;
    std::string IphoneAccountName;

    // The published set; empty until an instance is created.
    static inline std::string Prime_Banner_ID;
    static inline std::string Prime_Interstitial_ID;
    static inline std::string Prime_Video_ID;
    static inline std::string Partner_Video_ID;
    static inline bool PartnerAdsTestMode = false;
    static inline std::string ProductID_1;
    static inline std::string ProductID_2;
    static inline std::string ProductID_3;
    static inline std::string ProductID_NoAds;
    static inline std::string AccountName;

    void Awake() override;

    static void ResetShared();
    static void Register();
};

} // namespace game
