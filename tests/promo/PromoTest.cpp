// Online promotion against a loopback server: the catalogue request, the picture store, the two
// main-menu buttons, the more-apps grid and the install registration, and the ways each can
// fail while the game runs on.
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"
#include "promo/JsonStoreImg.h"
#include "promo/PromoLink.h"
#include "promo/ReadJson.h"
#include "promo/ReadJson2Btn.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using game::JsonLoading;
using testsupport::StepUntil;

// Plays the promotion through whole scenes: a scene text is loaded into a harness, frames are
// stepped until the loopback server's answers have arrived, and the outcome is read from the
// store's children, the buttons, the log and the prefs. The Promo fixture joins a server, a
// harness and a prefs file for the tests that use the network, while Dialog puts catalogue text
// and pictures in place directly, so the grid tests need no server. The catalogue text, settings
// and screen size are static state that outlives a harness, so the tests put them back between
// runs.
std::string PromoButton(const char* name, int x) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "RectTransform", "anchored_position": [)" +
           std::to_string(x) + R"(, -250], "size_delta": [160, 160]},
        {"type": "Image"}, {"type": "Button"}]})";
}

// The main menu as the game builds it: the menu canvas with its two promotion buttons, and the
// surviving "CanvMoreApps" with the exit dialog (inactive) and the catalogue behaviours.
std::string MainMenu(const std::string& extra = "") {
    // MoreAppsDialog is child 0 of CanvMoreApps and the picture holders are added after it, so the
    // picture of entry i is child i + 1; the helpers below count on that. ReadJson2Btn starts
    // disabled because its later switch-on is part of what is tested. `extra` lands inside the
    // objects array and so has to begin with a comma.
    return R"({"scene": "Mainmenu", "objects": [
  {"name": "MainMneuCanv", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [)" +
           PromoButton("btnOthergame1", -200) + "," + PromoButton("btnOthergame2", 200) + R"(]}]},
  {"name": "CanvMoreApps", "components": [{"type": "Canvas"}, {"type": "JsonStoreImg"}, {"type": "JsonLoading"},
      {"type": "ReadJson2Btn", "enabled": false}], "children": [
    {"name": "MoreAppsDialog", "active": false, "components": [{"type": "ReadJson", "btnd": "prefabs/moreapps_tile.json"}],
     "children": [{"name": "Panel", "children": [
       {"name": "Grid", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
                                       {"type": "GridLayoutGroup"}]}]}]}]})" +
           extra + "]}";
}

// `link` is a printf format that takes one int, and an address longer than 127 characters is cut.
// Catalogue(2) gives the titles "Game 0" and "Game 1" with links ending in app0 and app1. The
// "ignored" member and the fourth element of each entry make the readers pass over data they do
// not use.
std::string Catalogue(int entries, const char* link = "https://store.example/app%d") {
    std::string out = R"({"ignored": 1, "frontlink": [)";
    for (int i = 0; i < entries; ++i) {
        char address[128];
        std::snprintf(address, sizeof address, link, i);
        out += std::string(i ? "," : "") + "[\"img/" + std::to_string(i) + ".png\", \"Game " +
               std::to_string(i) + "\", \"" + address + "\", \"extra\"]";
    }
    return out + "]}";
}

// SetUp registers the routes but leaves the server stopped, so a test can replace `catalogue` or
// add routes before it calls StartServer. The handlers run on the server's threads while the test
// steps the game, which is why the picture counters are atomic.
class Promo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the counter
        // keeps the tests within one process apart, so each test starts on a prefs file of its
        // own.
        static int counter = 0;
        prefsPath = (std::filesystem::temp_directory_path() /
                     ("shardwick-promo-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + ".json"))
                        .string();
        engine::Prefs::Open(prefsPath);
        testsupport::EnableNetwork(h);
        // Kept as the base for PointAt and for TearDown to put back.
        shipped = engine::Settings::Global();
        catalogue = Catalogue(3);
        // The handler reads `catalogue` when the request comes in, not when the route is
        // registered, so a text set by the test body is the one served.
        server.http().Post("/Moreapps/json.php",
                           [this](const httplib::Request& req, httplib::Response& res) {
                               if (answer) return answer(req, res);
                               res.set_content(catalogue, "application/json");
                           });
        // Picture i is (10 + i) x 8 pixels, so each holder tells which entry it shows.
        server.http().Get(R"(/Moreapps/img/(\d+)\.png)", [this](const httplib::Request& req,
                                                                httplib::Response& res) {
            const int inFlight = ++picturesInFlight;
            maxPicturesInFlight = std::max(maxPicturesInFlight.load(), inFlight);
            // Holding each picture for 20 ms makes overlapping requests show: without the wait,
            // two started together could finish one after the other and the peak would still read
            // 1.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content(testsupport::PngBytes(10 + std::stoi(req.matches[1]), 8, 50, 150, 250),
                            "image/png");
            --picturesInFlight;
        });
        // Sent with status 200, so what gives it away is its content and not an error status. The
        // picture route above takes digits alone and does not match this name.
        server.http().Get("/Moreapps/img/page.png",
                          [](const httplib::Request&, httplib::Response& res) {
                              res.set_content("<html>teapot</html>", "text/html");
                          });
        server.http().Post("/gcm_server_php/customegcmusers1.php",
                           [](const httplib::Request&, httplib::Response& res) {
                               res.set_content("registered", "text/plain");
                           });
    }
    void TearDown() override {
        // Settings, screen size and shared game state are global, so what one test changed would
        // otherwise reach the next.
        engine::Settings::Install(shipped);
        engine::Screen::SetSize(1280, 720);
        game::ResetSharedState();
        // The error_code overload of remove reports a failure instead of throwing, so cleaning up
        // cannot end the test run with an exception.
        std::error_code ec;
        std::filesystem::remove(prefsPath, ec);
        std::filesystem::remove(prefsPath + ".bak", ec);
    }

    // Points the game at the loopback server (or at `base` when given) and starts it.
    void StartServer(const std::string& base = "") {
        server.Start();
        PointAt(base.empty() ? server.Base() : base);
    }
    void PointAt(const std::string& root) {
        // Each call starts from the shipped settings rather than the current ones, so a test can
        // move the game from one server to another without leftovers. The shared state of PPs is
        // reset after the new settings are installed, so that the addresses it hands out are taken
        // from them.
        engine::Settings local = shipped;
        ASSERT_TRUE(local.ApplyJson(R"({"promotion_server": ")" + root +
                                        R"(/Moreapps/", "registration_address": ")" + root +
                                        R"(/gcm_server_php/customegcmusers1.php"})",
                                    "test"));
        engine::Settings::Install(local);
        game::PPs::ResetShared();
    }

    engine::GameObject* Store() const { return h.world().FindRoot("CanvMoreApps"); }
    // Child 0 is the dialog and is not counted. Before a scene has been loaded there is no store,
    // and the count is 0.
    size_t Holders() const { return Store() ? Store()->childCount() - 1 : 0; }
    engine::GameObject* MenuButton(const char* name) const {
        return h.Find(std::string("MainMneuCanv/Panel/") + name);
    }
    // Takes a child index, not an entry number: the picture of entry 0 is HolderSprite(1).
    const engine::Sprite& HolderSprite(size_t child) const {
        return Store()->GetChild(child)->GetComponent<engine::SpriteRenderer>()->sprite;
    }
    bool LoggedLine(const std::string& line) const {
        for (const std::string& l : h.Logs())
            if (l == line) return true;
        return false;
    }
    size_t LogsStartingWith(const std::string& prefix) const {
        size_t n = 0;
        // rfind with position 0 matches at the start of the line and nowhere else, and the bool
        // result adds 0 or 1.
        for (const std::string& l : h.Logs())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Loads the main menu and lets the catalogue, the pictures and the buttons settle.
    void PlayMainMenu(size_t holders) {
        // The "JSON " line marks the end of the catalogue request. It is waited for first, so that
        // a request that is never answered fails here and not in the wait for the pictures. A
        // failing ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(h.LoadText(MainMenu(), "Mainmenu"));
        ASSERT_TRUE(StepUntil(h, [&] { return LogsStartingWith("JSON ") > 0; }));
        ASSERT_TRUE(StepUntil(h, [&] { return Holders() >= holders; }));
        // One second and then two more make 3 s, and the other 0.2 s is margin for the frame
        // steps.
        h.StepSeconds(3.2f); // the buttons' switch-on (1 s) and picture step (2 s)
    }

    testsupport::LoopbackServer server;
    mutable testsupport::Harness h;
    std::string prefsPath;
    engine::Settings shipped;
    std::string catalogue;
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
    std::atomic<int> picturesInFlight{0};
    std::atomic<int> maxPicturesInFlight{0};
};

