#include "framework/ScreenAdGate.h"

#include <gtest/gtest.h>

#include "framework/FrameworkHooks.h"
#include "framework/MenuFixture.h"
#include "platform/core/World.h"
#include "support/LogCapture.h"

namespace {

// A recorder a test puts in its world's gate, and the hooks a test's menu calls, stay with that
// world: the next world (the next test, the next run) starts with the ad layer's gate and an
// empty record.

TEST(ScreenAdGate, ARecorderPutInOneWorldHearsNothingFromTheNextWorldsScreens) {
    testsupport::LogCapture log;
    testsupport::AdCalls ads;
    {
        engine::World first;
        ScreenAdGate::For(first) = ads.Gate();
        ScreenAdGate::For(first).HideBanner();
    }
    engine::World next;
    ScreenAdGate::For(next).HideBanner();
    ScreenAdGate::For(next).HideCrosspromoVideo();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"HideBanner"});
}

TEST(FrameworkHooks, AFreshWorldRecordsOnlyItsOwnCalls) {
    testsupport::LogCapture log;
    {
        engine::World first;
        first.Service<FrameworkHooks>().RestorePurchases();
    }
    engine::World next;
    FrameworkHooks& hooks = next.Service<FrameworkHooks>();
    EXPECT_TRUE(hooks.Calls().empty());
    hooks.ShowLeaderBoard();
    EXPECT_EQ(hooks.Calls(), std::vector<std::string>{"ShowLeaderBoard"});
}

}  // namespace
