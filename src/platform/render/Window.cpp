/*
 * Owns the desktop window and its OpenGL context, and carries each frame's input and output
 * between SDL and the world. Open builds a State and puts it in s_, which is null while the window
 * is closed; the public methods test it first, and the private helpers rely on it being there.
 * PollEvents turns SDL events into calls on the world's Input, Keyboard and Screen. Draw and
 * SaveScreenshot use the sizes that RefreshSize stored last, so whatever changes the window's size
 * ends with RefreshSize. Fullscreen is requested in SetFullscreen and confirmed some frames later
 * by CheckFullscreen, which PollEvents calls.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/AppFocus.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/render/Gamepads.h"
#include "platform/render/DrawableSize.h"
#include "platform/render/Gl.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UiCanvas.h"

namespace engine::render {

// Exists exactly while the window is open. The two SDL handles are raw pointers that this struct
// does not free: Close copies them out and destroys them after the State itself is gone.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SceneRenderer scene;
    UiRenderer ui;
    AppFocus focus;
    Gamepads pads;
    /// The size everything is laid out and drawn at this frame (RefreshSize): points for the
    /// UI, Input and Screen, pixels for GL.
    int pointWidth = 0, pointHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
    /// Fullscreen by hand: a borderless window over the display, where no window manager made
    /// SDL's fullscreen real (CheckFullscreen). `windowed` is the window to go back to.
    bool covering = false;
    SDL_Rect windowed{};
    /// Frames left before CheckFullscreen looks whether the fullscreen request was carried out.
    int fullscreenCheckIn = 0;
};

namespace {

/// Frames a window manager gets to carry a fullscreen request out (about a quarter second).
constexpr int kFullscreenGraceFrames = 15;

// Keycodes follow the keyboard layout, not the physical position, so Key::W is the key that types
// w. Several SDL keys may share one Key, as Return and the keypad's Enter do; keys without a
// mapping give nullopt and never reach Keyboard.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return std::nullopt;
    }
}

// PollEvents asks this before KeyOf, so the Enter press of Alt+Enter switches fullscreen and is
// not also passed to the game as Key::Return.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 ||
           ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

// Constructor and destructor are defined here because State is complete only in this file, and
// unique_ptr needs the complete type to delete it.
Window::Window() = default;
Window::~Window() { Close(); }

bool Window::isOpen() const { return s_ != nullptr; }

// An open window makes this return true at once, ignoring the new title and size. Each failure
// after the video subsystem has started also quits it again, so a later Open starts afresh.
bool Window::Open(const std::string& title, int width, int height) {
    if (s_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: no display: ") + SDL_GetError());
        return false;
    }
    // SDL falls back to an invisible off-screen driver when there is no display; a game window
    // nobody can see or close is no window. Asking for it by SDL_VIDEODRIVER is allowed (checks).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::Error("Window: no display (only SDL's " + driver + " video driver is available)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Log::Info("Window: SDL video driver " + driver);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Held locally until the context exists, so the early return below leaves s_ null and isOpen()
    // false.
    auto s = std::make_unique<State>();
    s->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (s->window) s->context = SDL_GL_CreateContext(s->window);
    // One test covers both failures: without a window the context was never attempted and is still
    // null. The log line comes first because the clean-up calls could replace SDL's error text.
    if (!s->context) {
        Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        if (s->window) SDL_DestroyWindow(s->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(s->window, s->context);
    // Asks for buffer swaps in step with the display's refresh. The result is not checked, so a
    // driver that refuses only loses the pacing.
    SDL_GL_SetSwapInterval(1);
    // When the scene fails, && skips ui.Init, yet Close still calls ui.Shutdown. Shutdown
    // therefore has to cope with a UI that was never initialised.
    const bool ok = s->scene.Init() && s->ui.Init(s->window, s->context);
    s->pads.Init();  // the game plays on without gamepads
    // The State moves into s_ before `ok` is tested because Close works on s_; this way a failed
    // Init is torn down in the same order as a normal close.
    s_ = std::move(s);
    if (!ok) Close();
    else RefreshSize();
    return ok;
}

// Undoes Open in reverse. A second call returns at once, so the destructor may follow an explicit
// Close.
void Window::Close() {
    if (!s_) return;
    s_->ui.Shutdown();
    s_->pads.Shutdown();
    // The GL objects of the renderers go while the context still exists.
    SDL_Window* window = s_->window;
    // Both handles are copied out because the reset below destroys the State that holds them, and
    // they are still needed after it.
    SDL_GLContext context = s_->context;
    s_.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const { return s_ ? s_->pointWidth : 0; }
int Window::height() const { return s_ ? s_->pointHeight : 0; }

// Pointer positions of one batch are all converted with the canvas measured at its start. A resize
// among the events shows in the Screen size set after the loop, and in the pointer positions of
// the next call.
bool Window::PollEvents(World& world) {
    if (!s_) return false;
    Input& input = world.Service<Input>();
    Keyboard& keyboard = world.Service<Keyboard>();
    RefreshSize();
    // Pointer positions go in as canvas units, the UI's scaled coordinates (UiCanvas).
    const UiCanvas canvas = UiCanvas::ForWindow(width(), height());
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    auto mouse = [&canvas](int x, int y) { return canvas.FromWindow(static_cast<float>(x), static_cast<float>(y)); };
    // SDL gives finger positions as fractions of the window, unlike the mouse's points. In a
    // window 1280 points wide, x = 0.5 becomes 640 before FromWindow converts it to canvas units.
    auto finger = [&canvas, w, h](float x, float y) { return canvas.FromWindow(x * w, y * h); };
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees every event, even those the gamepads then claim; an event claimed by `pads`
        // skips the switch below.
        s_->ui.ProcessEvent(e);
        if (s_->pads.Handle(e, world)) continue;
        switch (e.type) {
            // Quitting does not leave the loop: the remaining events are still handled and the
            // sizes still refreshed before false is returned.
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL marks mouse events it makes up from touches with this id. Skipping them,
                // here and in the two cases below, keeps a touch from counting as a mouse press as
                // well as a finger.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerDown(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerUp(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(mouse(e.motion.x, e.motion.y));
                break;
            // The finger's id goes along as the pointer id, so several fingers can be told apart;
            // the mouse calls leave that argument at its default.
            case SDL_FINGERDOWN: input.PointerDown(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId); break;
            case SDL_FINGERMOTION: input.PointerMove(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId); break;
            case SDL_FINGERUP: input.PointerUp(finger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId); break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, otherwise holding F11 would keep switching fullscreen
                // back and forth.
                if (e.key.repeat) break;
                if (IsFullscreenToggle(e.key)) ToggleFullscreen();
                else if (auto k = KeyOf(e.key.keysym.sym)) keyboard.KeyDown(*k);
                break;
            case SDL_KEYUP:
                if (auto k = KeyOf(e.key.keysym.sym)) keyboard.KeyUp(*k);
                break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event, world); break;
            default: break;
        }
    }
    RefreshSize();  // after any resize in the events
    // Called once per PollEvents, which is what makes its countdown a count of frames. It needs
    // the sizes refreshed just above.
    CheckFullscreen();
    // Measured again because the events or CheckFullscreen may have changed the window since
    // `canvas` was made.
    const UiCanvas now = UiCanvas::ForWindow(width(), height());
    world.Service<Screen>().SetSize(static_cast<int>(std::lround(now.size.x)),
                                    static_cast<int>(std::lround(now.size.y)));
    return running;
}

// Runs only from PollEvents, which has already checked s_. The world hears about pausing only when
// a focus setter reports a change, so repeated window events do not repeat the call.
void Window::HandleWindowEvent(unsigned char event, World& world) {
    bool changed = false;
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED: changed = s_->focus.SetMinimized(true); break;
        case SDL_WINDOWEVENT_RESTORED: changed = s_->focus.SetMinimized(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: changed = s_->focus.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            changed = s_->focus.SetFocused(false);
            world.Service<Keyboard>().ReleaseAll();  // their releases go to another window
            break;
        default: break;
    }
    if (changed) world.SetApplicationPaused(s_->focus.paused());
}

// SDL's flag tells what was asked for, not what the window manager did, so this is true from the
// request on. While the window covers the display by hand, SDL's flag is off and `covering`
// answers instead.
bool Window::fullscreen() const {
    return s_ && (s_->covering || (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void Window::ToggleFullscreen() {
    if (s_) SetFullscreen(!fullscreen());
}

// Does nothing when the wanted state already holds, which keeps `windowed` from being overwritten
// with the size of a fullscreen window.
void Window::SetFullscreen(bool on) {
    if (!s_ || on == fullscreen()) return;
    if (on) {
        // The place and size are saved before the switch, while they are still those of the
        // ordinary window; LeaveCovering needs them later.
        SDL_GetWindowPosition(s_->window, &s_->windowed.x, &s_->windowed.y);
        SDL_GetWindowSize(s_->window, &s_->windowed.w, &s_->windowed.h);
        s_->fullscreenCheckIn = kFullscreenGraceFrames;
    } else if (s_->covering) {
        // SDL's own fullscreen was already switched off when the covering began, so there is
        // nothing left to ask of SDL.
        LeaveCovering();
        return;
    }
    if (SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
    RefreshSize();
}

// Acts once per request. SetFullscreen sets the counter to 15; fourteen calls count it down and
// return, and the fifteenth reaches 0 and goes on. After that the counter stays at 0 and the first
// test returns.
void Window::CheckFullscreen() {
    if (s_->fullscreenCheckIn <= 0 || --s_->fullscreenCheckIn > 0) return;
    // The flag is off when the request failed or when fullscreen was left again during the wait;
    // then there is nothing to cover.
    if ((SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return;
    SDL_Rect display{};
    // A negative index means SDL could not tell the display, and max turns it into display 0.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(s_->window), 0), &display) != 0) return;
    if (s_->pointWidth >= display.w && s_->pointHeight >= display.h) return;  // the manager did it
    // Nobody carried the request out: the window kept its size. Cover the display by hand.
    Log::Info("Window: no window manager made the window fullscreen; covering the display instead");
    // SDL's fullscreen state is ended first, so that the border, position and size below apply to
    // an ordinary window.
    SDL_SetWindowFullscreen(s_->window, 0);
    SDL_SetWindowBordered(s_->window, SDL_FALSE);
    SDL_SetWindowPosition(s_->window, display.x, display.y);
    SDL_SetWindowSize(s_->window, display.w, display.h);
    // From here fullscreen() depends on this flag, as SDL's own was cleared above.
    s_->covering = true;
    RefreshSize();
}

// Needs `windowed` filled in. That holds because `covering` is set only after a request through
// SetFullscreen, which saved it.
void Window::LeaveCovering() {
    s_->covering = false;
    SDL_SetWindowBordered(s_->window, SDL_TRUE);
    SDL_SetWindowSize(s_->window, s_->windowed.w, s_->windowed.h);
    SDL_SetWindowPosition(s_->window, s_->windowed.x, s_->windowed.y);
    RefreshSize();
}

// Takes the point and pixel sizes together so the two always belong to the same moment. Needs an
// open window.
void Window::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(s_->window, &w, &h);
    SDL_GL_GetDrawableSize(s_->window, &pw, &ph);
    // SDL's sizes are what SDL believes; the drawable's is what GL has (DrawableSize.h). The
    // points follow the pixels at SDL's ratio of the two (1 but on high-density screens).
    if (const auto real = CurrentDrawableSize(); real && (real->width != pw || real->height != ph)) {
        if (pw > 0 && ph > 0) {
            // With SDL reporting 800x600 points and 1600x1200 pixels but a real drawable of
            // 1920x1080, the points become 1920 * 800 / 1600 = 960 by 1080 * 600 / 1200 = 540.
            w = static_cast<int>(std::lround(static_cast<double>(real->width) * w / pw));
            h = static_cast<int>(std::lround(static_cast<double>(real->height) * h / ph));
        } else {
            // Without a pixel size from SDL there is no ratio to divide by, so one point is taken
            // as one pixel.
            w = real->width;
            h = real->height;
        }
        pw = real->width;
        ph = real->height;
    }
    // No stored size falls below 1, so an open window never hands a zero or negative size to the
    // canvas, the renderers or the screenshot buffer.
    s_->pointWidth = std::max(w, 1);
    s_->pointHeight = std::max(h, 1);
    s_->pixelWidth = std::max(pw, 1);
    s_->pixelHeight = std::max(ph, 1);
}

// Leaves either kind of fullscreen first. After covering, LeaveCovering puts the old position and
// size back, and the new size then replaces the old one.
void Window::Resize(int width, int height) {
    if (!s_) return;
    if (s_->covering) LeaveCovering();
    if (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(s_->window, 0);
    // Ends a wait still running from an earlier fullscreen request.
    s_->fullscreenCheckIn = 0;
    SDL_SetWindowSize(s_->window, width, height);
    RefreshSize();
}

// The scene goes first because the UI is drawn over it. The scene needs pixels only; the UI is
// laid out in points and drawn in pixels, so it gets both.
void Window::Draw(World& world) {
    if (!s_) return;
    s_->scene.Draw(world, s_->pixelWidth, s_->pixelHeight);
    s_->ui.Draw(world, width(), height(), s_->pixelWidth, s_->pixelHeight);
}

void Window::Present() {
    if (s_) SDL_GL_SwapWindow(s_->window);
}

// Reads the back buffer, whose contents are undefined once Present has swapped it, and uses the
// pixel size stored by the last RefreshSize.
bool Window::SaveScreenshot(const std::filesystem::path& path) const {
    if (!s_) return false;
    const int w = s_->pixelWidth, h = s_->pixelHeight;
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    // Rows are packed without padding, as the stride of w * 4 bytes below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; PNG rows top-down. Every pixel is made opaque.
    std::vector<unsigned char> flipped(rgba.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride, flipped.data() + y * stride);
    // Index 3 is the first pixel's alpha and each pixel has four bytes. Alpha left in the buffer
    // by drawing would otherwise make parts of the PNG see-through.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(stride)) == 0) {
        Log::Error("Window: cannot write the screenshot " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine::render
