// ReadJson2Btn: the main menu's two promotion buttons, "btnOthergame1" and "btnOthergame2",
// filled from catalogue entries 0 and 1 once per visit to the main menu: a press opens the
// entry's link and, two seconds later, the button shows the entry's picture from the picture
// store. Starts switched off; JsonLoading switches it on. Sits beside JsonLoading on the
// surviving "CanvMoreApps".
// Depends on: JsonLoading, PromoLink, menus (ScreenSwitch), engine core, engine net (JsonNode), ui
// (Button, Image).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/JsonNode.h"

#include <string>

namespace game {

class ReadJson2Btn : public engine::Behaviour {
public:
    std::string JsonTxt;       // the catalogue text parsed last
    engine::JsonNode itemdata; // the parsed catalogue
    int totalDatafromJSON = 0; // set to maxbtn
    int maxbtn = 2;            // number of promotion buttons
    engine::Ref<engine::GameObject> btng1;
    engine::Ref<engine::GameObject> btng2;

    // This visit to the main menu has been served.
    static inline bool isMainmenu = false;

    void Update() override;
    // Opens the given address (the platform's open-address operation, through OpenPromoLink).
    void OnClick_Buttons(const std::string& app_BundleId);

    static void ResetShared() { isMainmenu = false; }
    static void Register();

private:
    void FillButtons();
    engine::Routine ShowPictures();
};

} // namespace game
