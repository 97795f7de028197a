/*
 * Plays music and effects through audio sources found by path among the child objects, and passes
 * the saved volumes to a mixer. Configure stores clips and paths, Awake claims the single live
 * instance and resolves the paths, and Start subscribes to the game's initialization, whose event
 * loads the volumes once. Music requests and fades share one source, so whatever starts or stops a
 * clip there first ends the running fade through StopFade. The fade_ id tracks that routine: 0
 * means none, and a reserved value covers the moment of starting it.
 */
#include "framework/LMF_SFXController.h"

#include <algorithm>
#include <cmath>

#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

namespace {

/// fade_ while FadeSwitchAudio starts a routine that may end before StartCoroutine returns.
constexpr engine::RoutineId kFadeStarting = ~engine::RoutineId{0};

// Touches the clip only when the key was read, so a clip left out of the template keeps its
// current value.
void ReadClip(const engine::Json& j, const char* key, std::shared_ptr<const engine::AudioClip>& clip) {
    std::string path;
    if (engine::Read(j, key, path)) clip = engine::AudioClip::Load(path);
}

}  // namespace

LMF_SFXController* LMF_SFXController::Instance() { return Live::Get(); }

void LMF_SFXController::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "SoundFadeDuration", SoundFadeDuration, {0, 2});
    engine::AuthoredValues::Read(j, "MenusMusicVolume", MenusMusicVolume, {0, 1});
    engine::AuthoredValues::Read(j, "GamePlayVolume", GamePlayVolume, {0, 1});
    ReadClip(j, "SplashScreen", SplashScreen);
    ReadClip(j, "MenusMusic", MenusMusic);
    ReadClip(j, "GamePlayMusic", GamePlayMusic);
    ReadClip(j, "LevelComplete", LevelComplete);
    ReadClip(j, "LevelFailed", LevelFailed);
    ReadClip(j, "CountDown", CountDown);
    ReadClip(j, "ButtonPress", ButtonPress);
    ReadClip(j, "VirtualItemPurchase", VirtualItemPurchase);
    ReadClip(j, "CurrencyItemPurchase", CurrencyItemPurchase);
    // Kept as text because the child objects are looked up in Awake; a path changed after that has
    // no effect.
    engine::Read(j, "BGSoundSource", musicPath_);
    engine::Read(j, "SFXSoundSource", effectsPath_);
    engine::Read(j, "tileSource", tilePath_);
    engine::Read(j, "SoundMixer", mixerPath_);
}

void LMF_SFXController::Awake() {
    // The duplicate leaves before DontDestroyOnLoad and before binding, so it never outlives its
    // scene or holds the sources.
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();

    auto bind = [&](const std::string& path, engine::Ref<engine::AudioSource>& field, const char* name) {
        // A source assigned beforehand wins over the path, and an empty path is skipped without a
        // warning.
        if (path.empty() || field) return;
        engine::GameObject* o = gameObject().FindChildPath(path);
        engine::AudioSource* source = o ? o->GetComponent<engine::AudioSource>() : nullptr;
        // One warning covers both a missing child and a child that carries no AudioSource.
        if (!source)
            engine::Log::Warning(std::string("LMF_SFXController: ") + name + " \"" + path + "\" has no audio source");
        field = source;
    };
    bind(musicPath_, BGSoundSource, "BGSoundSource");
    bind(effectsPath_, SFXSoundSource, "SFXSoundSource");
    bind(tilePath_, tileSource, "tileSource");
    if (!mixerPath_.empty() && !SoundMixer) SoundMixer = &world().Service<engine::AudioSystem>().Mixer(mixerPath_);
}

void LMF_SFXController::Start() {
    GameManager& game = GameManager::Instance();
    // Subscribed before InitializeGame, so an event raised inside that call is not missed.
    game.OnGameInitialized.Add(this, &LMF_SFXController::InitializeController);
    game.InitializeGame();
}

void LMF_SFXController::OnDestroy() {
    // Needed when the controller goes away before the event arrives; the subscription would
    // otherwise point at a destroyed object.
    GameManager::Instance().OnGameInitialized.Remove(this, &LMF_SFXController::InitializeController);
}

void LMF_SFXController::InitializeController() {
    LoadDefaultVolumes();
    // Removes itself after the first event, so a later one does not load the volumes again.
    GameManager::Instance().OnGameInitialized.Remove(this, &LMF_SFXController::InitializeController);
}

void LMF_SFXController::PlayMusicLoop(SoundType audioType) {
    engine::AudioSource* music = BGSoundSource.get();
    if (!music) return;
    switch (audioType) {
        case SoundType::GamePlayMusic:
            // A fade left running would go on changing the volume and could later swap in its own
            // clip.
            StopFade();
            music->clip = GamePlayMusic;
            music->Play();
            break;
        case SoundType::MenusMusic:
            // Returns before StopFade, so a repeated menu request neither restarts the clip nor
            // disturbs a running fade.
            if (Initialized) return;
            StopFade();
            // An interrupted fade leaves the source at whatever volume it had reached, so the menu
            // level is set explicitly.
            music->SetVolume(MenusMusicVolume);
            Initialized = true;
            music->clip = MenusMusic;
            music->Play();
            break;
        default: break;
    }
}

void LMF_SFXController::PauseMusicLoop() {
    if (engine::AudioSource* music = BGSoundSource.get()) music->Pause();
}

