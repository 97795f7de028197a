#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

namespace engine {

/// A horizontal slider over [minValue, maxValue]. The value is always inside the range (the
/// range is taken in order when min exceeds max) and, with wholeNumbers, rounded to the nearest
/// integer (halves to even). Listeners hear the new value only when it actually changes.
class Slider : public Widget {
public:
    /// The knob is a disc of this fraction of the slider's height as radius, centred on the
    /// value's point of the track: at either end half of it lies beyond the slider's rect.
    static constexpr float kKnobRadius = 0.45f;
    /// Where a press takes the slider: its rect widened by the knob's radius on both sides, so
    /// the knob can be grabbed over its whole width at the minimum and at the maximum.
    static Rect TouchRect(const Rect& r);

    bool interactable = true;
    Color color{1, 1, 1, 1};

    float value() const { return value_; }
    /// Clamps (and rounds) `v`, stores it and notifies when it differs from the old value.
    /// A NaN is ignored.
    void SetValue(float v);
    /// As SetValue, without notifying (for loading stored values into the widget).
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or wholeNumbers re-clamps the value, notifying if it moved.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void AddListener(const void* id, UiEvent<float>::Listener fn) { onValueChanged.AddListener(id, std::move(fn)); }
    void RemoveListener(const void* id) { onValueChanged.RemoveListener(id); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    /// Template keys: Widget's, plus "minValue", "maxValue", "wholeNumbers", "value",
    /// "interactable", "color". Values from a template are applied without notifying.
    void Configure(const Json& j);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    UiEvent<float> onValueChanged;
};

}  // namespace engine
