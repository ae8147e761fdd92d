/*
 * Copies identifiers from the fields of a scene object into statics, so that other classes can
 * read them without finding the object. Awake does the copying, which puts the values in place
 * before a Start that needs them, such as the one in AdsManager. The statics keep their values
 * after the object is gone, until another instance overwrites them or ResetShared empties them.
 */
#include "ads/GameIDsnLinks.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"

namespace game {

// The Android set, whatever the platform: an iPhone build would choose the other set here.
void GameIDsnLinks::Awake() {
    // There is no check for an earlier instance: the last one to awake wins, and a field left
    // blank in it blanks the published value too.
    Prime_Banner_ID = AndroidPrimeBannerID;
    Prime_Interstatial_ID = AndroidPrimeInterstatialID;
    Prime_Video_ID = AndroidPrimeVideoID;
    // The names differ across this pair and the next: the partner id becomes the partner video id,
    // and the plain test flag becomes the partner adverts' flag.
    Partner_Video_ID = AndroidPartnerId;
    PartnerAdsTestMode = AndroidTestMode;
    ProductID_1 = AndroidProductID_1;
    ProductID_2 = AndroidProductID_2;
    ProductID_3 = AndroidProductID_3;
    ProductID_NoAds = AndroidProductID_NoAds;
    AccountName = AndroidAccountName;
}

void GameIDsnLinks::ResetShared() {
    // Must cover each static that Awake writes; one left out would carry its value into the next
    // run.
    Prime_Banner_ID.clear();
    Prime_Interstatial_ID.clear();
    Prime_Video_ID.clear();
    Partner_Video_ID.clear();
    PartnerAdsTestMode = false;
    ProductID_1.clear();
    ProductID_2.clear();
    ProductID_3.clear();
    ProductID_NoAds.clear();
    AccountName.clear();
}

void GameIDsnLinks::Register() {
    // The quoted names are the ones the registry knows the fields by, and each equals its member's
    // name. The published statics are not registered, as they are derived in Awake.
    engine::ClassRegistry::Register<GameIDsnLinks>("GameIDsnLinks")
        .Field("AndroidPrimeBannerID", &GameIDsnLinks::AndroidPrimeBannerID)
        .Field("AndroidPrimeInterstatialID", &GameIDsnLinks::AndroidPrimeInterstatialID)
        .Field("AndroidPrimeVideoID", &GameIDsnLinks::AndroidPrimeVideoID)
        .Field("AndroidTestMode", &GameIDsnLinks::AndroidTestMode)
        .Field("AndroidPartnerId", &GameIDsnLinks::AndroidPartnerId)
        .Field("AndroidProductID_1", &GameIDsnLinks::AndroidProductID_1)
        .Field("AndroidProductID_2", &GameIDsnLinks::AndroidProductID_2)
        .Field("AndroidProductID_3", &GameIDsnLinks::AndroidProductID_3)
        .Field("AndroidProductID_NoAds", &GameIDsnLinks::AndroidProductID_NoAds)
        .Field("AndroidAccountName", &GameIDsnLinks::AndroidAccountName)
        .Field("IphonePrimeBannerID", &GameIDsnLinks::IphonePrimeBannerID)
        .Field("IphonePrimeInterstatialID", &GameIDsnLinks::IphonePrimeInterstatialID)
        .Field("IphonePrimeVideoID", &GameIDsnLinks::IphonePrimeVideoID)
        .Field("IphoneTestMode", &GameIDsnLinks::IphoneTestMode)
        .Field("IphonePartnerId", &GameIDsnLinks::IphonePartnerId)
        .Field("IphoneProductID_1", &GameIDsnLinks::IphoneProductID_1)
        .Field("IphoneProductID_2", &GameIDsnLinks::IphoneProductID_2)
        .Field("IphoneProductID_3", &GameIDsnLinks::IphoneProductID_3)
        .Field("IphoneProductID_NoAds", &GameIDsnLinks::IphoneProductID_NoAds)
        .Field("IphoneAccountName", &GameIDsnLinks::IphoneAccountName);
}

} // namespace game
