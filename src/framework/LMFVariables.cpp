#include "framework/LMFVariables.h"

#include "platform/json/JsonFields.h"

namespace {

bool TakeSwitch(const engine::Json& j, const char* key, bool& out, std::string& why) {
    if (!j.contains(key)) return true;
    if (engine::Read(j, key, out)) return true;
    why = std::string("\"") + key + "\" is not a boolean";
    return false;
}

bool TakeCampaign(const engine::Json& j, const char* key, CampaignType& out, std::string& why) {
    if (!j.contains(key)) return true;
    int value = -1;
    if (!engine::Read(j, key, value) || value < 0 || value > static_cast<int>(CampaignType::UniversalCampaign)) {
        why = std::string("\"") + key + "\" is not a campaign number from 0 to 3";
        return false;
    }
    out = static_cast<CampaignType>(value);
    return true;
}

}  // namespace

std::optional<LMFVariables> LMFVariables::FromAnswer(const std::string& answer, std::string& why) {
    const engine::Json j = engine::Json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    LMFVariables v;
    if (TakeSwitch(j, "TestAds", v.TestAds, why) && TakeSwitch(j, "ShowAds", v.ShowAds, why) &&
        TakeSwitch(j, "ShowCrossPromo", v.ShowCrossPromo, why) && TakeSwitch(j, "EnableLog", v.EnableLog, why) &&
        TakeCampaign(j, "CampaignType", v.Campaign, why) &&
        TakeCampaign(j, "CampaignOverride", v.CampaignOverride, why))
        return v;
    return std::nullopt;
}
