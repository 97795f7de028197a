#pragma once

#include <string>

namespace TovaniInteractive::Coinweave {

/// A scene (optionally a level of it) has started.
class ISceneEvents {
public:
    virtual ~ISceneEvents() = default;
    virtual void SceneLoadEvent(const std::string& LevelName) = 0;
    virtual void SceneLoadEvent(const std::string& LevelName, int LevelIndex) = 0;
};

}  // namespace TovaniInteractive::Coinweave
