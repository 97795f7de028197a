#include "platform/render/DrawableSize.h"

// Kept apart from the window's code: the X11 headers define macros (None, Bool, Status) that
// clash with ordinary names.
#include <GL/glx.h>

namespace engine::render {

std::optional<PixelSize> CurrentDrawableSize() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return std::nullopt;
    unsigned int width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine::render
