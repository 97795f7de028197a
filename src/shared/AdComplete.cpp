/*
 * Converts one creative-sync record to and from JSON. Both directions spell the member names
 * alike, so a record written by ToJson reads back through FromJson; a name changed on one side
 * must change on the other.
 */
#include "shared/AdComplete.h"

namespace TovaniInteractive::Shared {

AdComplete::AdComplete(std::string platform, std::string syncType, bool isSynced)
    : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

AdComplete AdComplete::FromJson(const engine::Json& j) {
    AdComplete r;
    if (!j.is_object()) return r;
    engine::Read(j, "Platform", r.Platform);
    engine::Read(j, "SyncType", r.SyncType);
    engine::Read(j, "IsSynced", r.IsSynced);
    engine::Read(j, "SyncCounter", r.SyncCounter);
    // FileName is read by hand because its elements are checked one by one: ["a.png", 3, "b.png"]
    // gives "a.png" and "b.png", in that order.
    if (auto it = j.find("FileName"); it != j.end() && it->is_array()) {
        r.FileName.clear();
        for (const auto& name : *it)
            if (name.is_string()) r.FileName.push_back(name.get<std::string>());
    }
    return r;
}

engine::OrderedJson AdComplete::ToJson() const {
    engine::OrderedJson j;
    j["Platform"] = Platform;
    j["SyncType"] = SyncType;
    j["IsSynced"] = IsSynced;
    j["SyncCounter"] = SyncCounter;
    j["FileName"] = FileName;
    return j;
}

}  // namespace TovaniInteractive::Shared
