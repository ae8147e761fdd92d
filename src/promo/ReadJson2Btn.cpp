/*
 * Fills two menu buttons from the shared catalogue each time the main menu is entered. Update
 * detects the entry through the shared isMainmenu flag and calls FillButtons, which finds the
 * buttons, parses the text, sets links and titles and starts ShowPictures. The pictures come
 * later, from the holders JsonStoreImg has made under "CanvMoreApps". A missing button is passed
 * over quietly, while an exception from the catalogue is logged and ends the filling.
 */
#include "promo/ReadJson2Btn.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/LogText.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "menus/ScreenSwitch.h"
#include "promo/JsonLoading.h"
#include "promo/PromoLink.h"

namespace game {
namespace {

constexpr const char* kMainMenuScene = "Mainmenu";

bool InMainMenu() {
    return engine::SceneManager::Get().activeSceneName() == kMainMenuScene;
}

// An absent object or one without a Button is skipped, so one missing button does not stop the
// other. The listener keeps its own copy of the link.
void OpenOnPress(engine::GameObject* object, const std::string& link) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
        button->AddListener([link] { OpenPromoLink(link); });
}

// The game's title under its button, in place of the scene's placeholder caption.
void ShowTitle(engine::GameObject* button, const std::string& title) {
    engine::GameObject* caption = button ? button->FindChild("Text") : nullptr;
    auto* text = caption ? caption->GetComponent<engine::Text>() : nullptr;
    if (text && !title.empty()) text->text = title;
}

// Shares the holder's sprite with the button; if either side is missing, the button keeps the
// image it had.
void ShowHolder(engine::GameObject* button, engine::GameObject* holder) {
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    auto* picture = holder ? holder->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (image && picture) image->sprite = picture->sprite;
}

} // namespace

void ReadJson2Btn::Update() {
    if (!InMainMenu()) {
        isMainmenu = false;
        return;
    }
    if (isMainmenu) return;
    // Raised before the work, so a visit whose filling fails is not tried again each frame.
    // Leaving the main menu lowers it, and the next visit fills the buttons anew.
    isMainmenu = true;
    FillButtons();
}

void ReadJson2Btn::FillButtons() {
    engine::GameObject* canvas = gameObject().world().Find("MainMneuCanv");
    engine::GameObject* panel = canvas ? canvas->GetChild(0) : nullptr;
    if (!panel) {
        engine::Log::Warn("promo", "the main menu has no \"MainMneuCanv\" with a panel");
        return;
    }
    // The buttons may sit in the panel's safe-area frame rather than in the panel itself.
    btng1 = screens::FindBelow(*panel, "btnOthergame1");
    btng2 = screens::FindBelow(*panel, "btnOthergame2");
    maxbtn = 2;
    JsonTxt = JsonLoading::steJSON;
    try {
        itemdata = engine::JsonNode::Parse(JsonTxt);
        totalDatafromJSON = maxbtn;
        const engine::JsonNode entries = itemdata["frontlink"];
        // Within an entry, position 2 is the link and position 1 the title, the same layout
        // ReadJson uses.
        OpenOnPress(btng1.Get(), entries[0][2].Text());
        OpenOnPress(btng2.Get(), entries[1][2].Text());
        ShowTitle(btng1.Get(), entries[0][1].Text());
        ShowTitle(btng2.Get(), entries[1][1].Text());
        // Comes last, so an exception while reading links or titles also means no pictures for
        // this visit.
        StartRoutine(ShowPictures());
    } catch (const std::exception& e) {
        engine::Log::Line("From Json Read2.. No Internet" + engine::EscapeForLog(e.what()));
    }
}

engine::Routine ReadJson2Btn::ShowPictures() {
    co_await engine::wait(2.0f);
    engine::GameObject* store = gameObject().world().Find("CanvMoreApps");
    // The scene may have changed during the wait, so it is checked again. Child 0 is the exit
    // dialog and children 1 and 2 hold the first two pictures, so at least three children are
    // needed; with only one holder made, neither button changes.
    if (!InMainMenu() || !store || store->childCount() <= 2) co_return;
    ShowHolder(btng1.Get(), store->GetChild(1));
    ShowHolder(btng2.Get(), store->GetChild(2));
}

void ReadJson2Btn::OnClick_Buttons(const std::string& app_BundleId) {
    OpenPromoLink(app_BundleId);
}

void ReadJson2Btn::Register() {
    engine::ClassRegistry::Register<ReadJson2Btn>("ReadJson2Btn")
        .Field("maxbtn", &ReadJson2Btn::maxbtn);
}

} // namespace game
