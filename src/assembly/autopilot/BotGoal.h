#pragma once

/// What the bot is doing, for logs and tests.
enum class BotGoal { Waiting, Tapping, Unlocking, Hiding, Evading, Staying, Escaping, Chasing };

const char* BotGoalName(BotGoal goal);
