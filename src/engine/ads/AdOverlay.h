// AdOverlay: what the advert stand-in puts on the screen, on a canvas of its own that survives
// scene loads and draws over everything (the immediate-mode overlay included):
//   "AdBanner"      the banner strip, the SDK's standard size, at its corner;
//   "AdFullScreen"  a full-screen placeholder for an interstitial or a rewarded video, with its
//                   title, a countdown ("AdCountdown") while a rewarded video runs, and the close
//                   button "btnAdClose" — an ordinary button, tapped like any other, at the top
//                   right of the safe area.
// While the placeholder shows, the network holds the input for the interface alone and the
// placeholder's image takes every tap, so nothing of the game below can be pressed.
// The objects are made the first time something is to be shown and follow the network each frame.
// Depends on: AdNetwork, BannerView, core, ui.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class World;

class AdOverlay {
public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr const char* kCloseButtonName = "btnAdClose";
    // The canvas's layout: density-independent pixels of a phone held sideways, so that a
    // banner of 320 x 50 is the banner's size on the phone's screen at any window size.
    static constexpr float kReferenceWidth = 732.0f;
    static constexpr float kReferenceHeight = 412.0f;

    // Brings the objects in line with the network's banners and the advert on the screen.
    void Sync(World& world);
    // Forgets the objects (their world is going).
    void Forget();

    GameObject* root() const { return root_.Get(); }

private:
    void Build(World& world);

    Ref<GameObject> root_;
    Ref<GameObject> banner_;
    Ref<GameObject> fullScreen_;
    Ref<GameObject> title_;
    Ref<GameObject> detail_;
    Ref<GameObject> countdown_;
    Ref<GameObject> close_;
};

} // namespace engine
