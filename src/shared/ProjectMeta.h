#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "shared/AdComplete.h"
#include "shared/ProjectComplete.h"

namespace TovaniInteractive::Shared {

/// The project's sync record ("ProjectMeta.asset"), written by the project's setup tooling and
/// only read by the game. JSON members are the field names.
struct ProjectMeta {
    int ProjectId = 0;
    std::string ProjectVersion;
    std::vector<ProjectComplete> CheckList;  ///< One entry per sync step and platform.
    /// Sync steps of the project's own creatives; absent for a record made from number and
    /// version only (and then left out of the JSON).
    std::optional<std::vector<AdComplete>> AdCompleted;

    ProjectMeta() = default;
    /// Empty CheckList, AdCompleted absent.
    ProjectMeta(int projectId, std::string projectVersion);
    ProjectMeta(int projectId, std::string projectVersion, std::vector<ProjectComplete> checkList,
                std::vector<AdComplete> adCompleted);

    /// A default record with the members of `j` that are present and of the right type.
    static ProjectMeta FromJson(const engine::Json& j);
    engine::OrderedJson ToJson() const;
};

}  // namespace TovaniInteractive::Shared
