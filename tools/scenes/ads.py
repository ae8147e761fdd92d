"""The advert controllers of the main menu, the first scene of every run: the identifiers holder
GameIDsnLinks and the three controllers, each a single instance that survives scene loads (a copy
made when the main menu loads again removes itself).

The production unit identifiers and the second SDK's app key are settings ("ads" in
assets/settings.default.json), not content: Relay_Ads_Cantroal's App_Id is left empty so that it
takes the setting. The GameIDsnLinks values are the scene's own."""

from .entries import obj
from .writer import register_roots

PLATFORMS = {
    "Android": "android",
    "Iphone": "iphone",
}


def identifiers():
    fields = {"type": "GameIDsnLinks"}
    for prefix, tag in PLATFORMS.items():
        fields.update({
            prefix + "PrimeBannerID": "example-%s-banner" % tag,
            prefix + "PrimeInterstatialID": "example-%s-interstitial" % tag,
            prefix + "PrimeVideoID": "example-%s-rewarded" % tag,
            prefix + "TestMode": True,
            prefix + "PartnerId": "example-%s-partner" % tag,
            prefix + "ProductID_1": "com.game.shardwick.pack1",
            prefix + "ProductID_2": "com.game.shardwick.pack2",
            prefix + "ProductID_3": "com.game.shardwick.pack3",
            prefix + "ProductID_NoAds": "com.game.shardwick.noads",
            prefix + "AccountName": "Tessaline",
        })
    return fields


def ad_roots():
    return [
        # First, so that its shared fields are published before the controllers' first frame.
        obj("GameIDsnLinks", components=[identifiers()]),
        obj("Ads_Cantroal", components=[{"type": "Ads_Cantroal"}]),
        obj("AdsManager", components=[{"type": "AdsManager"}]),
        obj("Relay_Ads_Cantroal", components=[{"type": "Relay_Ads_Cantroal"}]),
    ]


register_roots("Mainmenu", ad_roots)
