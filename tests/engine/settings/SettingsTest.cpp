/*
 * Loads the shipped defaults, lays override files over them, and checks both the resulting values
 * and the exact complaints about bad input. Defaults have to be complete, while an override may
 * name just a few keys. Most tests use their own Settings object with files written to a temporary
 * folder; the last one goes through the static Open and its process-wide getters. Nested keys are
 * read with a dotted name such as "ads.fill", though in the file they sit inside an "ads" object.
 */
#include "engine/core/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }

    // Declared before dir on purpose: members are initialised in order, and dir takes its value
    // from the folder.
    testsupport::TempFolder folder{"shardwick-settings"};
    const std::string dir = folder.str();
};

TEST_F(SettingsTest, ShippedDefaultsLoadAndPointAtReservedHosts) {
    Settings settings;
    Settings::Result result = settings.Load(Settings::DefaultsPath());
    // A Result tests as true on success, and its error text is printed when the load fails.
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(settings.GetText("promotion_server"), "https://promo.shardwick.example/Moreapps/");
    EXPECT_EQ(settings.GetText("store_developer_page"),
              "https://play.store.example/store/apps/developer?id=Tessaline");
    EXPECT_EQ(settings.GetNumber("ads.latency_seconds"), 1.0);
    EXPECT_TRUE(settings.GetBool("ads.fill"));
    EXPECT_FALSE(settings.GetBool("ads.offline"));
    for (const char* key :
         {"promotion_server", "registration_address", "store_app_details", "store_developer_page"})
        EXPECT_EQ(settings.GetText(key).rfind("https://", 0), 0u) << key;
}

TEST_F(SettingsTest, AnOverrideReplacesOnlyTheKeysItNames) {
    std::string config = Write("mine.json", R"({
        "promotion_server": "http://127.0.0.1:8080/Moreapps/",
        "ads": {"offline": true, "latency_seconds": 0}})");
    Settings settings;
    Settings::Result result = settings.Load(Settings::DefaultsPath(), config);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(settings.GetText("promotion_server"), "http://127.0.0.1:8080/Moreapps/");
    EXPECT_TRUE(settings.GetBool("ads.offline"));
    // Zero is the lowest latency accepted; the bad override cases below show -1 being refused.
    EXPECT_EQ(settings.GetNumber("ads.latency_seconds"), 0.0);
    // Untouched keys, also inside "ads", keep their defaults.
    EXPECT_TRUE(settings.GetBool("ads.fill"));
    EXPECT_EQ(settings.GetText("ads.banner_unit"), "example-banner-unit-0001");
    EXPECT_EQ(settings.GetText("store_app_details"),
              "https://play.store.example/store/apps/details?id=");
}

// Each case makes one mistake: a misspelt key, a wrong type, a bad ending, a negative number or
// broken JSON. The flat "ads.fill" key is refused too, since the dotted form is for lookups and
// not for files.
TEST_F(SettingsTest, ABadOverrideIsAnErrorNamingFileAndKeyAndChangesNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"promotion_srever": "x"})", "unknown key \"promotion_srever\""},
        {R"({"ads": {"fil": true}})", "unknown key \"ads.fil\""},
        {R"({"ads.fill": true})", "unknown key \"ads.fill\""},
        {R"({"ads": {"fill": "yes"}})", "key \"ads.fill\" must be a boolean, not string"},
        {R"({"ads": {"latency_seconds": "1"}})", "key \"ads.latency_seconds\" must be a number"},
        {R"({"ads": {"latency_seconds": -1}})", "key \"ads.latency_seconds\" must not be negative"},
        {R"({"ads": {"banner_unit": 5}})", "key \"ads.banner_unit\" must be a text"},
        {R"({"ads": true})", "key \"ads\" must be an object"},
        {R"({"promotion_server": "https://x.example/"})", "must end in \"Moreapps/\""},
        {R"({"store_app_details": "https://x.example/details"})", "must end in \"details?id=\""},
        {R"({"ads": {"fill": false)", "not valid JSON"},
        {R"([1])", "the top level must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string config = Write("bad.json", c.text);
        Settings settings;
        // The first load puts good values in place, so that the checks after the failed second
        // load have something to find unchanged.
        ASSERT_TRUE(settings.Load(Settings::DefaultsPath()));
        Settings::Result result = settings.Load(Settings::DefaultsPath(), config);
        EXPECT_FALSE(result);
        // The message has to carry the override's path, not that of the defaults loaded in the
        // same call.
        EXPECT_NE(result.error.find("settings file " + config + ": "), std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_TRUE(settings.GetBool("ads.fill"));
        EXPECT_EQ(settings.GetText("promotion_server"),
                  "https://promo.shardwick.example/Moreapps/");
    }
}

TEST_F(SettingsTest, DefaultsMustNameEveryKey) {
    // Every key is here except "ads.offline", so the whole error text can be compared and not just
    // a part of it.
    std::string defaults = Write("defaults.json", R"({
        "promotion_server": "https://p.example/Moreapps/",
        "registration_address": "https://p.example/gcm_server_php/customegcmusers1.php",
        "store_app_details": "https://s.example/details?id=",
        "store_developer_page": "https://s.example/developer?id=Tessaline",
        "ads": {"banner_unit": "b", "interstitial_unit": "i", "rewarded_unit": "r",
                "second_sdk_app_key": "k", "latency_seconds": 1, "fill": true}})");
    Settings settings;
    Settings::Result result = settings.Load(defaults);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "settings file " + defaults + ": missing key \"ads.offline\"");

    Settings::Result missing = settings.Load(dir + "/absent.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("absent.json: cannot open"), std::string::npos);
}

// Open fills settings that belong to the process, so what it loads stays in place after this test
// ends.
TEST_F(SettingsTest, TheProcessSettingsAreTheOnesOpened) {
    std::string config = Write("offline.json", R"({"ads": {"offline": true}})");
    ASSERT_TRUE(Settings::Open(Settings::DefaultsPath(), config));
    EXPECT_TRUE(Settings::Bool("ads.offline"));
    EXPECT_EQ(Settings::Number("ads.latency_seconds"), 1.0);
    EXPECT_EQ(Settings::Text("promotion_server"), "https://promo.shardwick.example/Moreapps/");

    // A failed open keeps what was there.
    EXPECT_FALSE(Settings::Open(Settings::DefaultsPath(), dir + "/absent.json"));
    // The shipped default is false, so a true here can only come from the earlier override: the
    // failed open neither cleared the values nor reset them to the defaults.
    EXPECT_TRUE(Settings::Bool("ads.offline"));
}

} // namespace
