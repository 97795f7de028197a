#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"

namespace engine {

enum class Key;

/// Hears every pointer and key change the input services accept, in the order they were fed:
/// the seam of a replay recorder. Changes the services ignore (a second finger, a press of a
/// held key) never reach it, so feeding back what it heard gives the same input.
/// Installed with Input::SetTap and Keyboard::SetTap; owned by the caller.
class InputTap {
public:
    enum class Pointer { Down, Move, Up };
    virtual ~InputTap() = default;
    virtual void PointerFed(Pointer change, Vector2 position, std::int64_t pointerId) = 0;
    virtual void KeyFed(Key key, bool down) = 0;
};

}  // namespace engine
