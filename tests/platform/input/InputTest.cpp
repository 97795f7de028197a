/*
 * Feeds pointer events to the Input service and checks what it answers after each frame. Events
 * queue up until a frame takes them in, so a test first feeds events, then runs frames, then
 * compares the down, held and up flags and the position. Down and up last for one frame, while
 * held and the position stay until another event changes them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Vector2;

struct Seen {
    bool down, held, up;
    Vector2 position;
    bool operator==(const Seen&) const = default;
};

// GoogleTest uses this to print both values when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << ", at " << s.position.x << ","
              << s.position.y << "}";
}

class InputTest : public testsupport::HeadlessWorld {
protected:
    engine::Input& input() { return world().Service<engine::Input>(); }
    /// Runs a frame and reports what a component would have seen in it.
    Seen Frame() {
        // The frame runs before the questions are asked, so the answers include the events fed
        // since the last one.
        Frames(1);
        return {input().GetPointerDown(), input().GetPointer(), input().GetPointerUp(), input().pointerPosition()};
    }
};

TEST_F(InputTest, PressDragReleaseAcrossFrames) {
    input().PointerDown({10, 20});
    EXPECT_EQ(Frame(), (Seen{true, true, false, {10, 20}}));
    input().PointerMove({15, 25});
    EXPECT_EQ(Frame(), (Seen{false, true, false, {15, 25}}));
    EXPECT_EQ(Frame(), (Seen{false, true, false, {15, 25}})) << "held with no new event";
    input().PointerUp({16, 26});
    EXPECT_EQ(Frame(), (Seen{false, false, true, {16, 26}}));
    EXPECT_EQ(Frame(), (Seen{false, false, false, {16, 26}}));
}

TEST_F(InputTest, TapWithinOneFrameShowsDownThenUp) {
    // Each press or release gets a frame of its own, so these three events need three frames.
    // Merging them would lose the tap or the second press, and each frame also shows the position
    // of its own event.
    input().PointerDown({1, 1});
    input().PointerUp({2, 2});
    input().PointerDown({3, 3});
    EXPECT_EQ(Frame(), (Seen{true, true, false, {1, 1}}));
    EXPECT_EQ(Frame(), (Seen{false, false, true, {2, 2}}));
    EXPECT_EQ(Frame(), (Seen{true, true, false, {3, 3}}));
}

TEST_F(InputTest, SameAnswerInFixedUpdateAndUpdate) {
    struct Probe : engine::Component {
        std::vector<bool> downs;
        void FixedUpdate() override { downs.push_back(world().Service<engine::Input>().GetPointerDown()); }
        void Update() override { downs.push_back(world().Service<engine::Input>().GetPointerDown()); }
    };
    auto& probe = world().CreateObject("probe").AddComponent<Probe>();
    world().Frame(0.05f);  // two physics steps
    // Drops the answers of the frame before the press, so the four expected ones all come from the
    // next frame's FixedUpdate steps and its Update.
    probe.downs.clear();
    input().PointerDown({0, 0});
    world().Frame(0.05f);
    EXPECT_EQ(probe.downs, (std::vector<bool>{true, true, true, true}));
}

TEST_F(InputTest, OnlyThePrimaryPointerCounts) {
    // Pointer 7 pressed first and stays the primary one until its own release. Neither the moves
    // nor the release of the others may change the position or end the press.
    input().PointerDown({5, 5}, 7);    // first finger
    input().PointerDown({50, 50}, 8);  // second finger: ignored
    input().PointerMove({60, 60}, 8);
    input().PointerMove({9, 9}, engine::Input::kMouse);  // touch-emulated mouse: ignored
    EXPECT_EQ(Frame(), (Seen{true, true, false, {5, 5}}));
    input().PointerUp({60, 60}, 8);
    EXPECT_EQ(Frame(), (Seen{false, true, false, {5, 5}}));
    input().PointerUp({6, 6}, 7);
    EXPECT_EQ(Frame(), (Seen{false, false, true, {6, 6}}));
}

TEST_F(InputTest, HoverMovesThePositionWithoutAPress) {
    input().PointerMove({100, 200});
    // The ignored release must not move the pointer to its own position either.
    input().PointerUp({0, 0});  // a release without a press is ignored
    EXPECT_EQ(Frame(), (Seen{false, false, false, {100, 200}}));
}

TEST_F(InputTest, UnobservedFramesLeaveOnlyTheLastingState) {
    input().PointerDown({1, 1});
    // The first of these frames takes in the press, so its down flag has passed by the time anyone
    // asks.
    Frames(3);  // nobody asked during these frames
    EXPECT_EQ(Frame(), (Seen{false, true, false, {1, 1}}));
}

}  // namespace
