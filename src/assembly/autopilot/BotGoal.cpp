/*
 * Maps each bot goal to a string literal, so the returned pointer never dangles or needs freeing.
 */
#include "assembly/autopilot/BotGoal.h"

const char* BotGoalName(BotGoal goal) {
    switch (goal) {
        case BotGoal::Waiting: return "waiting";
        case BotGoal::Tapping: return "tapping";
        case BotGoal::Unlocking: return "unlocking";
        case BotGoal::Hiding: return "hiding";
        case BotGoal::Evading: return "evading";
        case BotGoal::Staying: return "staying";
        case BotGoal::Escaping: return "escaping";
        case BotGoal::Chasing: return "chasing";
    }
    // Reached only by a value outside the enumerators, since each returns above.
    return "?";
}