// The addresses the open-link operation accepted, in order, as its log lines tell.
std::vector<std::string> Opened(const testsupport::Harness& h) {
    // The prefix "open: " is six characters long, so substr(6) leaves the bare address. The list
    // covers the log since the last StartCapture, which lets a test look at its latest taps alone.
    std::vector<std::string> out;
    for (const std::string& line : h.Logs())
        if (line.rfind("open: ", 0) == 0) out.push_back(line.substr(6));
    return out;
}

TEST_F(Promo, TheCatalogueRequestIsExactAndItsAnswerShared) {
    StartServer();
    ASSERT_TRUE(h.LoadText(MainMenu(), "Mainmenu"));
    // One frame is enough to start the request but not to take its answer, so both shared values
    // still have their starting state here.
    h.Step();
    EXPECT_EQ(JsonLoading::steJSON, "");
    EXPECT_FALSE(JsonLoading::isJsonLoaded);
    ASSERT_TRUE(StepUntil(h, [&] { return JsonLoading::isJsonLoaded; }));
    EXPECT_EQ(JsonLoading::steJSON, catalogue);
    EXPECT_TRUE(LoggedLine(":::::::::> " + catalogue));
    EXPECT_TRUE(LoggedLine("JSON " + catalogue));
    ASSERT_TRUE(server.WaitSeen(1));
    const auto first = server.Seen().front();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/Moreapps/json.php");
    EXPECT_EQ(first.body, "categoryName=Korvanne");
    EXPECT_EQ(first.contentType, "application/x-www-form-urlencoded");
    // The shared address ends in a question mark, while the path the server recorded above does
    // not include it.
    EXPECT_EQ(game::PPs::MOREAPPSLINK(), server.Base() + "/Moreapps/json.php?");
    // The buttons switch on one second after the request, not before.
    auto* buttons = Store()->GetComponent<game::ReadJson2Btn>();
    // The catalogue has already come at this point and the buttons are still off, so their
    // switch-on follows the clock and not the answer. The 1.05 s below carries the game just past
    // the one-second mark.
    EXPECT_FALSE(buttons->enabled());
    h.StepSeconds(1.05f);
    EXPECT_TRUE(buttons->enabled());
}

TEST_F(Promo, PicturesComeOneAtATimeInEntryOrderAsHolders) {
    // Entry 1 is answered with an HTML page and entry 2 has no route, so the server answers it
    // with 404. Good pictures stand before and after them, which shows that a failure neither
    // stops the sequence nor moves a later picture to another entry.
    catalogue =
        R"({"frontlink": [["img/0.png", "A", "https://a"], ["img/page.png", "B", "https://b"],
                                  ["img/missing.png", "C", "https://c"], ["img/3.png", "D", "https://d"]]})";
    StartServer();
    PlayMainMenu(4);
    ASSERT_EQ(Holders(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        engine::GameObject* holder = Store()->GetChild(i + 1);
        EXPECT_EQ(holder->name(), "something" + std::to_string(i));
        EXPECT_EQ(holder->transform().position(), glm::vec3(-10.0f, -100.0f, -10.0f));
        EXPECT_EQ(holder->transform().localScale(), glm::vec3(1.0f));
        const engine::Sprite& sprite = HolderSprite(i + 1);
        ASSERT_TRUE(sprite.valid());
        EXPECT_EQ(sprite.pixelsPerUnit(), 128.0f);
        EXPECT_EQ(sprite.pivot(), glm::vec2(0.5f));
        EXPECT_EQ(sprite.rect().width, static_cast<float>(sprite.texture().width()));
    }
    // The width names the entry: 10 + 0 here and 10 + 3 for the last holder, so entry 3 kept its
    // place behind the two failures.
    EXPECT_EQ(HolderSprite(1).texture().width(), 10);
    EXPECT_EQ(HolderSprite(4).texture().width(), 13);
    // The page and the missing picture hold their places with the placeholder.
    EXPECT_EQ(HolderSprite(2).texture(), HolderSprite(3).texture());
    EXPECT_NE(HolderSprite(2).texture(), HolderSprite(1).texture());
    // With each answer held for 20 ms, a peak of 1 means that the next picture was asked for after
    // the one before it had been answered.
    EXPECT_EQ(maxPicturesInFlight.load(), 1);
    std::vector<std::string> order;
    // The catalogue request is a POST, so the filter leaves the picture requests in the order they
    // reached the server.
    for (const auto& r : server.Seen())
        if (r.method == "GET") order.push_back(r.path);
    EXPECT_EQ(order,
              (std::vector<std::string>{"/Moreapps/img/0.png", "/Moreapps/img/page.png",
                                        "/Moreapps/img/missing.png", "/Moreapps/img/3.png"}));
    EXPECT_TRUE(h.Logged("[net] GET " + server.Base() +
                         "/Moreapps/img/page.png failed: not a PNG or JPEG"));
    // The menu buttons show entries 0 and 1.
    EXPECT_EQ(MenuButton("btnOthergame1")->GetComponent<engine::Image>()->sprite, HolderSprite(1));
    // Entry 1 is the HTML page, so the second button shows the same placeholder as its holder.
    EXPECT_EQ(MenuButton("btnOthergame2")->GetComponent<engine::Image>()->sprite, HolderSprite(2));
}

