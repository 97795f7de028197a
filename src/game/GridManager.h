#pragma once

#include "platform/core/Component.h"

/// The arena manager of one match. (Being written: layout, setup, spawning and gates.)
class GridManager : public engine::Component {
public:
    GridManager() = default;
};
