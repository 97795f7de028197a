// The splash and the loading screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "assembly/GameScenes.h"
#include "framework/FadeSystem.h"
#include "framework/FrameworkEnums.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_LoadingScreen.h"
#include "framework/LMF_SplashScreen.h"
#include "framework/MenuFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/resources/Resources.h"

namespace {

class SplashScreen : public testsupport::MenuFixture {
protected:
    void Open() {
        // Brings up the fader before the scene, since the tests read it through
        // FadeSystem::Instance().
        GameManager::Instance();
        GameScenes::Register(world());
        world().Service<engine::SceneManager>().LoadScene(GameScenes::kSplash);
    }
    std::string Active() { return world().Service<engine::SceneManager>().activeScene(); }
};

TEST_F(SplashScreen, StartsTheGameAndFadesIntoTheMenuAfterItsWait) {
    Open();
    Frames(1);
    EXPECT_EQ(world().time().targetFrameRate, 60);
    EXPECT_NE(SaveData::Instance(), nullptr) << "the save record was loaded";
    // The save folder began empty, so this file was written during the start.
    EXPECT_TRUE(std::filesystem::exists(folder->SavePath()));
    // The checks bracket the wait: still on the splash after 2.9 s, fading 0.2 s later, and in the
    // new scene 0.6 s after that.
    Seconds(2.9f);
    EXPECT_EQ(Active(), GameScenes::kSplash);
    EXPECT_FALSE(FadeSystem::Instance()->IsFading());
    Seconds(0.2f);
    EXPECT_TRUE(FadeSystem::Instance()->IsFading()) << "the wait is over: fading out";
    Seconds(0.6f);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
}

TEST_F(SplashScreen, TheWaitIsInScaledTime) {
    Open();
    world().time().timeScale = 0.5f;
    Seconds(5.8f);  // 2.9 game seconds
    EXPECT_FALSE(FadeSystem::Instance()->IsFading());
    // At half speed this adds 0.2 game seconds, about 3.1 in all. A wait in real time would have
    // ended well before the first check.
    Seconds(0.4f);
    EXPECT_TRUE(FadeSystem::Instance()->IsFading());
}

TEST_F(SplashScreen, AnAuthoredWaitOutsideOneToTenIsBroughtToTheNearestEnd) {
    // Configure works on a bare component, so no scene is opened here.
    LMF_SplashScreen splash;
    splash.Configure(engine::Json::parse(R"({"WaitTime": 0.2})"));
    EXPECT_EQ(splash.WaitTime, 1.0f);
    splash.Configure(engine::Json::parse(R"({"WaitTime": 30})"));
    EXPECT_EQ(splash.WaitTime, 10.0f);
}

struct FillCase {
    float fill, progress, dt, expected;
};

class LoadingFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(LoadingFill, OneFrame) {
    const FillCase c = GetParam();
    EXPECT_FLOAT_EQ(LMF_LoadingScreen::NextFill(c.fill, c.progress, c.dt), c.expected);
}

// In the first phase the step is proportional to the frame time: 0.9 * 0.5 = 0.45. In the second
// the bar heads for 1, not for the progress, and closes 1 − e^(−5·dt) of the gap: from 0.8 with dt
// 0.1 that is 0.8 + 0.2 * 0.39347 = 0.8786939. The last case has a NaN frame time, which must
// leave the fill alone.
INSTANTIATE_TEST_SUITE_P(
    Frames, LoadingFill,
    ::testing::Values(FillCase{0, 0.9f, 0.5f, 0.45f},            // toward the progress
                      FillCase{0.2f, 0.9f, 3, 0.9f},             // at most all the way
                      FillCase{0.8f, 0.9f, 0.1f, 0.8786939f},    // second phase: 1 − e^−0.5 of the gap
                      FillCase{0.85f, 0.9f, 0.2f, 0.9448181f},   // a fifth of a second: 1 − e^−1
                      FillCase{0.99f, 0.9f, 1, 0.9999326f},      // a whole second still short of full
                      FillCase{1, 0.9f, 0.1f, 1},                // full stays full
                      FillCase{0.5f, 0.9f, 0, 0.5f},             // a paused frame moves nothing
                      FillCase{0.85f, 0.9f, -0.1f, 0.85f},       // nor a backward one
                      FillCase{0.85f, 0.9f, std::nanf(""), 0.85f}));

TEST(LoadingFillLongFrames, ALongFrameInTheSecondPhaseNeverFillsTheBar) {
    for (float fill : {0.8f, 0.85f, 0.9137f, 0.97f})
        for (float dt : {0.2f, 0.5f, 1.0f, 2.0f}) {
            // The tightest case is 0.97 with a frame of 2 s: 1 − 0.03·e^−10 is about 0.9999986,
            // which a float still tells apart from 1.
            const float next = LMF_LoadingScreen::NextFill(fill, 0.9f, dt);
            EXPECT_GT(next, fill) << fill << " " << dt;
            EXPECT_LT(next, 1.0f) << fill << " " << dt;
        }
    // A frame of a second from the start of the phase still reaches the 0.98 that lets the
    // activation start.
    EXPECT_GE(LMF_LoadingScreen::NextFill(0.8f, 0.9f, 1.0f), 0.98f);
}

// Each step multiplies the remaining gap by e^(−5·dt), and such factors combine: twelve frames of
// 1/60 s shrink it as much as one frame of 0.2 s. A step linear in dt would fail here.
TEST(LoadingFillLongFrames, TheSecondPhaseFillsAlikeHoweverTheFramesFall) {
    for (float seconds : {0.1f, 0.2f, 0.4f}) {
        float oneFrame = LMF_LoadingScreen::NextFill(0.8f, 0.9f, seconds);
        float manyFrames = 0.8f;
        // Adding 0.5 before the cut rounds to the nearest frame, giving 6, 12 and 24 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) manyFrames = LMF_LoadingScreen::NextFill(manyFrames, 0.9f, 1.0f / 60);
        EXPECT_NEAR(oneFrame, manyFrames, 1e-5f) << seconds;
    }
}

class LoadingScreen : public testsupport::MenuFixture {
protected:
    // Opens the packaged loading screen with the given LoadingType. The "GamePlay" scene
    // registered here only counts its builds, which lets a test tell the moment of activation.
    // Both scenes and NextSceneToLoad have to be set before LoadScene.
    void Open(const char* type) {
        GameManager::Instance();
        GameManager::Instance().NextSceneToLoad = Scenes::GamePlay;
        auto& scenes = world().Service<engine::SceneManager>();
        scenes.Register("GamePlay", [this](engine::World& w) {
            ++builds;
            w.CreateObject("Arena");
        });
        scenes.Register(GameScenes::kLoading, [type](engine::World& w) {
            const engine::Template* t = engine::Resources::LoadTemplate("Game/LoadingScreen");
            ASSERT_NE(t, nullptr);
            // The type is changed in the parsed JSON, so one packaged file serves both variants.
            // The index below means LoadingType must stay on the second component of that file.
            std::optional<engine::Json> j = engine::Resources::LoadJson("Game/LoadingScreen");
            (*j)["components"][1]["LoadingType"] = type;
            std::string error;
            std::optional<engine::Template> copy = engine::Template::FromJson(*j, "Game/LoadingScreen", &error);
            ASSERT_TRUE(copy) << error;
            w.Instantiate(*copy);
        });
        scenes.LoadScene(GameScenes::kLoading);
        // A failed ASSERT in the builder leaves only the builder, so this lookup and its null
        // check are what stop Open.
        screen = world().FindObjectOfType<LMF_LoadingScreen>();
        ASSERT_NE(screen, nullptr);
    }
    float Fill() { return screen->LoadingBarFill->fillAmount(); }
    LMF_LoadingScreen* screen = nullptr;
    int builds = 0;
};

TEST_F(LoadingScreen, LoadsInTheBackgroundAndActivatesBehindAFade) {
    Open("Bar");
    Frames(1);
    EXPECT_TRUE(screen->LoadingBar->activeSelf());
    EXPECT_FALSE(screen->LoadingIcon->activeSelf());
    EXPECT_EQ(ads.Count("ShowAds LoadingScreen"), 1);
    EXPECT_EQ(ads.Count("ShowCrosspromoNativeAd"), 1);
    Seconds(0.9f);  // the packaged delay is 1 s
    EXPECT_EQ(screen->Async, nullptr);
    Seconds(0.2f);
    ASSERT_NE(screen->Async, nullptr);
    EXPECT_FALSE(screen->Async->allowSceneActivation);
    // Holds its own share of the load, so isDone() can be read after the switch without going
    // through the screen.
    const std::shared_ptr<engine::AsyncSceneLoad> load = screen->Async;
    Seconds(1.0f);
    EXPECT_GT(Fill(), 0.0f);
    EXPECT_EQ(builds, 0) << "held while the bar fills";
    // The fill slows down as it nears 1, so the test polls for completion instead of guessing a
    // time; the limit of 600 frames keeps a stuck screen from hanging the run.
    for (int i = 0; i < 600 && !screen->LevelLoadComplete; ++i) Frames(1);
    ASSERT_TRUE(screen->LevelLoadComplete);
    EXPECT_GE(Fill(), 0.98f);
    EXPECT_EQ(ads.Count("HideCrosspromoNativeAd"), 1);
    EXPECT_EQ(ads.Count("HideBanner"), 1);
    EXPECT_TRUE(FadeSystem::Instance()->IsFading());
    // 0.9 s and then 0.3 s more bracket the one-second hold before activation.
    Seconds(0.9f);
    EXPECT_EQ(builds, 0) << "a second of game time before activation";
    Seconds(0.3f);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(world().Find("Arena"), nullptr);
}

TEST_F(LoadingScreen, WithTheIconTheBarStaysHiddenButStillFillsAndActivates) {
    Open("Icon");
    Frames(1);
    EXPECT_FALSE(screen->LoadingBar->activeSelf());
    EXPECT_TRUE(screen->LoadingIcon->activeSelf());
    // Long enough for the delay, the fill and the hold together. Activation depends on the fill,
    // so a hidden bar that stopped filling would leave builds at 0.
    Seconds(8);
    EXPECT_EQ(builds, 1);
}

TEST_F(LoadingScreen, WithoutItsPlacementItWarnsButStillAsksForTheNativeAd) {
    // Emptied before Open, because the screen asks for its ads within the first frame.
    LMFSettings::OverridePlacements({});
    Open("Bar");
    Frames(1);
    EXPECT_EQ(ads.Count("ShowAds LoadingScreen"), 0);
    EXPECT_EQ(ads.Count("ShowCrosspromoNativeAd"), 1);
    bool warned = false;
    // Looks for the phrase inside each line, as other messages may be logged around it.
    for (const auto& l : log.lines)
        warned |= l.text.find("Placement not defined for LoadingScreen") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
