/*
 * Converts one project-sync record to and from JSON under matching member names.
 */
#include "shared/ProjectComplete.h"

namespace TovaniInteractive::Shared {

ProjectComplete::ProjectComplete(std::string platform, std::string syncType, bool isSynced)
    : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

ProjectComplete ProjectComplete::FromJson(const engine::Json& j) {
    ProjectComplete r;
    // Input that is not an object, null included, gives the default record: empty names and
    // IsSynced false. A caller can't tell that from a stored default.
    if (!j.is_object()) return r;
    engine::Read(j, "Platform", r.Platform);
    engine::Read(j, "SyncType", r.SyncType);
    engine::Read(j, "IsSynced", r.IsSynced);
    return r;
}

engine::OrderedJson ProjectComplete::ToJson() const {
    engine::OrderedJson j;
    j["Platform"] = Platform;
    j["SyncType"] = SyncType;
    j["IsSynced"] = IsSynced;
    return j;
}

}  // namespace TovaniInteractive::Shared
