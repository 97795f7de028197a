/*
 * Converts the project's sync record to and from JSON, handing the entries of its two lists to
 * ProjectComplete and AdComplete. The optional AdCompleted keeps "absent" apart from "empty", and
 * both survive a round trip.
 */
#include "shared/ProjectMeta.h"

namespace TovaniInteractive::Shared {

ProjectMeta::ProjectMeta(int projectId, std::string projectVersion)
    : ProjectId(projectId), ProjectVersion(std::move(projectVersion)) {}

// AdCompleted is present after this constructor even when the given vector is empty, so ToJson
// then writes "AdCompleted": [].
ProjectMeta::ProjectMeta(int projectId, std::string projectVersion, std::vector<ProjectComplete> checkList,
                         std::vector<AdComplete> adCompleted)
    : ProjectId(projectId),
      ProjectVersion(std::move(projectVersion)),
      CheckList(std::move(checkList)),
      AdCompleted(std::move(adCompleted)) {}

ProjectMeta ProjectMeta::FromJson(const engine::Json& j) {
    ProjectMeta r;
    if (!j.is_object()) return r;
    engine::Read(j, "ProjectId", r.ProjectId);
    engine::Read(j, "ProjectVersion", r.ProjectVersion);
    // Entries that aren't objects are dropped here; passed on, they would come back from
    // ProjectComplete::FromJson as blank records.
    if (auto it = j.find("CheckList"); it != j.end() && it->is_array()) {
        for (const auto& entry : *it)
            if (entry.is_object()) r.CheckList.push_back(ProjectComplete::FromJson(entry));
    }
    if (auto it = j.find("AdCompleted"); it != j.end() && it->is_array()) {
        // Made present before the loop, so an empty array in the file doesn't turn into an absent
        // list.
        r.AdCompleted.emplace();
        for (const auto& entry : *it)
            if (entry.is_object()) r.AdCompleted->push_back(AdComplete::FromJson(entry));
    }
    return r;
}

engine::OrderedJson ProjectMeta::ToJson() const {
    engine::OrderedJson j;
    j["ProjectId"] = ProjectId;
    j["ProjectVersion"] = ProjectVersion;
    // Set to an array explicitly, since without it an empty CheckList would be written as null.
    j["CheckList"] = engine::OrderedJson::array();
    for (const auto& entry : CheckList) j["CheckList"].push_back(entry.ToJson());
    if (AdCompleted) {
        j["AdCompleted"] = engine::OrderedJson::array();
        for (const auto& entry : *AdCompleted) j["AdCompleted"].push_back(entry.ToJson());
    }
    return j;
}

}  // namespace TovaniInteractive::Shared
