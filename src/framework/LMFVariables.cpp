#include "framework/LMFVariables.h"

#include "platform/json/JsonFields.h"

namespace {

bool TakeSwitch(const engine::Json& j, const char* key, bool& out, std::string& why) {
    if (!j.contains(key)) return true;
    if (engine::Read(j, key, out)) return true;
    why = std::string("\"") + key + "\" is not a boolean";
    return false;
}

/// Campaign numbers are only kept, never acted on, so any whole number is kept as it came
/// (7 included); a member that is not a whole number is set aside as if absent and named in
/// `setAside`. Neither ever refuses the record.
void TakeCampaign(const engine::Json& j, const char* key, CampaignType& out, std::string& setAside) {
    if (!j.contains(key)) return;
    int value = 0;
    if (engine::Read(j, key, value)) {
        out = static_cast<CampaignType>(value);
        return;
    }
    if (!setAside.empty()) setAside += ", ";
    setAside += std::string("\"") + key + "\" is not a whole number";
}

}  // namespace

std::optional<LMFVariables> LMFVariables::FromAnswer(const std::string& answer, std::string& why,
                                                     std::string& setAside) {
    const engine::Json j = engine::Json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    LMFVariables v;
    if (!TakeSwitch(j, "TestAds", v.TestAds, why) || !TakeSwitch(j, "ShowAds", v.ShowAds, why) ||
        !TakeSwitch(j, "ShowCrossPromo", v.ShowCrossPromo, why) || !TakeSwitch(j, "EnableLog", v.EnableLog, why))
        return std::nullopt;
    TakeCampaign(j, "CampaignType", v.Campaign, setAside);
    TakeCampaign(j, "CampaignOverride", v.CampaignOverride, setAside);
    return v;
}
