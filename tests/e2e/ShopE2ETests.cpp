/*
 * Runs the game binary headless and checks the shop from outside, through the JSON summary, the
 * stored preferences and the pixels of screenshots. Each test seeds a store in a new temporary
 * folder, replays scripted touches against it, then reopens the store to see what the run left
 * there. In the buying test the later runs get the same data folder, so the outfit can reach the
 * race and the campaign only through what was stored.
 */
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
using Json = nlohmann::json;

namespace {

// Parses with exceptions off, so output that is not JSON becomes a discarded value and fails the
// object check with the raw text shown. Both checks are non-fatal: the caller still gets a value
// after a failure.
Json RunGame(std::vector<std::string> args) {
    auto r = RunBoomrush(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out;
    return j;
}

// Compares whole labels, so "110" is not found inside a longer text such as "1100".
bool Shows(const Json& summary, const std::string& text) {
    for (const auto& [path, shown] : summary.at("labels").items())
        if (shown == text) return true;
    return false;
}

/// The Ember outfit's red, lit or in shade; the runner's own look is white and gold.
bool EmberRed(const unsigned char* p) { return p[0] > 150 && p[1] < 120 && p[2] < 100 && p[0] > p[1] + 80; }

/// Red pixels on the player's runner, which runs at the bottom middle of a 540 x 960 picture.
int RedOnTheRunner(const std::string& png) {
    testing_support::PngImage shot;
    EXPECT_TRUE(shot.Load(png)) << png;
    return shot.Count(220, 580, 330, 760, EmberRed);
}

TEST(ShopE2E, GoldBuysAnOutfitThatTheRunnerWearsInTheRaceAndInTheCampaign) {
    namespace fs = std::filesystem;
    std::string dir = testing_support::MakeTempDir("boomrush-shop");
    {
        // The inner scope closes this store before the binary opens the same folder.
        engine::PreferenceStore store(dir + "/data");
        store.SetInt("Currency", 150);
        store.SetInt("LevelProgress", 1);
    }
    // SHOP on the menu, then the Ember outfit (its button in the card's grid, in pixels from the bottom left).
    std::ofstream(dir + "/touches.txt") << "200 0 270 185 Began\n201 0 270 185 Ended\n"
                                        << "215 0 270 410 Began\n216 0 270 410 Ended\n";
    // The last touch ends at frame 216, which leaves 22 frames before the screenshot at 238.
    Json shop =
        RunGame({"--headless", "--scene", "Boot", "--frames", "240", "--summary", "--size", "540x960", "--data-dir",
                 dir + "/data", "--touches", dir + "/touches.txt", "--screenshot", "238:" + dir + "/shop.png"});
    EXPECT_EQ(shop["errors"], 0);
    EXPECT_EQ(shop["flow"]["view"], "ShopView");
    // 150 seeded less the price of 40; the stored and the live total must agree.
    EXPECT_EQ(shop["saved"]["Currency"], 110);
    EXPECT_EQ(shop["flow"]["inventory"]["totalGold"], 110);
    EXPECT_EQ(shop["saved"]["LevelProgress"], 1);
    EXPECT_TRUE(Shows(shop, "Ember bought: 40 gold"));
    EXPECT_TRUE(Shows(shop, "WORN"));
    EXPECT_TRUE(Shows(shop, "110")) << "the card's gold";
    {
        engine::PreferenceStore store(dir + "/data");
        // Compared as exact text, so key order and the empty "Cannon" count too.
        EXPECT_EQ(store.GetString("Wardrobe"), R"({"Owned":["Ember"],"Outfit":"Ember","Cannon":""})");
    }
    // Worn in the race scene and in the campaign's first level; not by a runner whose player bought nothing.
    Json race = RunGame({"--headless", "--scene", "RunnerLevelEditor", "--frames", "100", "--summary", "--size",
                         "540x960", "--data-dir", dir + "/data", "--screenshot", "95:" + dir + "/race.png"});
    EXPECT_EQ(race["errors"], 0);
    // The control picture: same scene and frame but an unused data folder, so red from the scenery
    // itself would show up here.
    Json plain = RunGame({"--headless", "--scene", "RunnerLevelEditor", "--frames", "100", "--summary", "--size",
                          "540x960", "--data-dir", dir + "/plain", "--screenshot", "95:" + dir + "/plain.png"});
    Json level = RunGame({"--headless", "--scene", "Boot", "--autoplay", "--frames", "200", "--summary", "--size",
                          "540x960", "--data-dir", dir + "/data", "--screenshot", "195:" + dir + "/level.png"});
    EXPECT_EQ(level["errors"], 0);
    EXPECT_EQ(level["flow"]["state"], "Gameplay 1");
    EXPECT_GT(RedOnTheRunner(dir + "/race.png"), 1500);
    EXPECT_GT(RedOnTheRunner(dir + "/level.png"), 1500);
    EXPECT_LT(RedOnTheRunner(dir + "/plain.png"), 50);
    fs::remove_all(dir);
}

TEST(ShopE2E, AnOutfitTooDearForTheBankIsNotBought) {
    namespace fs = std::filesystem;
    std::string dir = testing_support::MakeTempDir("boomrush-shop-dear");
    {
        engine::PreferenceStore store(dir + "/data");
        store.SetInt("Currency", 30);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run reads it.
    std::ofstream(dir + "/touches.txt") << "200 0 270 185 Began\n201 0 270 185 Ended\n"
                                        << "215 0 270 410 Began\n216 0 270 410 Ended\n";
    Json shop = RunGame({"--headless", "--scene", "Boot", "--frames", "240", "--summary", "--size", "540x960",
                         "--data-dir", dir + "/data", "--touches", dir + "/touches.txt"});
    EXPECT_EQ(shop["errors"], 0);
    EXPECT_EQ(shop["saved"]["Currency"], 30);
    EXPECT_TRUE(Shows(shop, "Ember costs 40 gold; you have 30"));
    {
        engine::PreferenceStore store(dir + "/data");
        // The key must be absent altogether: a refused purchase does not even store an empty
        // wardrobe.
        EXPECT_FALSE(store.GetString("Wardrobe").has_value());
    }
    fs::remove_all(dir);
}

} // namespace
