#pragma once

/// Registers every component type of the game that templates may name. Safe to call again.
void RegisterGameComponents();
