// Downloaded pictures on the screen: in a real (offscreen) frame, the main menu's promotion
// buttons show the pictures the server sent, and the exit dialog's tiles show theirs.
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "game/GameClasses.h"
#include "progress/PPs.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Settings are global and the test installs its own, so a copy is taken while the fixture is
// built, before the test body runs, and TearDown puts it back. Without that, later tests in this
// program would keep the address of a server that is gone.
class PromoFrames : public rendertest::RenderFixture {
protected:
    void TearDown() override {
        RenderFixture::TearDown();
        engine::Settings::Install(shipped);
        game::ResetSharedState();
    }
    engine::Settings shipped = engine::Settings::Global();
};

TEST_F(PromoFrames, ButtonsAndTilesShowTheDownloadedPictures) {
    testsupport::LoopbackServer server;
    testsupport::EnableNetwork(*h_);
    // Each row begins with a picture's file name, which has to match a route below. One picture is
    // plain red and the other plain green, so a single pixel of a button tells which of them it
    // shows.
    server.http().Post("/Moreapps/json.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            R"({"frontlink": [["r.png", "Red", "https://r"], ["g.jpg", "Green", "https://g"]]})",
            "application/json");
    });
    server.http().Get("/Moreapps/r.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(testsupport::PngBytes(32, 32, 230, 20, 20), "image/png");
    });
    server.http().Get("/Moreapps/g.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(testsupport::JpegBytes(32, 32, 20, 210, 40), "image/jpeg");
    });
    server.Start();
    engine::Settings local = shipped;
    ASSERT_TRUE(
        local.ApplyJson(R"({"promotion_server": ")" + server.Base() + R"(/Moreapps/"})", "test"));
    engine::Settings::Install(local);
    game::PPs::ResetShared();

    const std::string button =
        R"("components": [{"type": "RectTransform", "size_delta": [100, 100], "anchored_position": [X, 40]},
                                   {"type": "Image"}, {"type": "Button"}])";
    // Works on a copy, so the template serves both buttons. The first capital X in it is the
    // placeholder: at("-120") gives the position [-120, 40]. With centres 240 apart and a width of
    // 100 the buttons do not overlap.
    auto at = [&](const char* x) { return std::string(button).replace(button.find('X'), 1, x); };
    ASSERT_TRUE(h_->LoadText(R"({"scene": "Mainmenu", "objects": [
      {"name": "MainMneuCanv", "components": [{"type": "Canvas"}], "children": [{"name": "Panel", "children": [
        {"name": "btnOthergame1", )" +
                                 at("-120") + R"(}, {"name": "btnOthergame2", )" + at("120") +
                                 R"(}]}]},
      {"name": "CanvMoreApps", "components": [{"type": "Canvas", "sort_order": 5}, {"type": "JsonStoreImg"}, {"type": "JsonLoading"},
          {"type": "ReadJson2Btn", "enabled": false}], "children": [
        {"name": "MoreAppsDialog", "active": false, "components": [{"type": "ReadJson", "btnd": "prefabs/moreapps_tile.json"}],
         "children": [{"name": "Panel", "children": [{"name": "Grid", "components": [
           {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
           {"type": "GridLayoutGroup"}]}]}]}]}]})",
                             "Mainmenu"));
    // The canvas starts with one child, the dialog. The wait ends once two more have been added,
    // as many as the reply has rows.
    ASSERT_TRUE(testsupport::StepUntil(
        *h_, [&] { return h_->world().FindRoot("CanvMoreApps")->childCount() == 3; }));
    h_->StepSeconds(3.2f);

    // ScreenRect counts y from the bottom and the bitmap counts rows from the top, hence the
    // subtraction: in a frame 720 high, a centre at y 400 is read from row 320. The path must lead
    // to an object with a Button.
    auto centre = [&](const char* path) {
        const engine::Rect r = h_->Find(path)->GetComponent<engine::Button>()->ScreenRect();
        return glm::ivec2(static_cast<int>(r.x + r.width / 2),
                          height_ - static_cast<int>(r.y + r.height / 2));
    };
    const glm::ivec2 b1 = centre("MainMneuCanv/Panel/btnOthergame1");
    const glm::ivec2 b2 = centre("MainMneuCanv/Panel/btnOthergame2");
    engine::Bitmap menu = Frame();
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(
        rendertest::Near(menu.At(b1.x, b1.y), {230 / 255.0f, 20 / 255.0f, 20 / 255.0f}, 12));
    // JPEG is lossy, so the decoded green may be slightly off; the tolerance is 16 here against 12
    // for the PNG.
    EXPECT_TRUE(
        rendertest::Near(menu.At(b2.x, b2.y), {20 / 255.0f, 210 / 255.0f, 40 / 255.0f}, 16));

    // The grid is empty in the scene text, so the tile looked up below exists only after the
    // dialog has been activated and a frame has run. Its red ties it to the first row of the
    // reply.
    h_->world().FindRoot("CanvMoreApps")->GetChild(0)->SetActive(true);
    h_->Step();
    const glm::ivec2 t1 = centre("CanvMoreApps/MoreAppsDialog/Panel/Grid/MoreAppsTile/Button");
    engine::Bitmap dialog = Frame();
    EXPECT_TRUE(
        rendertest::Near(dialog.At(t1.x, t1.y), {230 / 255.0f, 20 / 255.0f, 20 / 255.0f}, 12));
}

} // namespace
