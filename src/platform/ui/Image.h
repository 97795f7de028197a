#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace engine {

/// A picture or a flat panel. A Filled image shows only `fillAmount` of itself (progress bars,
/// countdown rings); the other types show all of it.
class Image : public Widget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Resource name of the picture; empty draws a flat panel of `color`.
    std::string sprite;
    /// Tint of the picture, or the panel's colour.
    Color color{1, 1, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; a NaN reads as 0.
    void SetFillAmount(float amount);

    /// Template keys: Widget's, plus "sprite", "color", "imageType" (Simple, Sliced, Tiled,
    /// Filled; a template's "type" is the component's type name, so only a prototype made
    /// directly may give the image's type as "type"), "fillMethod" (Horizontal, Vertical,
    /// Radial360), "fillAmount".
    void Configure(const Json& j);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
