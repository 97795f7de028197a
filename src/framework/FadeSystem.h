#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

/// The process-wide fader that carries the player between scenes and panels.
///
/// One live instance per process: the first FadeSystem created becomes Instance and marks its
/// object to survive scene loads; any later copy destroys its own object as soon as it is
/// created. GameManager creates the "FadeSystem" object on its first use.
///
/// This is the instance rule only. The fade itself (the fader visual from the templates
/// "TovaniInteractive/FadeSystem/Fader (Landscape|Portrait)", LoadScene by name or by objects,
/// OnLoadSceneCompleted and FadeEvents) comes with the scene-transition work.
class FadeSystem : public engine::Component {
public:
    /// The live fader, or nullptr when none exists (none created yet, or its world is gone).
    static FadeSystem* Instance();

    /// Raised when the fade-out animation has finished.
    engine::Event OnSceneLoaded;

protected:
    void Awake() override;

private:
    /// Weak, so a fader destroyed with its world reads as none.
    static engine::Ref<FadeSystem>& Live();
};
