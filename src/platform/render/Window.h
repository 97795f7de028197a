#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace engine::render {

/// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the scene renderer and
/// the ImGui UI. One at a time per process (ImGui keeps one global context).
///
/// A frame is: PollEvents (input in), world.Frame, Draw, optionally SaveScreenshot, Present.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window; false (logged) when there is no display or no GL 3.3 context.
    bool Open(const std::string& title, int width, int height);
    void Close();
    bool isOpen() const;

    /// Handles the pending window events: pointer (left mouse, or the first finger) into the
    /// world's Input and the canvas size into its Screen (both in canvas units), keys into its Keyboard; losing the
    /// focus or minimising as application pause, and getting both back as resume; F11 or Alt+Enter toggles fullscreen.
    /// Returns false once the user asked to quit.
    bool PollEvents(World& world);
    /// Draws the world through its main camera, then its UI on top.
    void Draw(World& world);
    /// Shows what Draw drew.
    void Present();
    /// Writes the drawn frame as a PNG; call between Draw and Present. False (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& path) const;

    /// Between a window and fullscreen on the desktop's resolution. Fullscreen is asked of the
    /// window manager; when none carries it out within a few frames, the window covers the
    /// display by hand (borderless, at the display's place and size), and leaving it restores
    /// the window as it was.
    void ToggleFullscreen();
    bool fullscreen() const;
    /// Fullscreen on the desktop's resolution (`on`) or back to the window it was.
    void SetFullscreen(bool on);
    /// A window of `width` x `height` points (leaving fullscreen first).
    void Resize(int width, int height);

    /// Window size in points, as the display server has it (not only as SDL believes it: see
    /// DrawableSize.h), taken once per PollEvents and after a resize or fullscreen switch.
    /// Screen, Input and the UI work in canvas units (UiCanvas): 720 high, scaled to the
    /// window's height.
    int width() const;
    int height() const;

private:
    void HandleWindowEvent(unsigned char event, World& world);
    void RefreshSize();
    void CheckFullscreen();
    void LeaveCovering();

    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::render
