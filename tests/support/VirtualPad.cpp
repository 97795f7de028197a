/*
 * Feeds made-up gamepad input through SDL into the engine. The constructor starts SDL's joystick
 * layer and Gamepads, attaches a virtual device and pumps once so that Gamepads opens it. After
 * that, input calls set the state of the virtual joystick and then pump, which turns the change
 * into events and hands them to Gamepads. Teardown runs the other way round: pad, leftover events,
 * Gamepads, joystick layer.
 */
#include "support/VirtualPad.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace testsupport {
namespace {

// Clamps first, so a value out of range cannot overflow the 16 bits: 0.5 gives 16383.5, rounded to
// 16384, and -3 gives -32767.
Sint16 AxisValue(float v) {
    return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

VirtualPad::VirtualPad(engine::World& world) : world_(world) {
    // Whether SDL has joysticks at all is asked apart from Gamepads, so a Gamepads that fails
    // to start fails the test instead of skipping it.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        unsupported_ = true;
        problem_ = std::string("SDL has no joysticks: ") + SDL_GetError();
        return;
    }
    joysticks_ = true;
    if (!pads_.Init()) {
        problem_ = std::string("Gamepads did not start: ") + SDL_GetError();
        return;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tilechase test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0) {
        unsupported_ = true;
        problem_ = std::string("SDL cannot attach a virtual joystick: ") + SDL_GetError();
        return;
    }
    if (!SDL_IsGameController(device_)) {
        // The virtual driver maps its buttons in SDL's own order; say so where it did not.
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_), guid, sizeof guid);
        const std::string mapping = std::string(guid) +
                                    ",Tilechase test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,"
                                    "leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,"
                                    "dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
                                    "lefttrigger:a4,righttrigger:a5";
        SDL_GameControllerAddMapping(mapping.c_str());
    }
    Pump();  // the arrival, which Gamepads opens
    // This lookup finds only controllers that are already open, so it has to follow the pump
    // above; null means Gamepads did not open the pad.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    if (!pad) {
        problem_ = "Gamepads did not open the pad it was told about";
        return;
    }
    // Borrowed from the controller that Gamepads opened, so it is not closed here. Null makes
    // Press, Release and Tilt do nothing.
    joystick_ = SDL_GameControllerGetJoystick(pad);
    connected_ = true;
}

VirtualPad::~VirtualPad() {
    // Comes before Shutdown, because its pump still hands the removal to Gamepads.
    Unplug();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing of this pad reaches the next test
    pads_.Shutdown();
    if (joysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::Press(SDL_GameControllerButton button) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    Pump();
}

void VirtualPad::Release(SDL_GameControllerButton button) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    Pump();
}

void VirtualPad::Tap(SDL_GameControllerButton button) {
    Press(button);
    Release(button);
}

void VirtualPad::Tilt(engine::Vector2 to) {
    if (!joystick_) return;
    // SDL's stick y points down.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(to.x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-to.y));
    Pump();
}

void VirtualPad::Unplug() {
    // Covers a pad that was never attached and a second call, such as the destructor's after a
    // test has unplugged the pad itself.
    if (device_ < 0) return;
    joystick_ = nullptr;
    connected_ = false;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    Pump();
}

int VirtualPad::Pump() {
    SDL_PumpEvents();
    int taken = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (pads_.Handle(e, world_)) ++taken;
    return taken;
}

}  // namespace testsupport
