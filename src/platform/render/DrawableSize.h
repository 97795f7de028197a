#pragma once

#include <optional>

namespace engine::render {

/// The size in pixels of the drawable the current GL context draws into, as the display server
/// has it; none when it cannot be asked (no current context, not an X11 context).
///
/// SDL's window size is what SDL was last told, and SDL tells itself the desktop's size as soon
/// as fullscreen is asked for: when no window manager carries the request out (a bare X server,
/// a manager without fullscreen support) the window keeps its size, and a frame laid out for
/// SDL's size shows only its lower-left part. The server's answer is the size GL really has.
struct PixelSize {
    int width = 0, height = 0;
};
std::optional<PixelSize> CurrentDrawableSize();

}  // namespace engine::render
