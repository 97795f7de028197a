/*
 * Thins out ad requests by counting them per placement. FromJson fills the authored intervals and
 * Pass keeps the counts.
 */
#include "framework/AdRhythm.h"

#include <string>

#include "platform/core/Log.h"

using namespace TovaniInteractive::Shared;

AdRhythm AdRhythm::FromJson(const engine::Json& j) {
    AdRhythm rhythm;
    if (!j.is_object()) {
        engine::Log::Warning("AdRhythm is not an object of placement names: " + j.dump());
        return rhythm;
    }
    for (const auto& [name, value] : j.items()) {
        const auto placement = Parse<PlacementNames>(name);
        // The integer test comes first because get would throw on a text; the range is checked
        // before narrowing to int.
        if (!placement || !value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1000) {
            engine::Log::Warning("AdRhythm: skipped " + name + ": " + value.dump() +
                                 " (a placement name and a whole number from 0 to 1000)");
            continue;
        }
        rhythm.Every[*placement] = value.get<int>();
    }
    return rhythm;
}

bool AdRhythm::Pass(PlacementNames placement) {
    const auto it = Every.find(placement);
    if (it == Every.end()) return true;
    // Holds the number of earlier requests: with 3, counts 0 and 3 pass while 1 and 2 rest. The
    // test for > 0 also keeps 0 out of the modulo.
    const int seen = requests_[placement]++;
    return it->second > 0 && seen % it->second == 0;
}
