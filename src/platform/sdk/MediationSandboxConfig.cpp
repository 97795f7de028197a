/*
 * Builds the sandbox configuration by laying JSON values over the defaults. Load fetches the
 * resource and hands it to FromJson, which reads the three formats through ReadFormat and the
 * top-level members itself. Members are checked one by one, so a bad value is logged and the
 * others still apply.
 */
#include "platform/sdk/MediationSandboxConfig.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine::sdk {
namespace {

constexpr const char* kResource = "sandbox/mediation";

void Skipped(const std::string& key, const Json& value) {
    Log::Warning("Mediation sandbox: ignoring \"" + key + "\": " + value.dump());
}

/// Present and in [min, max] replaces; present otherwise is logged; absent keeps.
void Ranged(const Json& j, const std::string& where, const char* key, float min, float max, float& out) {
    // The reading goes into `value` first, so a rejected one never reaches `out`. A fill of 1.5
    // under "banner" fails the range 0..1: the log names "banner.fill" and the old fill stays.
    if (!j.contains(key)) return;
    float value = out;
    if (Read(j, key, value) && value >= min && value <= max) out = value;
    else Skipped(where + key, j[key]);
}

void ReadFormat(const Json& j, const char* key, MediationSandboxConfig::Format& out, MediationSandboxConfig& all) {
    if (!j.contains(key)) return;
    const Json& f = j[key];
    if (!f.is_object()) return Skipped(key, f);
    const std::string where = std::string(key) + ".";
    Ranged(f, where, "fill", 0, 1, out.fill);
    Ranged(f, where, "latencySeconds", 0, 600, out.latencySeconds);
    if (f.contains("error") && !Read(f, "error", out.error)) Skipped(where + "error", f["error"]);
    // The two rewarded timings live outside Format, so the address of `out` tells which format is
    // being read; `out` must therefore be a member of `all`, not a copy.
    if (&out == &all.rewardedVideo) {
        Ranged(f, where, "durationSeconds", 0, 600, all.rewardedDurationSeconds);
        Ranged(f, where, "retrySeconds", 0, 600, all.rewardedRetrySeconds);
    }
}

}  // namespace

MediationSandboxConfig MediationSandboxConfig::FromJson(const Json& j) {
    MediationSandboxConfig c;
    if (!j.is_object()) {
        Log::Warning("Mediation sandbox: the configuration is not a JSON object; using the defaults");
        return c;
    }
    ReadFormat(j, "banner", c.banner, c);
    ReadFormat(j, "interstitial", c.interstitial, c);
    ReadFormat(j, "rewardedVideo", c.rewardedVideo, c);
    if (j.contains("initFails") && !Read(j, "initFails", c.initFails)) Skipped("initFails", j["initFails"]);
    Ranged(j, "", "autoCloseSeconds", -1, 600, c.autoCloseSeconds);
    return c;
}

MediationSandboxConfig MediationSandboxConfig::Load() {
    const auto j = Resources::LoadJson(kResource);
    return j ? FromJson(*j) : MediationSandboxConfig{};
}

void MediationSandboxConfig::Override(std::optional<float> fill, std::optional<float> latencySeconds) {
    // Pointers let the loop write to the members themselves and not to copies.
    for (Format* f : {&banner, &interstitial, &rewardedVideo}) {
        if (fill) f->fill = *fill;
        if (latencySeconds) f->latencySeconds = *latencySeconds;
    }
}

}  // namespace engine::sdk
