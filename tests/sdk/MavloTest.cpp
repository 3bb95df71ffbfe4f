/*
 * Exercises the static Mavlo calls against a LocalMavlo backend, then the start-up code that opens
 * the SDK and the save together. Most tests fill a LocalMavloSettings, hand the backend to a
 * ScopedMavlo, call Mavlo::init where the behaviour depends on it, and read results back through
 * the static calls or from files on disk. The installed backend is process-wide state, so it lives
 * exactly as long as its ScopedMavlo. What has to outlast one SDK instance, such as premium and
 * consent, is carried by the data folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"
#include "platform/scene/Resources.h"
#include "shell/SdkBootstrap.h"

namespace df {
namespace {

// A file that cannot be opened gives an empty list instead of a failure, so callers check the
// size. The newline ending the last record adds no extra empty line.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MavloTest, InitLoadsTheConfiguredDocumentAndBecomesReady) {
    test::TempDir dir;
    // The stream that writes the document is a temporary and closes at the end of its statement,
    // so the whole text is on disk before init reads it.
    std::string file = dir.File("remote.json");
    { std::ofstream(file) << R"({"levelRewardBase": 11, "bogus": 1})"; }
    LocalMavloSettings settings;
    settings.remoteConfigPath = file;
    ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
    EXPECT_FALSE(Mavlo::isInitialized());
    EXPECT_EQ(Mavlo::initializedProgress(), 0.0f);
    EXPECT_EQ(Mavlo::gameConfig()->levelRewardBase, 5);  // defaults before the document arrives
    // Capturing starts just before init, so the warning counted below has to come from loading the
    // document.
    LogCapture log;
    Mavlo::init({"qevrotm"});
    EXPECT_TRUE(Mavlo::isInitialized());
    EXPECT_EQ(Mavlo::initializedProgress(), 1.0f);
    EXPECT_EQ(Mavlo::gameConfig()->levelRewardBase, 11);
    // Both calls must hand out the same object, not a fresh copy per call.
    EXPECT_EQ(Mavlo::gameConfig().get(), Mavlo::gameConfig().get());
    // An unknown key costs one warning and does not stop the valid key beside it from taking
    // effect.
    EXPECT_EQ(log.Count(LogLevel::Warning, "bogus"), 1);
}

TEST(MavloTest, MissingOrBrokenDocumentStillStartsWithDefaults) {
    test::TempDir dir;
    std::string broken = dir.File("broken.json");
    { std::ofstream(broken) << "{\"levelRewardBase\": "; }
    struct Case {
        std::string path;
        bool isExplicit;
        LogLevel level;
    };
    // The same missing path is an error when it was asked for explicitly and only a warning
    // otherwise. A document that exists but ends in the middle of a value is an error too.
    for (const Case& c : {Case{dir.File("missing.json"), true, LogLevel::Error}, Case{dir.File("missing.json"), false, LogLevel::Warning},
                          Case{broken, true, LogLevel::Error}}) {
        LocalMavloSettings settings;
        settings.remoteConfigPath = c.path;
        settings.remoteConfigExplicit = c.isExplicit;
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        LogCapture log;
        Mavlo::init({"qevrotm"});
        EXPECT_TRUE(Mavlo::isInitialized());
        EXPECT_EQ(Mavlo::gameConfig()->levelRewardBase, 5);
        EXPECT_EQ(log.Count(c.level, c.path), 1) << c.path;
    }
}

TEST(MavloTest, PremiumAndConsentPersistInTheSdkStateAndPremiumHidesTheBanner) {
    test::TempDir dir;
    LocalMavloSettings settings;
    // This folder is the only link between the two SDK instances below.
    settings.dataDir = dir.Path();
    {
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        Mavlo::init({"qevrotm"});
        Mavlo::showBanner();
        EXPECT_TRUE(sdk.Sdk().BannerVisible());
        Mavlo::enablePremium();
        EXPECT_TRUE(Mavlo::isPremium());
        EXPECT_FALSE(sdk.Sdk().BannerVisible());
        // Asking for the banner again must not bring it back while premium is on.
        Mavlo::showBanner();
        EXPECT_FALSE(sdk.Sdk().BannerVisible());
        EXPECT_EQ(Mavlo::isGdprApplicable(), std::optional<bool>(true));
        Mavlo::revokeGdprConsent();
    }
    // The first instance is gone by now, so premium and the revoked consent can only have come
    // from the folder.
    ScopedMavlo again(std::make_shared<LocalMavlo>(settings));
    Mavlo::init({"qevrotm"});
    EXPECT_TRUE(Mavlo::isPremium());
    EXPECT_EQ(Mavlo::isGdprApplicable(), std::optional<bool>(false));
    Mavlo::disablePremium();
    EXPECT_FALSE(Mavlo::isPremium());
}

TEST(MavloTest, AnalyticsAreJsonLinesInTheDataFolder) {
    test::TempDir dir;
    LocalMavloSettings settings;
    settings.dataDir = dir.Path();
    ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
    // The clock is fixed before any event is tracked, which lets the first line be compared as
    // exact text.
    ScopedFakeClock clock(1700000000);
    Mavlo::init({"qevrotm"});
    Mavlo::trackLevelStarted(3);
    Mavlo::trackLevelCompleted(3, 17);
    Mavlo::trackEvent("vip_window_shown", "menu");
    Mavlo::trackEvent("ad_rewarded", 2);
    Mavlo::trackItem("car_police");
    // The SDK is still alive here, so each event must already have reached the file when its call
    // returns.
    std::vector<std::string> lines = ReadLines(dir.File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"time":1700000000,"event":"level_started","level":3})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["score"], 17);
    // A text argument is stored as "extra1", while the integer of the next event is stored as
    // "param".
    EXPECT_EQ(nlohmann::json::parse(lines[2])["extra1"], "menu");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["param"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[4])["item"], "car_police");

    Mavlo::revokeGdprConsent();
    Mavlo::trackEvent("after_revoke");
    // The count stays at 5: events after the revocation are dropped, and the earlier lines are
    // kept.
    EXPECT_EQ(ReadLines(dir.File("analytics.jsonl")).size(), 5u);
}

TEST(MavloTest, LocalisedStringsWithSubstitutionAndFallbacks) {
    {
        LocalMavloSettings settings;
        settings.language = "en";
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        EXPECT_EQ(Mavlo::getLocalizedString("common_title_level_x", "12"), "Level 12");
        EXPECT_EQ(Mavlo::getLocalizedString("victory_screen_label_car2_name"), "Police");
        EXPECT_EQ(Mavlo::getLocalizedString("no_such_key"), "no_such_key");
    }
    {
        LocalMavloSettings settings;
        settings.language = "de";
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        EXPECT_EQ(Mavlo::getLocalizedString("car_stats_label_level_x", "3"), "Stufe 3");
        // Missing in German: English.
        EXPECT_FALSE(Mavlo::getLocalizedString("gdpr_privacy_url").empty());
        // An unknown key comes back as itself, which is not empty either, so this second check is
        // what proves that a real text was found.
        EXPECT_NE(Mavlo::getLocalizedString("gdpr_privacy_url"), "gdpr_privacy_url");
    }
    {
        LocalMavloSettings settings;
        settings.language = "xx";
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        // A language without a table ends up as English, and the reported language says so.
        EXPECT_EQ(sdk.Sdk().Localization().Language(), "en");
    }
    EXPECT_EQ(LocalLocalization::LanguageOfLocale("de_DE.UTF-8"), "de");
    EXPECT_EQ(LocalLocalization::LanguageOfLocale("C.UTF-8"), "");
}

// Every key the game uses exists in English, and the second table names no key English lacks.
TEST(MavloTest, EnglishTableCoversTheOtherLanguage) {
    LocalMavloSettings settings;
    settings.language = "de";
    ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
    auto german = Resources::LoadJson("localization/de");
    ASSERT_TRUE(german);
    LocalLocalization english("en");
    // Has is asked instead of Get, because a lookup that answers with the key would hide a missing
    // entry.
    for (auto it = german->begin(); it != german->end(); ++it) EXPECT_TRUE(english.Has(it.key())) << it.key();
    for (int car = 0; car < 20; ++car) {
        std::string key = "victory_screen_label_car" + std::to_string(car) + "_name";
        EXPECT_NE(english.Get(key, {}), key);
    }
}

TEST(MavloTest, AdvertsAndBillingAnswerAsNotAvailable) {
    ScopedMavlo sdk;
    EXPECT_FALSE(Mavlo::showInterstitial("ad_interstitial_level_completed"));
    EXPECT_FALSE(Mavlo::isRewardedAvailable("ad_rewarded_get_gems"));
    // An optional tells a callback that never ran from one that ran with false. It is checked
    // right after the call, so the answer has to arrive before showRewarded returns.
    std::optional<bool> rewarded;
    Mavlo::showRewarded("ad_rewarded_get_gems", [&](bool earned) { rewarded = earned; });
    EXPECT_EQ(rewarded, std::optional<bool>(false));

    std::optional<MavloBillingError> error;
    Mavlo::GetAvailableProducts({{MavloProductType::Consumable, "dunefall.classic.gems0"}},
                                [&](const std::vector<MavloProduct>& products, const MavloError& e) {
                                    EXPECT_TRUE(products.empty());
                                    error = e;
                                });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Type, MavloBillingErrorType::MissingPaymentProvider);
    // The expectations inside the callback prove nothing unless it runs, hence the flag.
    bool called = false;
    Mavlo::PurchaseProduct({MavloProductType::NonConsumable, "boltrun.noads"},
                           [&](bool success, const std::optional<MavloPurchasedProduct>& purchase, const MavloError& e) {
                               called = true;
                               EXPECT_FALSE(success);
                               EXPECT_FALSE(purchase);
                               EXPECT_TRUE(e);
                           },
                           MavloPurchaseOptions{});
    EXPECT_TRUE(called);
    EXPECT_FALSE(Mavlo::IsRateAppPopupShown());
    Mavlo::showCustomRateAppPopup(5);
    EXPECT_TRUE(Mavlo::IsRateAppPopupShown());
}

TEST(SdkBootstrapTest, OpensTheStoreAndSdkFromLaunchOptions) {
    test::TempDir dir;
    LaunchOptions options;
    // Neither "nested" nor "data" exists yet, so start-up has to create the folders before it can
    // open the save.
    options.dataDir = dir.File("nested/data");
    options.remoteConfig = dir.File("remote.json");
    { std::ofstream(options.remoteConfig) << R"({"initialGemsAmount": 40})"; }
    SdkBootstrap::Init(options);
    EXPECT_TRUE(Mavlo::isInitialized());
    EXPECT_EQ(Mavlo::gameConfig()->initialGemsAmount, 40);
    Prefs::Store().SetInt("Gems", 8);
    EXPECT_EQ(Prefs::Store().Location(), options.dataDir + "/save.db");
    // Start-up fills process-wide state, so it is closed here before later tests run.
    SdkBootstrap::Shutdown();
    EXPECT_FALSE(Prefs::HasStore());

    setenv("DUNEFALL_REMOTE_CONFIG", "/from/env.json", 1);
    LaunchOptions plain;
    bool isExplicit = false;
    EXPECT_EQ(SdkBootstrap::ResolveRemoteConfig(plain, &isExplicit), "/from/env.json");
    EXPECT_TRUE(isExplicit);
    unsetenv("DUNEFALL_REMOTE_CONFIG");
    // With the variable gone the shipped document is chosen. The flag still holds true from the
    // call before, so reading false shows that the function writes it in both cases.
    EXPECT_EQ(SdkBootstrap::ResolveRemoteConfig(plain, &isExplicit), Resources::FilePath("config/remote_config"));
    EXPECT_FALSE(isExplicit);
}

}  // namespace
}  // namespace df