// A hostile catalogue of many large pictures: each is kept at the tile's size, all of them
// together within the budget, and the entries past it show the placeholder without a download.
TEST_F(Promo, PicturesAreKeptAtTheTilesSizeAndWithinOneBudget) {
    // The picture side follows the screen width: at 2400 it is 2400 / 6 = 400, the size of a
    // tile's button.
    engine::Screen::SetSize(2400, 1080);
    const std::string big = testsupport::PngBytes(800, 600, 200, 40, 40);
    server.http().Get(R"(/Moreapps/big/(\d+)\.png)",
                      [&](const httplib::Request&, httplib::Response& res) {
                          res.set_content(big, "image/png");
                      });
    // At 400 x 300 x 4 = 480,000 bytes each, 80 pictures would need 38,400,000 bytes, which has to
    // be more than the budget for this test to reach its limit.
    constexpr size_t kEntries = 80;
    catalogue = R"({"frontlink": [)";
    for (size_t i = 0; i < kEntries; ++i)
        catalogue += std::string(i ? "," : "") + R"(["big/)" + std::to_string(i) +
                     R"(.png", "T", "https://t"])";
    catalogue += "]}";
    StartServer();
    // Waits for 80 holders although fewer pictures are downloaded, since entries past the budget
    // get a holder too.
    PlayMainMenu(kEntries);
    const int side = game::JsonStoreImg::PictureSide();
    EXPECT_EQ(side, 400);
    size_t total = 0, downloaded = 0;
    for (size_t i = 0; i < kEntries; ++i) {
        const engine::Texture& t = HolderSprite(i + 1).texture();
        // The last entry lies past the budget, so its texture is the placeholder, and entries past
        // the budget share that one texture. The check below that picture 79 was not requested
        // confirms that the comparison rests on the right entry.
        if (t == HolderSprite(kEntries).texture()) continue; // the placeholder
        ++downloaded;
        EXPECT_EQ(t.width(), 400) << i; // 800 x 600 scaled to fit 400 x 400
        EXPECT_EQ(t.height(), 300) << i;
        // Four bytes for each pixel, the same measure as the budget.
        total += static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
    }
    EXPECT_LE(total, game::JsonStoreImg::kPictureBudgetBytes);
    // More than 40 pictures must fit, which shows the limit is not reached too early: 41 of them
    // take 19,680,000 bytes.
    EXPECT_GT(downloaded, 40u);
    EXPECT_LT(downloaded, kEntries) << "the budget ends the downloads";
    EXPECT_EQ(server.SeenCount("/Moreapps/big/79.png"), 0u);
    EXPECT_TRUE(h.Logged("show the placeholder"));
}

TEST_F(Promo, TheMenuButtonsAreBoundAndPicturedOnEachVisit) {
    StartServer();
    PlayMainMenu(3);
    ASSERT_TRUE(h.Tap("btnOthergame1"));
    ASSERT_TRUE(h.Tap("btnOthergame2"));
    EXPECT_EQ(Opened(h), (std::vector<std::string>{"https://store.example/app0",
                                                   "https://store.example/app1"}));
    // Taken after the first visit, so the comparison at the end shows whether the second visit
    // sent anything.
    const size_t requests = server.Seen().size();

    // Loading a scene without the menu ends the first visit; CanvMoreApps and its pictures survive
    // it.
    ASSERT_TRUE(h.LoadText(R"({"scene": "GamePlay", "objects": [{"name": "Level"}]})", "GamePlay"));
    h.Step(3);
    EXPECT_FALSE(game::ReadJson2Btn::isMainmenu);
    ASSERT_TRUE(h.LoadText(MainMenu(), "Mainmenu"));
    h.Step();
    // The fresh menu's buttons are empty after one frame, because their pictures are set about two
    // seconds into the visit. This also shows that the pictures found later were set on this
    // visit.
    EXPECT_EQ(MenuButton("btnOthergame1")->GetComponent<engine::Image>()->sprite, engine::Sprite());
    h.StepSeconds(2.1f);
    EXPECT_EQ(Holders(), 3u); // the surviving store, not the new scene's copy
    EXPECT_EQ(MenuButton("btnOthergame1")->GetComponent<engine::Image>()->sprite, HolderSprite(1));
    EXPECT_EQ(MenuButton("btnOthergame2")->GetComponent<engine::Image>()->sprite, HolderSprite(2));
    // Starts the log afresh, so that Opened does not list the taps of the first visit.
    engine::Log::StartCapture();
    ASSERT_TRUE(h.Tap("btnOthergame2"));
    EXPECT_EQ(Opened(h),
              std::vector<std::string>{"https://store.example/app1"}); // bound once on this visit
    EXPECT_EQ(server.Seen().size(), requests);                         // nothing fetched again
}

// The exit dialog's grid from a catalogue already in hand, with `holders` pictures in the store.
struct Dialog {
    mutable testsupport::Harness h;
    engine::GameObject* grid = nullptr;

