#pragma once

#include <memory>
#include <string>

#include "assembly/GamePlayScene.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_SFXController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

/// A headless world with a fresh save folder, playing silently, with helpers to place the
/// packaged sound controller and read what its sources play.
class SoundWorld : public HeadlessWorld {
protected:
    static constexpr const char* kController = "TovaniInteractive/Lumenframe/SFXController";
    static constexpr const char* kMenus = "Audio/Music/MenusMusic";
    static constexpr const char* kGamePlay = "Audio/Music/GamePlayMusic";

    void SetUp() override {
        HeadlessWorld::SetUp();
        folder = std::make_unique<SaveFolder>();
    }
    void TearDown() override {
        HeadlessWorld::TearDown();
        folder.reset();
    }

    /// The packaged controller, placed and past its first frame (volumes restored).
    LMF_SFXController& PlaceController() {
        const engine::Template* t = engine::Resources::LoadTemplate(kController);
        EXPECT_NE(t, nullptr);
        world().Instantiate(*t);
        Frames(1);
        EXPECT_NE(LMF_SFXController::Instance(), nullptr);
        return *LMF_SFXController::Instance();
    }
    engine::SilentAudioBackend& silent() { return *world().Service<engine::AudioSystem>().silent(); }
    engine::AudioMixer& mixer() { return world().Service<engine::AudioSystem>().Mixer("Audio/GameMixer"); }
    float Param(const char* name) {
        float v = -1;
        EXPECT_TRUE(mixer().GetFloat(name, v)) << name;
        return v;
    }
    /// The voice a source plays now, or nullptr.
    const engine::SilentAudioBackend::Voice* Playing(const engine::Ref<engine::AudioSource>& source) {
        return source ? silent().Find(source->voice()) : nullptr;
    }
    /// Active voices of a clip.
    int ActiveOf(const std::string& clip) {
        int n = 0;
        for (const auto* v : silent().Active()) n += v->clipName() == clip ? 1 : 0;
        return n;
    }

    std::unique_ptr<SaveFolder> folder;
};

/// The gameplay scene as the game builds it, switched from the menu to the match screen: the
/// sound controller, the match screen with its pause dialogue and the settings overlay, and the
/// arena; stored volumes 0.4 and 0.7.
class SoundScene : public SoundWorld {
protected:
    void SetUp() override {
        SoundWorld::SetUp();
        StoreVolumes(0.4f, 0.7f);
        GamePlayScene::Register(world());
        ASSERT_TRUE(world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName));
        ASSERT_TRUE(GamePlayScene::ShowMatchScreen(world()));  // the scene opens on the menu
        Frames(2);
        screen = GamePlayScene::Screen(world());
        ASSERT_NE(screen, nullptr);
    }
    /// A save file holding these volumes, read back as at start-up.
    void StoreVolumes(float music, float sfx) {
        SaveData& save = SaveData::CreateInstance();
        save.MusicVolume = music;
        save.SFXVolume = sfx;
        ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
        SaveData::ClearInstance();
    }
    /// Clicks the button at a path below the match screen; false when it did not run.
    bool Click(const std::string& path) {
        engine::GameObject* o = screen->gameObject().FindChildPath(path);
        engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->Click();
    }

    LMF_GamePlay* screen = nullptr;
};

}  // namespace testsupport
