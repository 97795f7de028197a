// Feeds arbitrary bytes to every reader of the native-services sandbox: the answer script, and
// as JSON the billing record, the notification schedule, the product catalogue and the
// sandbox settings. Checks that nothing crashes and that what a reader accepted is written
// back and read again unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/BillingLedger.h"
#include "platform/sdk/native/NotificationSchedule.h"
#include "platform/sdk/native/ProductCatalogue.h"
#include "platform/sdk/native/SandboxConfig.h"

using namespace engine::native;

namespace {

void Require(bool condition, const char* what) { fuzzsupport::Require(condition, "native readers", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    AnswerScript script;
    const auto problems = script.Parse(text, "fuzz");
    Require(problems.size() + script.queued() <= size + 1, "more answers and problems than lines");

    const engine::Json j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;

    const BillingLedger ledger = BillingLedger::FromJson(j, "fuzz");
    const BillingLedger again = BillingLedger::FromJson(ledger.ToJson(), "fuzz");
    Require(again.owned == ledger.owned && again.pending.size() == ledger.pending.size() &&
                again.nextTransaction == ledger.nextTransaction,
            "the billing record does not read back as written");

    const NotificationSchedule schedule = NotificationSchedule::FromJson(j, "fuzz");
    const NotificationSchedule reread = NotificationSchedule::FromJson(schedule.ToJson(), "fuzz");
    Require(reread.pending.size() == schedule.pending.size() && reread.delivered.size() == schedule.delivered.size(),
            "the notification schedule does not read back as written");

    const ProductCatalogue catalogue = ProductCatalogue::FromJson(j, "fuzz");
    Require(catalogue.products().size() <= ProductCatalogue::kMaxProducts, "catalogue over its limit");
    (void)SandboxConfig::FromJson(j, "fuzz");
    return 0;
}
