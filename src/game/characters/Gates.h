#pragma once

class GridManager;

/// Opening the arena's gates for the runners, as the runner who unlocks the last tile or starts
/// to escape does it.
class Gates {
public:
    /// When OpenGate is false: sets it (the arena manager then sinks the poles) and disables
    /// the navigation obstacle of every gate piece, so the gates become passable for agents.
    /// Does nothing while the gates are already opening.
    static void Open(GridManager& grid);
};
