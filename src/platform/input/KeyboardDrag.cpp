#include "platform/input/KeyboardDrag.h"

#include "platform/core/World.h"
#include "platform/input/GamepadStick.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

namespace engine {

void KeyboardDrag::Configure(const Json& j) {
    float r = reach;
    if (Read(j, "reach", r) && r > 0) reach = r;
}

Vector2 KeyboardDrag::KeyDirection() {
    Keyboard& keys = world().Service<Keyboard>();
    auto held = [&](Key a, Key b) { return keys.GetKey(a) || keys.GetKey(b) ? 1.0f : 0.0f; };
    const Vector2 d{held(Key::Right, Key::D) - held(Key::Left, Key::A),
                    held(Key::Up, Key::W) - held(Key::Down, Key::S)};
    const float length = d.Magnitude();
    return length > 0 ? d * (1.0f / length) : Vector2{};
}

Vector2 KeyboardDrag::SteerDirection() {
    const Vector2 keys = KeyDirection();
    if (keys.Magnitude() > 0) return keys;
    const GamepadStick* stick = world().FindService<GamepadStick>();
    return stick ? stick->direction() : Vector2{};
}

void KeyboardDrag::Update() {
    // Fed now, the finger shows in the next frame, as a window event would.
    Input& input = world().Service<Input>();
    const Screen& screen = world().Service<Screen>();
    const Vector2 centre{screen.width() * 0.5f, screen.height() * 0.5f};
    const Vector2 d = SteerDirection();
    if (d.Magnitude() == 0) {
        if (dragging_) input.PointerUp(centre, Input::kSteering);
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        if (input.GetPointer()) return;  // a real drag has the pointer
        // The press alone first: a move fed with it would land in the same frame, and the
        // drag would begin where it should end.
        input.PointerDown(centre, Input::kSteering);
        dragging_ = true;
        return;
    }
    input.PointerMove(centre + d * (reach * static_cast<float>(screen.height())), Input::kSteering);
}

void KeyboardDrag::OnDisable() {
    if (!dragging_) return;
    const Screen& screen = world().Service<Screen>();
    world().Service<Input>().PointerUp({screen.width() * 0.5f, screen.height() * 0.5f}, Input::kSteering);
    dragging_ = false;
}

}  // namespace engine
