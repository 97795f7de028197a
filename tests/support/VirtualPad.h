#pragma once

#include <SDL.h>

#include <string>

#include "platform/math/Vector2.h"
#include "platform/render/Gamepads.h"

namespace engine {
class World;
}

namespace testsupport {

/// A gamepad plugged in while the game runs, made by SDL's virtual joystick driver (no device
/// and no display needed), and the window's Gamepads reading it: every SDL event the pad makes
/// goes through Gamepads::Handle into `world`, as the window's event loop hands it over.
class VirtualPad {
public:
    explicit VirtualPad(engine::World& world);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// Whether the pad is attached and Gamepads opened it; else `problem()` says why.
    bool connected() const { return connected_; }
    const std::string& problem() const { return problem_; }
    /// Whether SDL cannot make a virtual joystick here at all (no joystick layer, no virtual driver).
    bool unsupported() const { return unsupported_; }

    void Press(SDL_GameControllerButton button);
    void Release(SDL_GameControllerButton button);
    /// Press and release, each its own SDL update, as a quick tap of the thumb.
    void Tap(SDL_GameControllerButton button);
    /// Tilts the left stick; `to` in screen directions (x right, y up), each axis -1..1.
    void Tilt(engine::Vector2 to);
    /// Pulls the pad out.
    void Unplug();
    /// Hands SDL's pending events to Gamepads; returns how many it took.
    int Pump();

private:
    engine::World& world_;
    engine::render::Gamepads pads_;
    SDL_Joystick* joystick_ = nullptr;
    int device_ = -1;
    bool joysticks_ = false;  // this pad holds SDL's joystick layer
    bool connected_ = false;
    bool unsupported_ = false;
    std::string problem_;
};

}  // namespace testsupport
