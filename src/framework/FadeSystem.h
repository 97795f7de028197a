#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

/// The process-wide fader that carries the player between scenes and panels.
///
/// One live instance per process: the first FadeSystem created becomes Instance, builds its
/// visual from the fader template of the game's orientation ("TovaniInteractive/FadeSystem/
/// Fader (Landscape)" or "... (Portrait)") and marks its object to survive scene loads; any
/// later copy destroys its own object as soon as it is created. GameManager creates the
/// "FadeSystem" object on its first use.
///
/// A fade: LoadScene sets the trigger "FadeOut" on the visual's animator and adds
/// OnLoadSceneCompleted to OnSceneLoaded (once more per call). When the fade-out animation
/// ends, FadeEvents on the visual raises OnSceneLoaded; OnLoadSceneCompleted then hides and
/// shows the remembered objects, loads the remembered scene (a plain load), removes itself,
/// forgets the scene name and sets "FadeIn". The templates' fade-out lasts 0.5 s of real time.
class FadeSystem : public engine::Component {
public:
    static constexpr const char* kLandscapeTemplate = "TovaniInteractive/FadeSystem/Fader (Landscape)";
    static constexpr const char* kPortraitTemplate = "TovaniInteractive/FadeSystem/Fader (Portrait)";
    /// Drawing order of the fader: above every panel, below the sandbox's test ads.
    static constexpr int kSortingOrder = 900;

    /// The live fader, or nullptr when none exists (none created yet, or its world is gone).
    static FadeSystem* Instance();

    /// Raised when the fade-out animation has finished (before any scene is loaded).
    engine::Event OnSceneLoaded;

    engine::Animator* fadeAnim = nullptr;
    std::string SceneName;
    engine::Ref<engine::GameObject> hideObj;
    engine::Ref<engine::GameObject> showObj;

    /// Fades out, loads `sceneName` (empty: nothing) and fades back in.
    void LoadScene(const std::string& sceneName);
    /// Fades out, deactivates `objectToHide` and activates `objectToShow` (either may be none),
    /// and fades back in.
    void LoadScene(engine::GameObject* objectToHide, engine::GameObject* objectToShow);
    /// End of the fade-out (see the class comment).
    void OnLoadSceneCompleted();

    /// Whether a fade is waiting for the end of its fade-out.
    bool IsFading() const { return pending_ > 0; }

protected:
    void Awake() override;

private:
    void StartFade();
    void BuildVisual();
    int pending_ = 0;  ///< fades started and not yet at the end of their fade-out
    /// Weak, so a fader destroyed with its world reads as none.
    using Live = engine::ProcessWide<FadeSystem>;
};