    // The order matters: the catalogue text is set before the scene loads, the pictures are added
    // while the dialog is still inactive, and only then is the dialog switched on, because it
    // fills its grid from what is there at that moment. With fewer holders than entries the fill
    // ends in an error, which one of the tests below uses.
    Dialog(const std::string& text, int holders, int width = 1280) {
        engine::Screen::SetSize(width, width * 9 / 16);
        JsonLoading::steJSON = text;
        // The pattern has to match the component list written in MainMenu. If that text changes
        // and nothing matches, regex_replace returns the scene unchanged, and the request and the
        // buttons would run after all.
        std::string scene = MainMenu();
        // Only the store and the dialog: no catalogue request, no buttons.
        scene = std::regex_replace(
            scene,
            std::regex(
                R"(, \{"type": "JsonLoading"\},\s*\{"type": "ReadJson2Btn", "enabled": false\})"),
            "");
        EXPECT_TRUE(h.LoadText(scene, "Mainmenu"));
        h.Step();
        engine::GameObject* store = h.world().FindRoot("CanvMoreApps");
        // Holder i is (4 + i) x 4 pixels of four bytes, so the buffer holds (4 + i) * 16 bytes: 96
        // for i = 2. The differing widths tell the pictures apart.
        for (int i = 0; i < holders; ++i)
            store->GetComponent<game::JsonStoreImg>()->AddSprite(
                engine::Texture::FromPixels(
                    4 + i, 4, std::vector<uint8_t>(static_cast<size_t>(4 + i) * 16, 255)),
                i);
        store->GetChild(0)->SetActive(true);
        h.Step();
        grid = store->GetChild(0)->FindChild("Panel/Grid");
    }
    // `part` is the name of a child in the tile prefab; the tests use "Button" and "Text".
    engine::GameObject* Tile(size_t i, const char* part) const {
        return grid->GetChild(i)->FindChild(part);
    }
    // Takes an entry number and adds 1 for the dialog, unlike HolderSprite in the fixture, which
    // takes the child index.
    const engine::Sprite& Holder(size_t entry) const {
        return h.world()
            .FindRoot("CanvMoreApps")
            ->GetChild(entry + 1)
            ->GetComponent<engine::SpriteRenderer>()
            ->sprite;
    }
};

TEST(MoreAppsGrid, IsSizedFromTheScreenWidth) {
    // For a screen width W the button is W / 6, the text is as wide and 2.5 times lower, the cell
    // is W / 5 by W / 4 and the spacing is W / 30. At 1280 the widths of button and text are cut
    // to 213 while the heights keep their fraction, 213.33 for the button, and the spacing is cut
    // from 42.67 to 42.
    struct Case {
        int width;
        glm::vec2 button, text, cell, spacing;
    } cases[] = {
        {720, {120, 120}, {120, 48}, {144, 180}, {24, 24}},
        {1080, {180, 180}, {180, 72}, {216, 270}, {36, 36}},
        {1280, {213, 1280.0f / 6.0f}, {213, (1280.0f / 6.0f) / 2.5f}, {256, 320}, {42, 42}},
    };
    for (const Case& c : cases) {
        Dialog d(Catalogue(3), 3, c.width);
        auto* layout = d.grid->GetComponent<engine::GridLayoutGroup>();
        EXPECT_EQ(layout->cellSize, c.cell) << c.width;
        EXPECT_EQ(layout->spacing, c.spacing) << c.width;
        ASSERT_EQ(d.grid->childCount(), 3u) << c.width;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(d.Tile(i, "Button")->GetComponent<engine::RectTransform>()->sizeDelta,
                      c.button)
                << c.width;
            EXPECT_EQ(d.Tile(i, "Text")->GetComponent<engine::RectTransform>()->sizeDelta, c.text)
                << c.width;
            EXPECT_EQ(d.Tile(i, "Text")->GetComponent<engine::Text>()->text,
                      "Game " + std::to_string(i));
            EXPECT_EQ(d.Tile(i, "Button")->GetComponent<engine::Image>()->sprite, d.Holder(i));
            // Exactly one listener, so that one tap opens the link once.
            EXPECT_EQ(d.Tile(i, "Button")->GetComponent<engine::Button>()->listenerCount(), 1u);
        }
        EXPECT_FALSE(d.h.Logged("Error : ")) << c.width;

        // Clears the shared catalogue text before the next width is tried. These tests have no
        // fixture, so they clean up after themselves, the screen size below included.
        game::ResetSharedState();
    }
    engine::Screen::SetSize(1280, 720);
}

TEST(MoreAppsGrid, TitlesKeepTheTemplatesProportionToTheirBox) {
    // The template's title is 24 high in a box 72 high: a third of the box at every width.
    for (const auto& [width, font] : {std::pair{720, 16}, {1080, 24}, {1280, 28}, {2400, 53}}) {
        // The text box is W / 15 high and the font a third of that, W / 45, with the fraction
        // dropped: 1280 / 45 = 28.4 gives 28 and 2400 / 45 = 53.3 gives 53.
        Dialog d(Catalogue(2), 2, width);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(d.Tile(i, "Text")->GetComponent<engine::Text>()->fontSize, font) << width;
        game::ResetSharedState();
    }
    engine::Screen::SetSize(1280, 720);
}

