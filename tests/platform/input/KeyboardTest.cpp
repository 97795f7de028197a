/*
 * Checks key state frame by frame, the lookup of keys by name, and the pause state that AppFocus
 * derives from window events. Key events are fed between frames and Keyboard plays them out so
 * that a press and its release never share a frame. The tests are mostly tables of steps that run
 * in order on one object, so each step depends on those before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/AppFocus.h"
#include "platform/input/Keyboard.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Key;

class KeyboardTest : public testsupport::HeadlessWorld {
protected:
    engine::Keyboard& keys() { return world().Service<engine::Keyboard>(); }
    /// Runs a frame and reports down/held/up of a key as "d h u" letters ('-' for false).
    std::string Frame(Key key) {
        Frames(1);
        // The first part is made a std::string so that the plus signs join text; on bare literals
        // they would not compile.
        return std::string(keys().GetKeyDown(key) ? "d" : "-") + (keys().GetKey(key) ? "h" : "-") +
               (keys().GetKeyUp(key) ? "u" : "-");
    }
};

TEST_F(KeyboardTest, PressesAndReleasesEachGetAFrame) {
    // All letters of feed are delivered before a single frame runs, and an empty feed just lets a
    // frame pass.
    struct Step {
        const char* feed;  ///< 'D' press, 'U' release, before the frame
        const char* seen;
    };
    // "DUDU" holds four changes, so it takes four frames to show, one for each. A repeated D while
    // the key is down queues nothing, so it adds no second press.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"press, hold, release", {{"D", "dh-"}, {"", "-h-"}, {"U", "--u"}, {"", "---"}}},
        {"tap between two frames", {{"DU", "dh-"}, {"", "--u"}, {"", "---"}}},
        {"double tap", {{"DUDU", "dh-"}, {"", "--u"}, {"", "dh-"}, {"", "--u"}, {"", "---"}}},
        {"repeated press ignored", {{"DD", "dh-"}, {"D", "-h-"}, {"U", "--u"}}},
        {"release of an up key ignored", {{"U", "---"}, {"", "---"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows use the same key, so it is let go and the frames use up what is still queued.
        keys().ReleaseAll();
        Frames(3);
        int i = 0;
        for (const auto& s : c.steps) {
            for (const char* f = s.feed; *f; ++f) (*f == 'D') ? keys().KeyDown(Key::W) : keys().KeyUp(Key::W);
            EXPECT_EQ(Frame(Key::W), s.seen) << "frame " << i++;
        }
    }
}

TEST_F(KeyboardTest, KeysAreIndependentAndReleaseAllLetsGoOfEveryHeldKey) {
    keys().KeyDown(Key::Left);
    Frames(1);
    keys().KeyDown(Key::Up);
    EXPECT_EQ(Frame(Key::Left), "-h-");
    // Asks about the same frame as the line above: Left was pressed a frame earlier and is only
    // held, while Up has just gone down.
    EXPECT_TRUE(keys().GetKeyDown(Key::Up));
    EXPECT_FALSE(keys().GetKey(Key::Down));
    keys().ReleaseAll();
    EXPECT_EQ(Frame(Key::Left), "--u");
    EXPECT_TRUE(keys().GetKeyUp(Key::Up));
}

TEST(KeyNamedTest, NamesAreTheEnumerators) {
    EXPECT_EQ(engine::KeyNamed("Escape"), Key::Escape);
    EXPECT_EQ(engine::KeyNamed("D"), Key::D);
    // The match is case-sensitive, and "Count" names no key; both give nullopt.
    EXPECT_EQ(engine::KeyNamed("escape"), std::nullopt);
    EXPECT_EQ(engine::KeyNamed("Count"), std::nullopt);
}

TEST(AppFocusTest, MinimisingAndLosingTheFocusAreOnePause) {
    // The changed field says whether the pause state flipped, not whether the event was news. The
    // app is paused while it is minimised or lacks the focus: losing the focus when already
    // minimised changes nothing, and after the restore it stays paused until the focus returns.
    struct Step {
        char event;  ///< 'f' focus lost, 'F' focus gained, 'm' minimised, 'M' restored
        bool changed, paused;
    };
    const std::vector<Step> steps = {
        {'f', true, true},  {'F', true, false}, {'m', true, true},   {'f', false, true},
        {'M', false, true}, {'F', true, false}, {'F', false, false}, {'M', false, false},
    };
    engine::AppFocus focus;
    EXPECT_FALSE(focus.paused());
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++ << " " << s.event);
        bool changed = false;
        switch (s.event) {
            case 'f': changed = focus.SetFocused(false); break;
            case 'F': changed = focus.SetFocused(true); break;
            case 'm': changed = focus.SetMinimized(true); break;
            default: changed = focus.SetMinimized(false); break;
        }
        EXPECT_EQ(changed, s.changed);
        EXPECT_EQ(focus.paused(), s.paused);
    }
}

}  // namespace
