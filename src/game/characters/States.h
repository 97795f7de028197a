#pragma once

/// Decision states of the computer characters.
enum class States : int { idle = 0, run = 1, escape = 2, goSafePoint = 3 };
