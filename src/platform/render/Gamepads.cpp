/*
 * Turns SDL controller events into calls on the world's Keyboard and GamepadStick services, so
 * game code needs no knowledge of pads. Init has to succeed before pads can be opened; Handle then
 * opens and closes them as device events arrive, and Shutdown, also run by the destructor, closes
 * what is left.
 */
#include "platform/render/Gamepads.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/GamepadStick.h"
#include "platform/input/Keyboard.h"

namespace engine::render {
namespace {

// Unmapped buttons give nullopt; Handle still reports their events as taken.
std::optional<Key> KeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_A: return Key::Return;
        case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return Key::Start;
        default: return std::nullopt;
    }
}

// SDL's range is -32768 to 32767, so full positive is exactly 1 and full negative a hair beyond
// -1. No dead zone is applied here.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

Gamepads::~Gamepads() { Shutdown(); }

bool Gamepads::Init() {
    // SDL counts subsystem starts, so started_ keeps one start matched by one quit.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Gamepads: no game controller support: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void Gamepads::Shutdown() {
    if (!started_) return;
    // Pads are closed while the subsystem still runs; their handles are not valid after it quits.
    for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
    open_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool Gamepads::Handle(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but in the other controller events it is an instance
            // id. SDL reports buttons and axes only for opened pads.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                open_.push_back(pad);
                Log::Info(std::string("Gamepads: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "pad") +
                          " connected");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (pad) {
                open_.erase(std::remove(open_.begin(), open_.end(), pad), open_.end());
                SDL_GameControllerClose(pad);
            }
            // Done even if the pad was not found: its held inputs must not outlast it. The reset
            // is not per pad, so it also affects input from other devices.
            world.Service<GamepadStick>().Set({});
            world.Service<Keyboard>().ReleaseAll();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = KeyOf(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) world.Service<Keyboard>().KeyDown(*k);
                else world.Service<Keyboard>().KeyUp(*k);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis but Set takes both, so both are read afresh. With several
            // pads, the last one moved decides.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
                // SDL's y axis points down; the stick's direction is y up, as the screen's.
                if (pad)
                    world.Service<GamepadStick>().Set(
                        {Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad, SDL_CONTROLLER_AXIS_LEFTY)});
            }
            return true;
        default: return false;
    }
}

}  // namespace engine::render
