#pragma once

#include <string>
#include <vector>

/// The packaged resources an arena cannot be laid out without: the scene's templates, the
/// piece templates the arena manager names, the four character folders and the physics layers.
/// (The settings objects are not among them: they fall back to their defaults when missing.)
class RequiredResources {
public:
    /// What is missing or unusable, one entry each (for example "Pieces/Tile (tileSize of
    /// Game/GridManager)" or "character folder AIRunners"); empty when everything is there.
    static std::vector<std::string> Missing();

    /// One line naming what is missing and where it was looked for; empty when nothing is.
    static std::string Report(const std::vector<std::string>& missing);
};
