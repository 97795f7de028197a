/*
 * Keeps a number within a range and reports its changes. The setters end in Set, which constrains
 * the value, compares it with the stored one and only then stores and notifies. Configure writes
 * the fields directly, so loading a template stays silent.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Slider::TouchRect(const Rect& r) {
    // For x 100, width 200 and height 40 the growth is 18, giving x 82 and width 236. The min and
    // abs calls also handle a negative width.
    const float grow = std::abs(r.height) * kKnobRadius;
    return {std::min(r.x, r.xMax()) - grow, r.y, std::abs(r.width) + 2 * grow, r.height};
}


float Slider::Constrain(float v) const {
    // std::clamp requires its low bound not to exceed its high one, so swapped limits are put in
    // order first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    // nearbyint rounds halves to even in the default rounding mode, as engines' Round does.
    return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
    // NaN compares unequal to everything, so it would get past the check for an unchanged value.
    if (std::isnan(v)) return;
    const float next = Constrain(v);
    if (next == value_) return;
    // Stored before notifying, so a listener that reads value() sees the new one.
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide zero by zero.
    if (min_ == max_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

void Slider::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "interactable", interactable);
    Read(j, "color", color);
    float v = 0;
    if (Read(j, "minValue", v) && !std::isnan(v)) min_ = v;
    if (Read(j, "maxValue", v) && !std::isnan(v)) max_ = v;
    Read(j, "wholeNumbers", wholeNumbers_);
    // Read after the range and rounding, so the value is held to the new limits and not the old
    // ones.
    float wanted = value_;
    Read(j, "value", wanted);
    value_ = Constrain(std::isnan(wanted) ? value_ : wanted);
}

}  // namespace engine
