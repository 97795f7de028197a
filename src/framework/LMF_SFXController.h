#pragma once

#include <memory>
#include <string>

#include "framework/FrameworkEnums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"

/// The process-wide sound player: the music loop on BGSoundSource (menu or gameplay music, with
/// a real-time fade into the gameplay music), effects by SoundType on SFXSoundSource (a new one
/// cuts the previous off), the tile and coin one-shot on tileSource (they overlap), and the mixer
/// whose "MusicVolume" and "SFXVolume" carry the player's stored volumes (linear gains 0..1).
///
/// One live instance per process: the first controller created becomes Instance and survives
/// scene loads; a later copy destroys its own object when it is created. Callers first ask
/// GameManager::IsSFXControllerAvailable; without a controller nothing plays and nothing fails.
///
/// Template form (component "LMF_SFXController"): the numbers under their own names, each clip
/// as a resource path ("MenusMusic": "Audio/Music/MenusMusic"), the three sources as paths of
/// child objects carrying an AudioSource ("BGSoundSource": "Music"), and "SoundMixer" as the
/// mixer's resource path. A path that names nothing is logged and leaves its field empty; calls
/// that need it then do nothing. A number outside its range (below) is refused with a warning
/// and the field keeps its default.
class LMF_SFXController : public engine::Component {
public:
    enum class FadeType { In = 0, Out = 1 };

    /// The live controller, or nullptr when none exists (none made yet, or its world is gone).
    static LMF_SFXController* Instance();

    float SoundFadeDuration = 0.5f;  ///< Seconds of the music fade. [0, 2; 0 switches at once]
    std::shared_ptr<const engine::AudioClip> SplashScreen;
    std::shared_ptr<const engine::AudioClip> MenusMusic;
    std::shared_ptr<const engine::AudioClip> GamePlayMusic;
    float MenusMusicVolume = 1.0f;  ///< Music source volume for the menu music. [0, 1]
    float GamePlayVolume = 1.0f;    ///< Music source volume the gameplay fade ends at. [0, 1]
    std::shared_ptr<const engine::AudioClip> LevelComplete;
    std::shared_ptr<const engine::AudioClip> LevelFailed;
    std::shared_ptr<const engine::AudioClip> CountDown;
    std::shared_ptr<const engine::AudioClip> ButtonPress;
    std::shared_ptr<const engine::AudioClip> VirtualItemPurchase;
    std::shared_ptr<const engine::AudioClip> CurrencyItemPurchase;
    engine::Ref<engine::AudioSource> BGSoundSource;   ///< Music (authored to loop).
    engine::Ref<engine::AudioSource> SFXSoundSource;  ///< Effects.
    engine::Ref<engine::AudioSource> tileSource;      ///< The CurrencyItemPurchase one-shots.
    /// The world's mixer named by the template; lives as long as the world.
    engine::AudioMixer* SoundMixer = nullptr;
    /// The menu music has been started and not replaced since.
    bool Initialized = false;

    /// GamePlayMusic: plays it on the music source at its current volume. MenusMusic: unless
    /// Initialized, plays it at MenusMusicVolume and sets Initialized. Other types: nothing.
    void PlayMusicLoop(SoundType audioType);
    void PauseMusicLoop();
    void ResumMusicLoop();
    /// Clears Initialized and stops the music.
    void StopMusicLoop();
    /// Fades into the gameplay music (clearing Initialized) or the menu music; any other type
    /// fades out into no clip.
    void CrossFadeMusicLoop(SoundType audioType);
    /// Starts the fade routine, stopping one still running, so two fades never race and a
    /// clip of an abandoned fade never starts over newer music.
    void FadeSwitchAudio(float timer, FadeType fadeType, std::shared_ptr<const engine::AudioClip> audio);
    /// Plays one effect: see the type's source and clip in docs/audio.md.
    void PlaySingleSFX(SoundType audioType);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    /// The mixer's volumes from MusicVolume and SFXVolume of the live save record.
    void LoadDefaultVolumes();

    /// True while a music fade runs.
    bool IsFading() const { return fade_ != 0; }

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeController();
    void StopFade();
    engine::Routine FadeRoutine(float timer, FadeType fadeType, std::shared_ptr<const engine::AudioClip> audio);

    using Live = engine::ProcessWide<LMF_SFXController>;

    std::string mixerPath_;
    std::string musicPath_, effectsPath_, tilePath_;
    engine::RoutineId fade_ = 0;
};
