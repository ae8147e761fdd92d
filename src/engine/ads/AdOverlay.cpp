/*
 * Draws the network's state as ordinary interface objects. Sync reads the visible banners and the
 * full-screen advert, has Build make the objects when they are first needed, then shows, hides,
 * places and labels them. Nothing is remembered here about the adverts themselves: the close
 * button only calls the network, and the next Sync picks up the result. Objects are held through
 * Ref handles, so one that has been removed is noticed instead of used.
 */
#include "engine/ads/AdOverlay.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr int kSortOrder = 32000; // above every canvas of the game
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGrey{0.7f, 0.72f, 0.78f, 1.0f};
const glm::vec4 kGold{1.0f, 0.8f, 0.3f, 1.0f};

// Makes an interface object under the parent. Anchors and pivot are fractions from 0 to 1, with y
// counted from the bottom; position and size are in canvas units.
GameObject* Element(World& world, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* object = world.CreateObject(name, &parent);
    object->SetLayer(kUILayer);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// Anchored to the parent's opposite corners with no size of its own, so it follows the parent's
// size.
GameObject* Filling(World& world, const char* name, GameObject& parent) {
    return Element(world, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

GameObject* Label(World& world, const char* name, GameObject& parent, glm::vec2 position,
                  glm::vec2 size, int fontSize, glm::vec4 colour, bool bold) {
    const glm::vec2 centre{0.5f, 0.5f};
    GameObject* object = Element(world, name, parent, centre, centre, centre, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = colour;
    text->bold = bold;
    text->alignment = Alignment::MiddleCenter;
    return object;
}

// Does nothing when the object is gone or has no Text.
void SetText(const Ref<GameObject>& object, const std::string& value) {
    if (Text* text = object ? object->GetComponent<Text>() : nullptr) text->text = value;
}

// The close button's corner: the top right of the safe area, where a notch or a rounded corner
// cannot hide it. Canvas units, from the screen's top-right corner.
glm::vec2 CloseCorner() {
    // The safe area is in pixels with y measured from the bottom, so the top margin is what
    // remains above y + height. On a screen 824 pixels high one pixel is 412 / 824 = 0.5 units; a
    // 60 pixel margin on the right gives x = -10 - 30 = -40.
    const Rect safe = Screen::safeArea();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // Without a height the scale below would divide by zero; the plain 10 unit margin is used.
    if (height <= 0.0f) return {-10.0f, -10.0f};
    const float unitsPerPixel = AdOverlay::kReferenceHeight / height; // the canvas matches heights
    const float right = std::max(0.0f, width - (safe.x + safe.width));
    const float top = std::max(0.0f, height - (safe.y + safe.height));
    return {-10.0f - right * unitsPerPixel, -10.0f - top * unitsPerPixel};
}

// Where a banner at `anchor` (0 or 1 on each axis, 0.5 in the middle) sits so that it stays
// inside the safe area: the safe area's margin on the sides it is anchored to. Canvas units.
glm::vec2 BannerOffset(glm::vec2 anchor) {
    const Rect safe = Screen::safeArea();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (height <= 0.0f) return {0.0f, 0.0f};
    const float unitsPerPixel = AdOverlay::kReferenceHeight / height; // the canvas matches heights
    const float left = std::max(0.0f, safe.x), bottom = std::max(0.0f, safe.y);
    const float right = std::max(0.0f, width - (safe.x + safe.width));
    const float top = std::max(0.0f, height - (safe.y + safe.height));
    // Offsets point inwards: positive from the left or bottom edge, negative from the right or
    // top, none when centred. With a bottom margin of 40 pixels at 0.5 units per pixel, anchor
    // (0.5, 0) gives (0, 20).
    auto along = [](float a, float low, float high) {
        return a <= 0.0f ? low : a >= 1.0f ? -high : 0.0f;
    };
    return glm::vec2(along(anchor.x, left, right), along(anchor.y, bottom, top)) * unitsPerPixel;
}

// Calls SetActive only on a change, since Sync asks for the same state frame after frame.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

} // namespace

void AdOverlay::Build(World& world) {
    GameObject* root = world.CreateObject(kRootName);
    root->SetLayer(kUILayer);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    canvas->overOverlay = true;
    canvas->SetReferenceResolution({kReferenceWidth, kReferenceHeight});
    // Scales by height alone. CloseCorner and BannerOffset convert pixels with the same rule, so
    // changing this value would misplace the close button and the banner.
    canvas->SetMatch(1.0f);
    world.DontDestroyOnLoad(*root);

    // The banner: a strip that takes its own taps, as a real banner does.
    const AdSize size = AdSize::Banner();
    GameObject* banner = Element(world, "AdBanner", *root, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                 {static_cast<float>(size.width), static_cast<float>(size.height)});
    banner->AddComponent<Image>()->color = {0.13f, 0.16f, 0.24f, 1.0f};
    GameObject* bannerText = Filling(world, "AdBannerText", *banner);
    auto* text = bannerText->AddComponent<Text>();
    text->text = "Ad  |  banner advertisement";
    text->fontSize = 14;
    text->color = kWhite;
    text->alignment = Alignment::MiddleCenter;

    // The full-screen placeholder: its image covers the screen and takes every tap.
    GameObject* full = Filling(world, "AdFullScreen", *root);
    full->AddComponent<Image>()->color = {0.07f, 0.08f, 0.12f, 1.0f};
    GameObject* frame = Element(world, "AdFrame", *full, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, 0}, {420, 220});
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->color = {0.16f, 0.2f, 0.32f, 1.0f};
    // Lets taps on the frame through to the full-screen image behind it, which takes them.
    frameImage->raycastTarget = false;
    title_ = Label(world, "AdTitle", *frame, {0, 60}, {400, 50}, 30, kWhite, true);
    detail_ = Label(world, "AdDetail", *frame, {0, 14}, {400, 30}, 13, kGrey, false);
    countdown_ = Label(world, "AdCountdown", *frame, {0, -50}, {400, 50}, 24, kGold, true);

    // The position is only a start; Sync moves the button to the safe area's corner while an
    // advert shows.
    GameObject* close =
        Element(world, kCloseButtonName, *full, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 40});
    close->AddComponent<Image>()->color = {0.92f, 0.92f, 0.94f, 1.0f};
    // Captures nothing and looks up the network at the press, so the listener does not depend on
    // this overlay's lifetime.
    close->AddComponent<Button>()->AddListener([] { AdNetwork::Get().CloseShowing(); });
    GameObject* cross = Filling(world, "AdCloseText", *close);
    auto* crossText = cross->AddComponent<Text>();
    crossText->text = "X";
    crossText->fontSize = 24;
    crossText->bold = true;
    crossText->color = {0.1f, 0.1f, 0.12f, 1.0f};
    crossText->alignment = Alignment::MiddleCenter;

    root_ = root;
    banner_ = banner;
    fullScreen_ = full;
    close_ = close;
    // Both parts start hidden; Sync, which calls Build, switches on what is needed in the same
    // call.
    banner->SetActive(false);
    full->SetActive(false);
}

void AdOverlay::Sync(World& world) {
    const AdNetwork& network = AdNetwork::Get();
    const std::vector<std::shared_ptr<BannerView>> banners = network.VisibleBanners();
    const std::optional<AdNetwork::Showing> showing = network.showing();

    const bool holding = showing.has_value();
    // Covers the first use as well as a root that has since been removed. With nothing to show, no
    // objects are made.
    if (!root_.Alive()) {
        if (banners.empty() && !showing) return;
        Build(world);
    }

    Show(banner_, !banners.empty());
    if (!banners.empty()) {
        // One strip is drawn, for the visible banner registered earliest; further visible banners
        // wait behind it.
        const BannerView& first = *banners.front();
        auto* rect = banner_->GetComponent<RectTransform>();
        // Using the anchor as the pivot too keeps the strip on the screen: at (1, 0) its own
        // bottom-right corner sits at the screen's bottom-right corner.
        rect->anchorMin = rect->anchorMax = rect->pivot = first.anchor();
        rect->anchoredPosition = BannerOffset(first.anchor());
        rect->sizeDelta = {static_cast<float>(first.size().width),
                           static_cast<float>(first.size().height)};
    }

    Show(fullScreen_, holding);
    if (!showing) return;
    const bool rewarded = showing->format == AdFormat::Rewarded;
    SetText(title_, rewarded ? "Rewarded video" : "Advertisement");
    SetText(detail_, showing->unitId);
    // Seconds are rounded up, so 4.2 left reads "5 s" and 0.3 reads "1 s". The text changes to
    // earned when the advert becomes closable.
    if (!rewarded)
        SetText(countdown_, "");
    else if (!showing->closable)
        SetText(countdown_, "Reward in " +
                                std::to_string(static_cast<int>(std::ceil(showing->secondsLeft))) +
                                " s");
    else
        SetText(countdown_, "Reward earned");
    // Worked out on each Sync with an advert showing, so the button follows a change of window
    // size or safe area.
    if (GameObject* close = close_.Get())
        if (auto* rect = close->GetComponent<RectTransform>())
            rect->anchoredPosition = CloseCorner();
    Show(close_, showing->closable);
}

// Drops the handles without destroying the objects. A later Sync finds no live root and builds a
// new set.
void AdOverlay::Forget() {
    root_ = banner_ = fullScreen_ = title_ = detail_ = countdown_ = close_ = Ref<GameObject>();
}

} // namespace engine
