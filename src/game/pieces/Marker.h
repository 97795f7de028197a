#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"

/// A spinning marker that bobs between `stoppingPosy` and its starting height, starting down.
class Marker : public engine::Component {
public:
    /// Bobbing speed, units per second. Template key "moveSpeed".
    float moveSpeed = 2;
    /// Spin, degrees per second. Template key "rotateSpeed".
    float rotateSpeed = 2;
    /// Lowest local height of the bob. Template key "stoppingPosy".
    float stoppingPosy = 1;

    bool movingDown() const { return moveDown; }
    void Configure(const engine::Json& j);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 startPos;
    bool moveDown = true;
};
