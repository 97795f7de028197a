#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "sprite", sprite);
    Read(j, "color", color);
    std::string s;
    // In a template "type" names the component, so the image's own type has a key of its own.
    if (Read(j, "imageType", s) || Read(j, "type", s)) {
        if (s == "Simple") type = Type::Simple;
        else if (s == "Sliced") type = Type::Sliced;
        else if (s == "Tiled") type = Type::Tiled;
        else if (s == "Filled") type = Type::Filled;
    }
    if (Read(j, "fillMethod", s)) {
        if (s == "Horizontal") fillMethod = FillMethod::Horizontal;
        else if (s == "Vertical") fillMethod = FillMethod::Vertical;
        else if (s == "Radial360") fillMethod = FillMethod::Radial360;
    }
    float f = fillAmount_;
    if (Read(j, "fillAmount", f)) SetFillAmount(f);
}

}  // namespace engine
