/*
 * Reads the picture's name and colour from a template, leaving `texture` untouched.
 */
#include "platform/ui/RawImage.h"

namespace engine {

void RawImage::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "texture", textureName);
    Read(j, "color", color);
}

}  // namespace engine
