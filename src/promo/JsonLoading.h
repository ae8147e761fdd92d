// JsonLoading: the promotion catalogue download. When its object first runs it posts the
// catalogue request ("categoryName" = "Korvanne" to PPs.MOREAPPSLINK), keeps the answer's text
// in the shared `steJSON` and raises `isJsonLoaded` when a non-empty text came. One second
// after the request it switches on the ReadJson2Btn on its own object, whether the catalogue
// has arrived or not. Nothing is retried.
// Depends on: PPs (addresses, form field), ReadJson2Btn, engine core, engine net.
#pragma once

#include "engine/core/Component.h"
#include "engine/net/HttpRequest.h"

#include <string>

namespace game {

class JsonLoading : public engine::Behaviour {
public:
    engine::HttpRequest jsonstr; // the catalogue request

    // The catalogue text: "" while the request runs and after one that brought no text.
    static inline std::string steJSON;
    // A non-empty catalogue text is in steJSON.
    static inline bool isJsonLoaded = false;

    void Start() override;

    static void ResetShared() {
        steJSON.clear();
        isJsonLoaded = false;
    }
    static void Register();

private:
    engine::Routine WaitForCatalogue();
    engine::Routine SwitchOnButtons();
};

} // namespace game