// A title from the catalogue as its tile shows it: no control or direction marks, bad bytes as
// U+FFFD, and one that does not fit the tile's width cut to end in an ellipsis.
TEST(MoreAppsGrid, TitlesDropControlCharactersAndEndInAnEllipsisWhenTooLong) {
    const float wide = 1e6f, tile = 160.0f; // at 20 units a letter, a tile of 160 takes about 13
    // Cases with the width `wide` cannot be cut for their width, so they test the character rules
    // and the length limit alone. Of a terminal escape just the control byte goes; the "[31m"
    // after it is printable and stays. The ellipsis counts towards the longest title, which is why
    // the last case keeps one letter less than the limit.
    const struct {
        const char* what;
        std::string title;
        float width;
        std::string shown;
    } cases[] = {
        {"a plain title", "Stone Skipper", tile, "Stone Skipper"},
        {"line breaks and escapes", "Stone\n\x1b[31mSkip\tper\x7f", wide, "Stone[31mSkipper"},
        {"C1 controls and direction marks", "Stone\xc2\x85 \xe2\x80\xaeSkipper\xe2\x80\xa8", wide,
         "Stone Skipper"},
        {"a byte that is no UTF-8", "Caf\xe9", wide, "Caf\xef\xbf\xbd"},
        {"too wide for the tile", "Stone Skipper Deluxe Edition Forever", tile,
         "Stone Skipper\xe2\x80\xa6"},
        {"past the longest title", std::string(60, 'i'), wide,
         std::string(game::ReadJson::kLongestTitle - 1, 'i') + "\xe2\x80\xa6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::ReadJson::TitleForTile(c.title, c.width, 20, false), c.shown) << c.what;
}

// The expected counts follow from the grid being filled in two passes, first tiles with titles and
// then pictures. In the short entry case the title "B" is set before the missing link is met, and
// the failure ends the first pass, so neither tile gets a picture although both holders exist.
// With pictures still coming, the first pass makes all three tiles and the second stops at entry
// 1, leaving one pictured.
TEST(MoreAppsGrid, KeepsWhatItMadeWhenTheCatalogueFallsShort) {
    struct Case {
        const char* what;
        std::string text;
        int holders;
        size_t tiles;    // made before the failure
        size_t pictured; // tiles given their entry's picture
        const char* log; // "" for none
        std::vector<std::string> labels;
    } cases[] = {
        {"no catalogue", "", 0, 0, 0, "Error : malformed JSON", {}},
        {"an empty list", R"({"frontlink": []})", 0, 0, 0, "", {}},
        {"no frontlink", R"({"other": []})", 0, 0, 0, "Error : no member \"frontlink\"", {}},
        {"a null title", R"({"frontlink": [["img/0.png", null, "https://a"]]})", 1, 1, 1, "", {""}},
        {"a short entry",
         R"({"frontlink": [["a", "A", "https://a"], ["b", "B"]]})",
         2,
         2,
         0,
         "Error : element 2 asked of an array of 2",
         {"A", "B"}},
        {"pictures still coming",
         Catalogue(3),
         1,
         3,
         1,
         "Error : no picture holder for entry 1",
         {"Game 0", "Game 1", "Game 2"}},
        {"malformed text", R"({"frontlink": [["a", "A", )", 0, 0, 0, "Error : malformed JSON", {}},
    };
    for (const Case& c : cases) {
        Dialog d(c.text, c.holders);
        ASSERT_EQ(d.grid->childCount(), c.tiles) << c.what;
        for (size_t i = 0; i < c.tiles; ++i) {
            EXPECT_EQ(d.Tile(i, "Text")->GetComponent<engine::Text>()->text, c.labels[i]) << c.what;
            const bool pictured =
                d.Tile(i, "Button")->GetComponent<engine::Image>()->sprite.valid();
            // Pictures are given in entry order, so the pictured tiles are the first ones: with 1
            // expected, tile 0 has a picture and tiles 1 and 2 have none.
            EXPECT_EQ(pictured, i < c.pictured) << c.what << " tile " << i;
        }
        // A case without an expected message must not log an error at all; an empty list is such a
        // case and counts as a valid catalogue.
        if (*c.log)
            EXPECT_TRUE(d.h.Logged(c.log)) << c.what;
        else
            EXPECT_FALSE(d.h.Logged("Error : ")) << c.what;
        game::ResetSharedState();
    }
}

// Presses a button the way a finger does, at the centre of its rectangle.
void Press(testsupport::Harness& h, engine::GameObject& object) {
    // Works from the object itself, because the buttons of all tiles share one name. Touch and
    // release each get a frame of their own, so the button sees a press first and a release after
    // it.
    const engine::Rect r = object.GetComponent<engine::Button>()->ScreenRect();
    h.TouchDown(0, r.x + r.width / 2, r.y + r.height / 2);
    h.Step();
    h.TouchUp(0, r.x + r.width / 2, r.y + r.height / 2);
    h.Step();
}

TEST(MoreAppsGrid, ATileOpensItsLinkAndOnlySafeSchemes) {
    // The scheme is compared without regard to case and the address is handed on as written, so
    // "HTTPS" opens unchanged. An address with no scheme is turned down like one with a scheme not
    // on the list. The last entry is stopped earlier, by the promotion code, and its line break is
    // logged as a visible \n so that it cannot begin a log line of its own.
    Dialog d(
        R"j({"frontlink": [["a", "A", "market://details?id=x"], ["b", "B", "javascript:alert(1)"],
                               ["c", "C", "file:///etc/passwd"], ["d", "D", "HTTPS://store.example/d"],
                               ["e", "E", "store.example/e"], ["f", "F", "https://x\n[net] forged"]]})j",
        6);
    for (size_t i = 0; i < 6; ++i)
        Press(d.h, *d.Tile(i, "Button"));
    EXPECT_EQ(Opened(d.h),
              (std::vector<std::string>{"market://details?id=x", "HTTPS://store.example/d"}));
    EXPECT_TRUE(d.h.Logged("[platform] not opening \"javascript:alert(1)\": only https, http and "
                           "market addresses are opened"));
    EXPECT_TRUE(d.h.Logged("[platform] not opening \"file:///etc/passwd\""));
    EXPECT_TRUE(d.h.Logged("[platform] not opening \"store.example/e\""));
    EXPECT_TRUE(d.h.Logged(
        "[promo] not opening \"https://x\\n[net] forged\": it holds control characters"));
    game::ResetSharedState();
}

TEST_F(Promo, TheGamesMainMenuShowsTheCatalogueAndRegistersOnTheWayToPlay) {
    StartServer();
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    ASSERT_TRUE(StepUntil(h, [&] { return Holders() == 3; }));
    h.StepSeconds(5.5f); // the loading screen, the buttons' switch-on and their picture step
    // The game's own menu keeps the buttons under other parents than the small test menu does, so
    // MenuButton cannot find them.
    const auto picture = [&](const char* name) {
        return h.Find(std::string("MainMneuCanv/MainMenuPanel/SafeArea/") + name)
            ->GetComponent<engine::Image>()
            ->sprite;
    };
    EXPECT_EQ(picture("btnOthergame1"), HolderSprite(1));
    EXPECT_EQ(picture("btnOthergame2"), HolderSprite(2));
    ASSERT_TRUE(h.Tap("btnOthergame1"));
    EXPECT_EQ(Opened(h), std::vector<std::string>{"https://store.example/app0"});

    ASSERT_TRUE(h.Tap("btnExit"));
    h.Step();
    engine::GameObject* grid = h.Find("CanvMoreApps/ExitDialog/SafeArea/Panel/Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->GetChild(i)->FindChild("Text")->GetComponent<engine::Text>()->text,
                  "Game " + std::to_string(i));
        EXPECT_EQ(grid->GetChild(i)->FindChild("Button")->GetComponent<engine::Image>()->sprite,
                  HolderSprite(i + 1));
    }
    ASSERT_TRUE(h.Tap("btnNo"));
    // Neither loading the menu nor opening the exit dialog registers the installation; the request
    // goes out after btnPlay is tapped.
    EXPECT_EQ(server.SeenCount("/gcm_server_php/customegcmusers1.php"), 0u);
    ASSERT_TRUE(h.Tap("btnPlay"));
    ASSERT_TRUE(StepUntil(
        h, [&] { return server.SeenCount("/gcm_server_php/customegcmusers1.php") == 1; }));
    // The server has the request; its answer reaches the game a few frames later.
    StepUntil(h, [&] { return engine::Prefs::GetInt(game::PPs::PPINSTALLCOUNT, -1) == 1; });
    // The result of the wait above is not used, so this check decides, and on failure it prints
    // the value it found. The default of -1 tells a missing marker from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt(game::PPs::PPINSTALLCOUNT, -1), 1);
    // The engine and promotion messages about failures begin with a bracketed tag such as [net],
    // so a run in which everything works must not have logged a line that starts with a bracket.
    for (const std::string& line : h.Logs())
        EXPECT_EQ(line.rfind("[", 0), std::string::npos) << line;

    // Back from a level: the store that survived serves the fresh menu and its exit button.
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    h.Step(2);
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    h.StepSeconds(5.5f);
    EXPECT_EQ(Holders(), 3u);
    EXPECT_EQ(picture("btnOthergame2"), HolderSprite(2));
    ASSERT_TRUE(h.Tap("btnExit"));
    h.Step();
    EXPECT_TRUE(h.Find("CanvMoreApps/ExitDialog")->activeInHierarchy());
    // Still three tiles after the dialog has been opened a second time: the surviving grid is not
    // filled again on top of the old tiles.
    EXPECT_EQ(h.Find("CanvMoreApps/ExitDialog/SafeArea/Panel/Grid")->childCount(), 3u);
}

