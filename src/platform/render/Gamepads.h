#pragma once

#include <SDL.h>

#include <vector>

namespace engine {
class World;
}

namespace engine::render {

/// Gamepads through SDL's game controller layer, fed to the game as the keyboard and the stick:
/// D-pad → arrow keys, A → Return, B → Escape, Start → Start, left stick → GamepadStick. Pads
/// plugged in while the game runs are opened as they arrive.
class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    /// Starts SDL's game controller layer; false (logged) when it cannot.
    bool Init();
    void Shutdown();
    /// Takes the event when it concerns a gamepad; returns whether it did.
    bool Handle(const SDL_Event& e, World& world);

private:
    bool started_ = false;
    std::vector<SDL_GameController*> open_;
};

}  // namespace engine::render
