#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Widget.h"

namespace engine {

/// Shows a texture made at run time (a downloaded creative, a video frame). Without a texture
/// the window draws a flat panel of `color`.
class RawImage : public Widget {
public:
    /// The pixels shown; shared with whoever made them. Null shows the flat panel.
    std::shared_ptr<const Texture2D> texture;
    /// Resource name of a packaged picture, used when `texture` is null.
    std::string textureName;
    Color color{1, 1, 1, 1};

    /// Template keys: Widget's, plus "texture" (a resource name), "color".
    void Configure(const Json& j);
};

}  // namespace engine
