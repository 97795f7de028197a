#pragma once

#include "platform/core/Component.h"

/// On the fader's visual: reports the end of the fade-out. The visual's animator calls
/// OnFadeCompleted through its state event "OnFadeCompleted" at the end of the fade-out clip.
class FadeEvents : public engine::Component {
public:
    /// Raises OnSceneLoaded of the live fader when it has any handler.
    void OnFadeCompleted();

protected:
    void Awake() override;
    void OnDestroy() override;
};
