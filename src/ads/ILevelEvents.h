#pragma once

#include <string>

namespace TovaniInteractive::Coinweave {

/// A level started, was won or was lost; the level is given as decimal text.
class ILevelEvents {
public:
    virtual ~ILevelEvents() = default;
    virtual void LevelStartEvent(const std::string& LevelIndex) = 0;
    virtual void LevelWinEvent(const std::string& LevelIndex) = 0;
    virtual void LevelFailedEvent(const std::string& LevelIndex) = 0;
};

}  // namespace TovaniInteractive::Coinweave
