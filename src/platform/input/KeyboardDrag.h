#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"

namespace engine {

/// Arrow keys, WASD or the gamepad's left stick as a drag on the screen: while any key is held
/// or the stick is tilted, a virtual finger is down at the middle of the screen and moved
/// `reach` × the screen's height towards the keys' direction (Up towards the top of the screen;
/// two keys make a diagonal), or towards the stick's tilt and that much shorter for a partial
/// tilt, so whatever reads the pointer steers as under a real drag of that length. Keys win over
/// the stick when both are used. The finger presses no widget (Input::kSteering).
/// Releasing every key lifts it. A mouse or touch drag already under way keeps the pointer; keys
/// pressed meanwhile are ignored until it is released.
///
/// Template keys: "reach" (fraction of the screen height, [Limit: > 0], default 0.15: past the
/// player's full-speed drag, so keys run at top speed).
class KeyboardDrag : public Component {
public:
    float reach = 0.15f;

    void Configure(const Json& j);
    /// Where the keys held now point, on the screen (x right, y up); length 1 or 0.
    Vector2 KeyDirection();
    /// The keys' direction, or the stick's when no key is held (length 0..1).
    Vector2 SteerDirection();

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool dragging_ = false;
};

}  // namespace engine
