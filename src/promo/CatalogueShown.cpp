/*
 * Shows or hides a set of objects with the catalogue flag and lays out the frame and its siblings
 * to match. OnEnable forces one pass; after that Update acts only when the flag has changed. Each
 * layout pass starts from the places recorded on the first one, so repeated changes do not add up.
 */
#include "promo/CatalogueShown.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "promo/JsonLoading.h"

#include <algorithm>

namespace game {

void CatalogueShown::OnEnable() {
    applied_ = false;
    Update();
}

void CatalogueShown::Update() {
    const bool loaded = JsonLoading::isJsonLoaded;
    if (applied_ && loaded == loaded_) return;
    Apply(loaded);
}

void CatalogueShown::Apply(bool loaded) {
    applied_ = true;
    loaded_ = loaded;
    for (const auto& part : parts)
        if (engine::GameObject* object = part.Get(); object && object->activeSelf() != loaded)
            object->SetActive(loaded);

    engine::GameObject* box = frame.Get();
    engine::GameObject* layer = box ? box->parent() : nullptr;
    if (!layer || closeUp <= 0.0f) return;
    // Recorded once, before anything is moved; a later recording could take the closed layout for
    // the open one.
    if (laidOut_.empty()) {
        for (const auto& child : layer->children())
            if (auto* rect = child->GetComponent<engine::RectTransform>())
                laidOut_.push_back({child.get(), rect->anchoredPosition, rect->sizeDelta});
    }
    float open = 0.0f;
    for (const Placed& placed : laidOut_)
        if (placed.object.Get() == box) open = placed.size.y;
    // Keeps the closed height above zero, and also stops when the frame has no recorded size.
    if (open <= 2.0f * closeUp) return;
    const float closed = open - 2.0f * closeUp;
    for (const Placed& placed : laidOut_) {
        engine::GameObject* object = placed.object.Get();
        auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        rect->anchoredPosition = placed.position;
        rect->sizeDelta = placed.size;
        if (loaded) continue;
        if (object == box) {
            rect->sizeDelta.y = closed;
        } else if (placed.position.y > 0.0f) {
            // With open 400 and closeUp 50, closed is 300, so a child at 120 moves to 90.
            rect->anchoredPosition.y = placed.position.y * closed / open;
        } else if (placed.position.y < 0.0f) {
            // With closeUp 50, a child at -120 rises to -70, while one at -30 stops at the middle.
            rect->anchoredPosition.y = std::min(0.0f, placed.position.y + closeUp);
        }
    }
}

void CatalogueShown::Register() {
    engine::ClassRegistry::Register<CatalogueShown>("CatalogueShown")
        .Field("parts", &CatalogueShown::parts)
        .Field("frame", &CatalogueShown::frame)
        .Field("closeUp", &CatalogueShown::closeUp);
}

} // namespace game
