// MiniScene: building blocks for small scenes written in tests: objects, labels, buttons, and the
// play overlay (CanvasInput/Canvas/Panel with the labels and buttons the level start, the weapon
// and the referee look for), as JSON for Harness::LoadText.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

inline nlohmann::json Obj(const std::string& name,
                          nlohmann::json components = nlohmann::json::array(),
                          nlohmann::json children = nlohmann::json::array()) {
    return {
        {"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

inline nlohmann::json Label(const std::string& name) {
    return Obj(name, {{{"type", "RectTransform"}, {"size_delta", {200, 40}}}, {{"type", "Text"}}});
}

inline nlohmann::json ButtonAt(const std::string& name, float x, nlohmann::json onClick) {
    return Obj(
        name,
        {{{"type", "RectTransform"}, {"anchored_position", {x, -250}}, {"size_delta", {160, 80}}},
         {{"type", "Image"}},
         {{"type", "Button"}, {"on_click", std::move(onClick)}}});
}

// The play overlay: level number, timer and bottle labels, the fire button and the alarm's off
// button (which calls `offAlarmClick`), then `extra` children of the panel.
inline nlohmann::json PlayOverlay(nlohmann::json offAlarmClick = nlohmann::json::array(),
                                  nlohmann::json extra = nlohmann::json::array()) {
    nlohmann::json children = {Label("txtlevelno"), Label("txttimner"), Label("TotalBottle"),
                               ButtonAt("btnshoot", 300, nlohmann::json::array()),
                               ButtonAt("btnOffAlarm", -300, std::move(offAlarmClick))};
    for (auto& child : extra)
        children.push_back(std::move(child));
    nlohmann::json panel = Obj("Panel",
                               {{{"type", "RectTransform"},
                                 {"anchor_min", {0, 0}},
                                 {"anchor_max", {1, 1}},
                                 {"size_delta", {0, 0}}}},
                               std::move(children));
    return Obj("CanvasInput", nlohmann::json::array(),
               {Obj("Canvas", {{{"type", "Canvas"}}}, {panel})});
}

// A scene file's text.
inline std::string SceneText(const std::string& name, nlohmann::json objects,
                             nlohmann::json settings = nlohmann::json::object()) {
    nlohmann::json scene = {{"scene", name}, {"objects", std::move(objects)}};
    if (!settings.empty()) scene["settings"] = std::move(settings);
    return scene.dump();
}

} // namespace testsupport