void LMF_SFXController::ResumMusicLoop() {
    if (engine::AudioSource* music = BGSoundSource.get()) music->UnPause();
}

void LMF_SFXController::StopMusicLoop() {
    // Lets the next menu request start the music again instead of returning early.
    Initialized = false;
    // Must end the fade too: its routine calls Play when it switches clips and would bring the
    // music back.
    StopFade();
    if (engine::AudioSource* music = BGSoundSource.get()) music->Stop();
}

void LMF_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    switch (audioType) {
        case SoundType::GamePlayMusic:
            Initialized = false;
            FadeSwitchAudio(SoundFadeDuration, FadeType::Out, GamePlayMusic);
            break;
        case SoundType::MenusMusic: FadeSwitchAudio(SoundFadeDuration, FadeType::Out, MenusMusic); break;
        default: FadeSwitchAudio(SoundFadeDuration, FadeType::Out, nullptr); break;
    }
}

// Replaces a running fade with a new one. The timer covers the first half only; the half after the
// clip switch uses SoundFadeDuration.
void LMF_SFXController::FadeSwitchAudio(float timer, FadeType fadeType,
                                        std::shared_ptr<const engine::AudioClip> audio) {
    StopFade();
    // The old fade is already stopped here, so on a disabled controller the request ends with the
    // source's clip and volume left as they are.
    if (!isActiveAndEnabled()) return;
    fade_ = kFadeStarting;
    const engine::RoutineId id = StartCoroutine(FadeRoutine(timer, fadeType, std::move(audio)));
    // With both durations 0 the routine can finish inside StartCoroutine and set fade_ to 0.
    // Storing the id regardless would leave IsFading true with nothing running.
    if (fade_ == kFadeStarting) fade_ = id;
}

void LMF_SFXController::StopFade() {
    // The reserved starting value is not a real routine id, so it must not reach StopCoroutine.
    if (fade_ != 0 && fade_ != kFadeStarting) StopCoroutine(fade_);
    fade_ = 0;
}

engine::Routine LMF_SFXController::FadeRoutine(float timer, FadeType fadeType,
                                               std::shared_ptr<const engine::AudioClip> audio) {
    // Runs at most twice: a fade begun as Out switches the clip and goes round again as In, while
    // one begun as In ends after its first pass and never uses audio.
    for (;;) {
        const float start = fadeType == FadeType::Out ? 1.0f : 0.0f;
        engine::AudioSource* music = BGSoundSource.get();
        if (timer > 0) {
            // Real time, so the pause time scale does not stretch the fade.
            const float step = 1.0f / timer;
            float i = 0;
            do {
                const float dt = world().time().unscaledDeltaTime;
                // i is the share of the fade done: with a timer of 0.5 the step is 2, so a frame
                // of 0.1 s adds 0.2.
                i += step * dt;
                // Fetched again on each pass because the source may be destroyed while the routine
                // waits. Capping i at 1 makes the last step land exactly on GamePlayVolume, even
                // when i jumps from 0.9 to 1.1.
                if ((music = BGSoundSource.get()))
                    music->SetVolume(start + (GamePlayVolume - start) * std::min(i, 1.0f));
                co_await engine::WaitForSecondsRealtime{step * dt};
            } while (i <= 1.0f);
        } else if (music) {
            // No duration: switch at once rather than never (1 / 0 would never reach the end).
            music->SetVolume(GamePlayVolume);
        }
        if (fadeType == FadeType::In) break;
        if ((music = BGSoundSource.get())) {
            music->clip = audio;
            music->Play();
        }
        fadeType = FadeType::In;
        timer = SoundFadeDuration;
    }
    // Reached only when the fade runs to its end; for a stopped one, StopFade does the reset.
    fade_ = 0;
}

void LMF_SFXController::PlaySingleSFX(SoundType audioType) {
    // Handled before the effects source is checked, so this sound plays even when SFXSoundSource
    // is empty.
    if (audioType == SoundType::CurrencyItemPurchase) {
        if (engine::AudioSource* tiles = tileSource.get()) tiles->PlayOneShot(CurrencyItemPurchase);
        return;
    }
    engine::AudioSource* effects = SFXSoundSource.get();
    if (!effects) return;
    switch (audioType) {
        case SoundType::GameSplash: effects->clip = SplashScreen; break;
        case SoundType::LevelComplete: effects->clip = LevelComplete; break;
        case SoundType::LevelFailed: effects->clip = LevelFailed; break;
        case SoundType::ButtonPressed: effects->clip = ButtonPress; break;
        case SoundType::CountDown: effects->clip = CountDown; break;
        case SoundType::VirtualItemPurchased: effects->clip = VirtualItemPurchase; break;
        default: break;  // the music types replay the current clip
    }
    effects->Play();
}

void LMF_SFXController::SetMusicVolume(float volume) {
    // The value goes to the mixer unchanged, with no clamping here; without a mixer the call does
    // nothing.
    if (SoundMixer) SoundMixer->SetFloat("MusicVolume", volume);
}

void LMF_SFXController::SetSFXVolume(float volume) {
    if (SoundMixer) SoundMixer->SetFloat("SFXVolume", volume);
}

void LMF_SFXController::LoadDefaultVolumes() {
    const SaveData* save = SaveData::Instance();
    // Without a save record the mixer keeps the volumes it already has.
    if (!save) return;
    SetMusicVolume(save->MusicVolume);
    SetSFXVolume(save->SFXVolume);
}
