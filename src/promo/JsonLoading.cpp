/*
 * Requests the catalogue and publishes its text and a loaded flag. Start launches two independent
 * routines: one waits for the answer, the other enables the ReadJson2Btn on the same object after
 * a fixed wait, whether or not the answer has come.
 */
#include "promo/JsonLoading.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpForm.h"
#include "engine/net/LogText.h"
#include "progress/PPs.h"
#include "promo/ReadJson2Btn.h"

namespace game {

void JsonLoading::Start() {
    // The flag is shared by the class, so a value from an earlier run must be cleared before the
    // new request.
    isJsonLoaded = false;
    engine::HttpForm form;
    form.AddField(PPs::MOREAPPS_CATEGORYNAME, PPs::MOREAPPS_GAMENAME);
    jsonstr = engine::HttpClient::StartPostForm(PPs::MOREAPPSLINK(), form);
    steJSON = "";
    StartRoutine(WaitForCatalogue());
    StartRoutine(SwitchOnButtons());
}

engine::Routine JsonLoading::WaitForCatalogue() {
    co_await engine::until([this] { return jsonstr.isDone(); });
    steJSON = jsonstr.text();
    isJsonLoaded = true;
    const std::string shown = engine::EscapeForLog(steJSON);
    engine::Log::Line(":::::::::> " + shown);
    engine::Log::Line("JSON " + shown);
    // An empty body counts as no catalogue.
    if (steJSON == "") isJsonLoaded = false;
}

engine::Routine JsonLoading::SwitchOnButtons() {
    co_await engine::wait(1.0f);
    if (auto* buttons = gameObject().GetComponent<ReadJson2Btn>()) buttons->SetEnabled(true);
}

void JsonLoading::Register() {
    engine::ClassRegistry::Register<JsonLoading>("JsonLoading");
}

} // namespace game
