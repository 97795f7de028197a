/*
 * Keeps an image's alpha in step with the animator on the same game object: LateUpdate reads the
 * state name and progress, and AlphaFor turns them into an opacity.
 */
#include "framework/FadeVisual.h"

#include <algorithm>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Image.h"

float FadeVisual::AlphaFor(const std::string& state, float progress, float maxAlpha) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // With maxAlpha 0.8 and progress 0.25, "FadeOut" gives 0.2 and "FadeIn" gives 0.6.
    if (state == "FadeOut") return maxAlpha * p;
    if (state == "Covered") return maxAlpha;
    if (state == "FadeIn") return maxAlpha * (1 - p);
    return 0;
}

void FadeVisual::Configure(const engine::Json& j) {
    engine::Read(j, "maxAlpha", maxAlpha);
    maxAlpha = std::clamp(maxAlpha, 0.0f, 1.0f);
}

void FadeVisual::LateUpdate() {
    engine::Animator* animator = gameObject().GetComponent<engine::Animator>();
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    // Without both components the image keeps its last colour.
    if (!animator || !image) return;
    image->color.a = AlphaFor(animator->GetCurrentStateName(), animator->normalizedTime(), maxAlpha);
}
