/*
 * Copies the Android identifiers held by one scene object into static fields that can be read
 * without a reference to it. Awake does the copying, so a reader that runs earlier finds empty
 * strings and a test mode of false, and an instance that wakes later overwrites what an earlier
 * one published. ResetShared returns the statics to that starting state, and Register ties the
 * members to their names as data.
 */
#include "ads/GameIdsAndLinks.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"

namespace game {

// The Android set, whatever the platform: an iPhone build would choose the other set here.
void GameIdsAndLinks::Awake() {
    Prime_Banner_ID = AndroidPrimeBannerID;
    Prime_Interstitial_ID = AndroidPrimeInterstitialID;
    Prime_Video_ID = AndroidPrimeVideoID;
    // The partner has a single identifier among the settings; it is published under the video
    // name.
    Partner_Video_ID = AndroidPartnerId;
    PartnerAdsTestMode = AndroidTestMode;
    ProductID_1 = AndroidProductID_1;
    ProductID_2 = AndroidProductID_2;
    ProductID_3 = AndroidProductID_3;
    ProductID_NoAds = AndroidProductID_NoAds;
    AccountName = AndroidAccountName;
}

// Statics outlive the object that filled them, so a new run in the same process would otherwise
// start with the old values. A field added to Awake needs clearing here too.
void GameIdsAndLinks::ResetShared() {
    Prime_Banner_ID.clear();
    Prime_Interstitial_ID.clear();
    Prime_Video_ID.clear();
    Partner_Video_ID.clear();
    PartnerAdsTestMode = false;
    ProductID_1.clear();
    ProductID_2.clear();
    ProductID_3.clear();
    ProductID_NoAds.clear();
    AccountName.clear();
}

void GameIdsAndLinks::Register() {
    // The class name and the two interstitial keys are spelled differently from their C++
    // counterparts, so renaming a member does not call for changing its string.
    engine::ClassRegistry::Register<GameIdsAndLinks>("GameIDsnLinks")
        .Field("AndroidPrimeBannerID", &GameIdsAndLinks::AndroidPrimeBannerID)
        .Field("AndroidPrimeInterstatialID", &GameIdsAndLinks::AndroidPrimeInterstitialID)
        .Field("AndroidPrimeVideoID", &GameIdsAndLinks::AndroidPrimeVideoID)
        .Field("AndroidTestMode", &GameIdsAndLinks::AndroidTestMode)
        .Field("AndroidPartnerId", &GameIdsAndLinks::AndroidPartnerId)
        .Field("AndroidProductID_1", &GameIdsAndLinks::AndroidProductID_1)
        .Field("AndroidProductID_2", &GameIdsAndLinks::AndroidProductID_2)
        .Field("AndroidProductID_3", &GameIdsAndLinks::AndroidProductID_3)
        .Field("AndroidProductID_NoAds", &GameIdsAndLinks::AndroidProductID_NoAds)
        .Field("AndroidAccountName", &GameIdsAndLinks::AndroidAccountName)
        .Field("IphonePrimeBannerID", &GameIdsAndLinks::IphonePrimeBannerID)
        .Field("IphonePrimeInterstatialID", &GameIdsAndLinks::IphonePrimeInterstitialID)
        .Field("IphonePrimeVideoID", &GameIdsAndLinks::IphonePrimeVideoID)
        .Field("IphoneTestMode", &GameIdsAndLinks::IphoneTestMode)
        .Field("IphonePartnerId", &GameIdsAndLinks::IphonePartnerId)
        .Field("IphoneProductID_1", &GameIdsAndLinks::IphoneProductID_1)
        .Field("IphoneProductID_2", &GameIdsAndLinks::IphoneProductID_2)
        .Field("IphoneProductID_3", &GameIdsAndLinks::IphoneProductID_3)
        .Field("IphoneProductID_NoAds", &GameIdsAndLinks::IphoneProductID_NoAds)
        .Field("IphoneAccountName", &GameIdsAndLinks::IphoneAccountName);
}

} // namespace game
