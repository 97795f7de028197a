#pragma once

#include "platform/core/Component.h"

/// A computer runner. The spawner places it and tunes its agent; its decisions (unlocking,
/// fleeing, escaping) arrive with the runner AI.
class AIComponent : public engine::Component {};