TEST_F(Promo, TheInstallIsRegisteredOncePerInstallation) {
    StartServer();
    const char* installer =
        R"(, {"name": "Installer", "components": [{"type": "ChekerForInstallEntry"}]})";
    ASSERT_TRUE(h.LoadText(MainMenu(installer), "Mainmenu"));
    h.Step();
    ASSERT_TRUE(StepUntil(h, [&] { return engine::Prefs::HasKey(game::PPs::PPINSTALLCOUNT); }));
    EXPECT_EQ(server.SeenCount("/gcm_server_php/customegcmusers1.php"), 1u);
    for (const auto& r : server.Seen())
        if (r.path == "/gcm_server_php/customegcmusers1.php") {
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.body, "appname=Shardwick%28Korvanne%29");
            EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        }
    // "Its Done" belongs to a start that finds the marker already set, so it must not appear on
    // the start that sends the request.
    EXPECT_FALSE(h.Logged("Its Done"));
    // The marker is on storage: a second start of the game reads it from the file.
    engine::Prefs::Open(prefsPath);
    // Read after the prefs have been opened again from the file, so a value that was held in
    // memory alone would fail here.
    EXPECT_EQ(engine::Prefs::GetInt(game::PPs::PPINSTALLCOUNT, -1), 1);
    ASSERT_TRUE(h.LoadText(MainMenu(installer), "Mainmenu"));
    // No event marks a request that is not sent, so the test gives it half a second in which it
    // would have shown up.
    h.StepSeconds(0.5f);
    EXPECT_TRUE(LoggedLine("Its Done"));
    EXPECT_EQ(server.SeenCount("/gcm_server_php/customegcmusers1.php"), 1u);

    // Any other marker: nothing sent and nothing said.
    engine::Log::StartCapture();
    // The marker has three outcomes: no key sends the registration, 1 logs "Its Done", and another
    // value such as this 0 does neither.
    engine::Prefs::SetInt(game::PPs::PPINSTALLCOUNT, 0);
    ASSERT_TRUE(h.LoadText(MainMenu(installer), "Mainmenu"));
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.Logged("Its Done"));
    EXPECT_FALSE(h.Logged("Error in json gcm"));
    EXPECT_EQ(server.SeenCount("/gcm_server_php/customegcmusers1.php"), 1u);
}

