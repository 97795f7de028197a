/*
 * Checks that looking objects up by tag stays right when lookups and changes alternate. One world
 * goes through creation, retagging, deactivation, destruction and instantiation, and the names
 * found are compared after each change. The steps build on one another, so moving one alters what
 * the later expectations should hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/Template.h"
#include "support/HeadlessWorld.h"

using engine::GameObject;

namespace {

class TagLookup : public testsupport::HeadlessWorld {
protected:
    std::vector<std::string> Tagged(const std::string& tag) {
        std::vector<std::string> names;
        for (const GameObject* o : world().FindGameObjectsWithTag(tag)) names.push_back(o->name());
        return names;
    }
    using Names = std::vector<std::string>;
};

// The lookup keeps what it found between calls (the camera asks every frame); each change to
// the objects or their tags made after an earlier lookup shows in the next one, in creation
// order.
TEST_F(TagLookup, EveryChangeAfterALookupShowsInTheNextOneInCreationOrder) {
    GameObject& a = world().CreateObject("A");
    a.SetTag("Runners");
    GameObject& b = world().CreateObject("B");
    b.SetTag("Runners");
    EXPECT_EQ(Tagged("Runners"), (Names{"A", "B"}));
    EXPECT_EQ(Tagged("Neighbor"), Names{});

    // A and B both carry tags, so nothing is found here. Asking now means an empty result has been
    // looked up before Plain arrives, and the next lookup must not repeat it.
    EXPECT_EQ(Tagged("Untagged"), Names{});
    world().CreateObject("Plain");
    EXPECT_EQ(Tagged("Untagged"), Names{"Plain"}) << "an object made after a lookup, as it came";
    // C hangs below A on purpose: deactivating or destroying A further down has to take C out of
    // the results too.
    GameObject& c = world().CreateObject("C", &a);
    c.SetTag("Runners");
    EXPECT_EQ(Tagged("Runners"), (Names{"A", "B", "C"})) << "an object made and tagged after a lookup";

    b.SetTag("Neighbor");
    EXPECT_EQ(Tagged("Runners"), (Names{"A", "C"})) << "a tag changed after a lookup";
    EXPECT_EQ(Tagged("Neighbor"), Names{"B"});

    a.SetActive(false);
    EXPECT_EQ(Tagged("Runners"), Names{}) << "inactive objects, the child of one included";
    a.SetActive(true);

    world().Destroy(&a);
    EXPECT_EQ(Tagged("Runners"), Names{}) << "destroyed objects read as gone at once";
    Frames(1);
    EXPECT_EQ(Tagged("Runners"), Names{});
    GameObject& d = world().CreateObject("D");
    d.SetTag("Runners");
    EXPECT_EQ(Tagged("Runners"), Names{"D"}) << "after the destroyed ones left the world";

    std::string error;
    auto t = engine::Template::FromJson(engine::Json::parse(R"({"name": "E", "tag": "Runners",
        "children": [{"name": "F", "tag": "Neighbor"}]})"),
                                        "test/E", &error);
    ASSERT_TRUE(t.has_value()) << error;
    world().Instantiate(*t, nullptr);
    EXPECT_EQ(Tagged("Runners"), (Names{"D", "E(Clone)"})) << "an instantiated template's tags";
    // Only the root of an instance gets the "(Clone)" suffix; the child F keeps its plain name. B
    // is still here because it was not below the destroyed A.
    EXPECT_EQ(Tagged("Neighbor"), (Names{"B", "F"}));
}

}  // namespace
