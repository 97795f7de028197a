// A whole match at full volumes, heard as the master bus would let it out: the silent backend
// renders every voice at its levels through the limiter, and no sample reaches full scale.

#include <gtest/gtest.h>

#include <cstdio>

#include "assembly/autopilot/Autopilot.h"
#include "framework/SoundFixture.h"
#include "game/GameManager.h"

namespace {

class MatchMixTest : public testsupport::SoundWorld {};

TEST_F(MatchMixTest, AWholeMatchAtFullVolumesNeverClips) {
    struct Case {
        const char* name;
        PlayerType side;
    } cases[] = {{"runner", PlayerType::Runner}, {"neighbor", PlayerType::Neighbor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = SaveData::CreateInstance();
        save.MusicVolume = 1;
        save.SFXVolume = 1;
        ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
        // The full volumes are now in the file and the live record is dropped, so they do not
        // depend on this instance surviving into the scene.
        SaveData::ClearInstance();
        GamePlayScene::Register(world());
        ASSERT_TRUE(world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName));
        Frames(2);
        // Recording starts once the scene is up and before the match begins, so its opening sounds
        // are included.
        silent().RecordMix();
        ASSERT_TRUE(GamePlayScene::PlayCustom(world(), c.side, 4, 6, 1));
        world().CreateObject("Bot").AddComponent<Autopilot>();
        LMF_GamePlay* screen = GamePlayScene::Screen(world());
        ASSERT_NE(screen, nullptr);
        // 240 steps of 0.5 s cap the match at 120 s, so a bot that never finishes fails the test
        // instead of hanging it.
        for (int s = 0; s < 240 && !screen->GameEnded; ++s) Seconds(0.5f);
        ASSERT_TRUE(screen->GameEnded) << "the match came to an end";
        Seconds(2.0f);  // the end-of-match sounds

        const engine::SilentAudioBackend::MixStats* mix = silent().mix();
        ASSERT_NE(mix, nullptr);
        // 44100 samples a second on 2 channels for 5 seconds make 441000.
        EXPECT_GT(mix->samples, 44100u * 2 * 5) << "at least five seconds were heard";
        std::printf("%s: %zu samples, sum peak %.2f (%zu over full scale), out peak %.3f\n", c.name, mix->samples,
                    mix->peakBeforeLimiter, mix->overFullScaleBefore, mix->peak);
        EXPECT_GT(mix->peakBeforeLimiter, 1.0f) << "the plain sum does go over full scale: the limiter is needed";
        EXPECT_GT(mix->peak, 0.5f) << "the match is heard";
        EXPECT_EQ(mix->clipped, 0u);
        // The second side needs a fresh world, so the fixture is rebuilt by hand; the closing
        // SetUp also leaves something for the framework's own TearDown to take apart.
        TearDown();
        SetUp();
    }
}

}  // namespace
