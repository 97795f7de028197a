#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// A spinning item that glides up (or down) to a set world height, then only spins.
class KeyBehavior : public engine::Component {
public:
    /// Glide speed factor (fraction of the remaining way per second). Template key "moveSpeed".
    float moveSpeed = 2;
    /// Spin in degrees per second. Template key "rotateSpeed".
    float rotateSpeed = 2;

    float FinalPos() const { return finalPos; }
    void SetFinalPos(float height) { finalPos = height; }
    bool isMoving() const { return moving; }

    void Configure(const engine::Json& j);

protected:
    void Update() override;

private:
    float finalPos = 0;
    bool moving = true;
};
