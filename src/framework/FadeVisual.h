#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// On the fader's visual: the animation clips of the fade. Each frame the visual's image takes
/// the opacity of the animator's state: "FadeOut" rises from 0 to `maxAlpha` over the state's
/// length, "Covered" holds it, "FadeIn" falls back to 0, any other state is clear.
class FadeVisual : public engine::Component {
public:
    float maxAlpha = 1;  ///< [0, 1]

    /// Opacity for a state name and its progress through one pass (0..1).
    static float AlphaFor(const std::string& state, float progress, float maxAlpha);

    void Configure(const engine::Json& j);

protected:
    void LateUpdate() override;
};