// The installation counts as registered only once the server said so: a request that cannot
// start, finds no server or is answered with an error writes no marker, and the next start
// registers.
TEST_F(Promo, ARegistrationThatFailsIsSentAgainOnTheNextStart) {
    // Holds the installer alone, so there is no catalogue request whose messages could mix with
    // those of the registration.
    const std::string installer =
        R"({"scene": "Mainmenu", "objects": [{"name": "Installer", "components": [{"type": "ChekerForInstallEntry"}]}]})";
    // The server runs from the start because the third failure needs it: its address gets a path
    // with no route, which is answered with 404.
    StartServer();
    const struct {
        const char* what;
        std::string base;
        const char* line;
    } failures[] = {
        {"an address the client refuses", "ftp://127.0.0.1:1",
         "Error in json gcm : only http and https addresses are fetched"},
        {"no server", "http://127.0.0.1:1", "Error in json gcm : "},
        {"an error status", server.Base() + "/nowhere",
         "Error in json gcm : the server answered with status 404"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // Each case needs a fresh log. The line expected with no server is the beginning of the
        // lines in the other two cases, so it would match the message left by the first case at
        // once.
        engine::Log::StartCapture();
        PointAt(f.base);
        ASSERT_TRUE(h.LoadText(installer, "Mainmenu"));
        ASSERT_TRUE(StepUntil(h, [&] { return h.Logged(f.line); }));
        EXPECT_TRUE(h.Logged("the installation is registered on a later start"));
        EXPECT_FALSE(engine::Prefs::HasKey(game::PPs::PPINSTALLCOUNT));
        // Opening the file again tells a marker that is absent from storage from one that is just
        // absent in memory.
        engine::Prefs::Open(prefsPath);
        EXPECT_FALSE(engine::Prefs::HasKey(game::PPs::PPINSTALLCOUNT)) << "nothing on storage";
    }
    // The same installer scene now meets a working server, which shows that the earlier failures
    // did not use up the registration.
    PointAt(server.Base());
    ASSERT_TRUE(h.LoadText(installer, "Mainmenu"));
    ASSERT_TRUE(StepUntil(h, [&] { return engine::Prefs::HasKey(game::PPs::PPINSTALLCOUNT); }));
    engine::Prefs::Open(prefsPath);
    EXPECT_EQ(engine::Prefs::GetInt(game::PPs::PPINSTALLCOUNT, -1), 1);
}

// One run of the main menu against a server that answers the catalogue request in its own way.
struct CatalogueCase {
    // A case without a server leaves `answer` null; the run then registers an empty answer in its
    // place and points the game at an address where nothing listens.
    const char* what;
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
    bool loaded;                   // isJsonLoaded at the end
    std::vector<const char*> logs; // fragments that must be logged
    bool noServer = false;
};

TEST_F(Promo, ACatalogueThatFailsKeepsTheGameRunning) {
    // The handler is called after this function has returned, so it keeps its own copy of the
    // text.
    auto content = [](std::string text) {
        return [text](const httplib::Request&, httplib::Response& res) {
            res.set_content(text, "application/json");
        };
    };
    // `loaded` says that a body came, not that it can be read: malformed JSON and the error page
    // both count as loaded, and their faults come up later when the text is parsed. An empty body,
    // an oversized one, a timeout and a refused redirect leave it false.
    const std::vector<CatalogueCase> cases = {
        {"no server",
         nullptr,
         false,
         {"[net] POST http://127.0.0.1:1/Moreapps/json.php? failed: Couldn't connect",
          "From Json Read2.. No Internet"},
         true},
        {"an empty body",
         [](const httplib::Request&, httplib::Response& res) { res.status = 200; },
         false,
         {"From Json Read2.. No Internetmalformed JSON"}},
        {"an empty frontlink",
         content(R"({"frontlink": []})"),
         true,
         {"From Json Read2.. No Internetelement 0 asked of an array of 0"}},
        {"a short entry",
         content(R"({"frontlink": [["img/0.png", "A", "https://a"], ["img/1.png", "B"]]})"),
         true,
         {"Error : element 2 asked of an array of 2",
          "From Json Read2.. No Internetelement 2 asked of an array of 2"}},
        {"one entry",
         content(R"({"frontlink": [["img/0.png", "A", "https://a"]]})"),
         true,
         {"From Json Read2.. No Internetelement 1 asked of an array of 1"}},
        {"malformed JSON",
         content(R"({"frontlink": [["img/0.png", )"),
         true,
         {"Error : malformed JSON", "From Json Read2.. No Internetmalformed JSON"}},
        {"a server error page",
         [](const httplib::Request&, httplib::Response& res) {
             // The status does not keep the body from being taken as the catalogue text. The log
             // shows its line break and escape byte in written form, so the page cannot break the
             // log line.
             res.status = 500;
             res.set_content("<html>\n<b>oops</b>\x1b[2J</html>", "text/html");
         },
         true,
         {"JSON <html>\\n<b>oops</b>\\x1b[2J</html>", "Error : malformed JSON"}},
        {"a 50 MiB body",
         content(std::string(size_t{50} << 20, ' ')),
         false,
         {"failed: response body larger than 1048576 bytes", "From Json Read2.. No Internet"}},
        {"a server that answers one byte a second",
         [](const httplib::Request&, httplib::Response& res) {
             res.set_chunked_content_provider(
                 "application/json", [](size_t offset, httplib::DataSink& sink) {
                     // Twenty waits of 50 ms make one second for each byte. Looking at the sink
                     // between them lets the handler end soon after the client has given up,
                     // instead of keeping the server busy.
                     for (int i = 0; i < 20 && sink.is_writable(); ++i)
                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                     // The limit of 1000 bytes just ends the answer some time; the client's
                     // timeout of 1.5 s comes long before it.
                     return offset < 1000 && sink.write("{", 1);
                 });
         },
         false,
         {"failed: Timeout was reached", "From Json Read2.. No Internet"}},
        {"a redirect to ftp",
         [](const httplib::Request&, httplib::Response& res) {
             res.set_redirect("ftp://127.0.0.1/x");
         },
         false,
         {"[net] POST", "ftp", "From Json Read2.. No Internet"}},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own server and harness, so the request counts and the log start
        // empty. The fixture's server stays stopped in this test.
        testsupport::LoopbackServer local;
        testsupport::Harness run;
        testsupport::EnableNetwork(run);
        local.http().Post("/Moreapps/json.php", c.answer ? c.answer : content(""));
        local.http().Get(R"(/Moreapps/img/(\d+)\.png)",
                         [](const httplib::Request&, httplib::Response& res) {
                             res.set_content(testsupport::PngBytes(4, 4, 1, 2, 3), "image/png");
                         });
        local.Start();
        const std::string base = c.noServer ? "http://127.0.0.1:1" : local.Base();
        engine::Settings settings = shipped;
        ASSERT_TRUE(
            settings.ApplyJson(R"({"promotion_server": ")" + base + R"(/Moreapps/"})", "test"));
        engine::Settings::Install(settings);
        game::PPs::ResetShared();
        engine::HttpLimits limits;
        // Lowered so that the slow answer fails within the test's patience. It is set after
        // EnableNetwork, on the client that is current for this run, and before the scene starts
        // its request.
        limits.totalTimeoutMs = 1500;
        engine::HttpClient::Current()->SetLimits(limits);
        ASSERT_TRUE(run.LoadText(MainMenu(), "Mainmenu"));
        // The "JSON " line is written after a failed request as well, so it serves as the end of
        // the request in every case.
        ASSERT_TRUE(StepUntil(run, [&] {
            for (const auto& l : run.Logs())
                if (l.rfind("JSON ", 0) == 0) return true;
            return false;
        }));
        // Covers the buttons' switch-on and their picture step, 3 s together, which is when they
        // read the catalogue and log that they cannot.
        run.StepSeconds(3.5f);
        EXPECT_EQ(JsonLoading::isJsonLoaded, c.loaded);
        if (!c.loaded) {
            EXPECT_EQ(JsonLoading::steJSON, "");
        }
        // Checked before the exit dialog is opened, so the expected errors come from the
        // components that run without it.
        for (const char* fragment : c.logs)
            EXPECT_TRUE(run.Logged(fragment)) << fragment;
        // The exit dialog opens on what there is and the game goes on.
        run.world().FindRoot("CanvMoreApps")->GetChild(0)->SetActive(true);
        run.Step(10);
        EXPECT_FALSE(run.engine().quitRequested());
        // Pictures are fetched only for a catalogue that reads whole.
        EXPECT_TRUE(StepUntil(
            run,
            [&] {
                // The store's children are the dialog plus one holder for each picture fetched.
                // With one whole entry that is 1 + 1; with a short second entry no picture is
                // asked for, not even for the good first one, and the count stays 1 + 0.
                return run.world().FindRoot("CanvMoreApps")->childCount() ==
                       1u + local.SeenCount("/Moreapps/img/0.png");
            },
            5.0));
        game::ResetSharedState();
    }
}

TEST_F(Promo, AMenuButtonWithAForbiddenLinkOpensNothing) {
    // Both entries are complete and their pictures load, so the buttons are bound as usual and the
    // refusal comes at the tap, from the platform, which logs each address it turns down.
    catalogue =
        R"j({"frontlink": [["img/0.png", "A", "javascript:alert(document.cookie)"], ["img/1.png", "B", "intent://x"]]})j";
    StartServer();
    PlayMainMenu(2);
    ASSERT_TRUE(h.Tap("btnOthergame1"));
    ASSERT_TRUE(h.Tap("btnOthergame2"));
    EXPECT_TRUE(Opened(h).empty());
    EXPECT_TRUE(h.Logged("[platform] not opening \"javascript:alert(document.cookie)\""));
    EXPECT_TRUE(h.Logged("[platform] not opening \"intent://x\""));
}

} // namespace

// Moves the grid's content with drags inside its window until `target` stands in it whole, top
// edge first; false when it cannot be brought there.
bool DragIntoView(testsupport::Harness& h, const engine::ScrollRect& window,
                  const engine::GameObject& target) {
    // Positions are read anew on every round, since one drag may move the content by less than the
    // whole distance. Twenty rounds without success count as a failure, which also ends the loop
    // when the content cannot scroll any further.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const engine::Rect view = window.viewport();
        const engine::Rect r = engine::RectTransform::ScreenRectOf(target);
        // Screen y grows upwards, so a positive overTop means the target sticks out above the
        // window and a positive underBottom means it sticks out below. Half a pixel is allowed for
        // rounding.
        const float overTop = (r.y + r.height) - (view.y + view.height);
        const float underBottom = view.y - r.y;
        if (overTop <= 0.5f && underBottom <= 0.5f) return true;
        // Up brings what is below into view; a drag stays inside the window where it starts.
        const float move = overTop > 0.5f ? -overTop : underBottom;
        // The drag starts 6 inside one edge and must end at least 6 inside the other. In a window
        // 300 high one drag covers at most 288, so a target 400 below the window takes a drag of
        // 288 and then one of 112.
        const float step = std::clamp(move, -(view.height - 12.0f), view.height - 12.0f);
        const float x = view.x + view.width / 2;
        const float y0 = step > 0 ? view.y + 6.0f : view.y + view.height - 6.0f;
        h.Drag(x, y0, x, y0 + step, 0.2f);
    }
    return false;
}

TEST_F(Promo, TheExitDialogsGridKeepsToItsWindowAtEveryScreenShape) {
    catalogue = Catalogue(12);
    StartServer();
    struct Shape {
        int width, height;
        std::optional<engine::Rect> safeArea;
    };
    // The last shape has a safe area that leaves out 132 at either side (2400 - 132 - 2136 = 132)
    // and 40 at the top (1080 - 1040), so the dialog has to shrink and not merely fill the screen.
    const Shape shapes[] = {
        {720, 405, {}},  {1080, 720, {}}, {1280, 720, {}},
        {1024, 768, {}}, {1560, 720, {}}, {2400, 1080, engine::Rect{132, 0, 2136, 1040}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetSize(s.width, s.height);
        // Set or cleared for every shape, before the harness loads the scene, so that one shape
        // does not inherit the area of another.
        if (s.safeArea)
            engine::Screen::SetSafeArea(*s.safeArea);
        else
            engine::Screen::ClearSafeArea();
        testsupport::Harness run;
        testsupport::EnableNetwork(run);
        ASSERT_TRUE(run.LoadScene("Mainmenu"));
        // Thirteen children are the exit dialog and the twelve picture holders, so the grid finds
        // a picture for each entry when it opens.
        ASSERT_TRUE(StepUntil(
            run, [&] { return run.world().FindRoot("CanvMoreApps")->childCount() == 13u; }));
        run.StepSeconds(5.5f);
        ASSERT_TRUE(run.Tap("btnExit"));
        run.Step();

        engine::GameObject* panel = run.Find("CanvMoreApps/ExitDialog/SafeArea/Panel");
        engine::GameObject* grid = run.Find("CanvMoreApps/ExitDialog/SafeArea/Panel/Grid");
        ASSERT_TRUE(panel && grid);
        ASSERT_EQ(grid->childCount(), 12u);
        const auto* window = panel->GetComponent<engine::ScrollRect>();
        ASSERT_NE(window, nullptr);
        const engine::Rect view = window->viewport();
        const engine::Rect safe = engine::Screen::safeArea();
        EXPECT_GE(view.x, safe.x);
        EXPECT_LE(view.x + view.width, safe.x + safe.width);
        EXPECT_GE(view.y, safe.y);
        EXPECT_LE(view.y + view.height, safe.y + safe.height);
        // The window, and so every tile drawn in it, stands clear of the dialog's buttons and
        // of the line above it.
        for (const char* name :
             {"btnQuit", "btnNo", "btnBackToGame", "btnStoreSearch", "txtMoreGames"}) {
            // Rectangles that merely touch have an overlap of zero width or height and pass.
            const engine::Rect overlap =
                engine::Intersect(view, engine::RectTransform::ScreenRectOf(*run.Find(name)));
            EXPECT_TRUE(overlap.width <= 0.0f || overlap.height <= 0.0f) << name;
        }
        // Every tile, in catalogue order, can be brought into the window and opened with a tap;
        // none of the drags opens anything.
        for (size_t i = 0; i < 12; ++i) {
            engine::GameObject* tile = grid->GetChild(i);
            EXPECT_EQ(tile->FindChild("Text")->GetComponent<engine::Text>()->text,
                      "Game " + std::to_string(i));
            engine::GameObject* button = tile->FindChild("Button");
            // The clip found from the button has to be the window's own vertical range, so a tile
            // scrolled partly out is cut at the window's edge and does not show over the buttons
            // below.
            const std::optional<engine::Rect> clip = engine::ScrollRect::ClipOf(*button);
            ASSERT_TRUE(clip.has_value());
            EXPECT_EQ(clip->y, view.y);
            EXPECT_EQ(clip->height, view.height);
            ASSERT_TRUE(DragIntoView(run, *window, *button)) << "tile " << i;
            Press(run, *button);
            // The log is not restarted between tiles, so after tile i there must be exactly i + 1
            // opened addresses. If a drag had counted as a tap, the list would be longer and the
            // check would fail at that tile.
            const std::vector<std::string> opened = Opened(run);
            ASSERT_EQ(opened.size(), i + 1) << "tile " << i;
            EXPECT_EQ(opened.back(), "https://store.example/app" + std::to_string(i));
        }
        EXPECT_EQ(LogsStartingWith("Error : "), 0u);
        game::ResetSharedState();
    }
    // TearDown sets the screen size back but makes no call for the safe area, so the test clears
    // it here.
    engine::Screen::ClearSafeArea();
}
