/*
 * Checks templates parsed from JSON: what an instance copies, how bounds are measured, which data
 * is refused and how a reference behaves once its object is destroyed. The fixture registers a
 * small component type first, because parsing refuses a component whose type is unknown. Each test
 * then parses a template and either measures it or instantiates it into the headless world.
 */
#include <gtest/gtest.h>

#include "platform/render_model/Renderer.h"
#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Template.h"
#include "support/HeadlessWorld.h"

namespace {

struct Speedy : engine::Component {
    float speed = 1;
    // Starts at -1 so that an Awake that did not run can be told from one that ran and saw no
    // children.
    int awakeSawChildren = -1;
    void Configure(const engine::Json& j) { engine::Read(j, "speed", speed); }
    void Awake() override { awakeSawChildren = static_cast<int>(gameObject().childCount()); }
};

class Templates : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::ComponentTypes::Register<Speedy>("Speedy");
    }
    engine::Template Parse(const char* text) {
        std::string error;
        auto t = engine::Template::FromJson(engine::Json::parse(text), "test/T", &error);
        EXPECT_TRUE(t.has_value()) << error;
        return *t;
    }
};

TEST_F(Templates, InstancesCopyTheConfiguredPrototypeAndAwakeSeesTheWholeTree) {
    auto t = Parse(R"({"name": "Gate", "tag": "Door", "layer": 9,
        "components": [{"type": "Speedy", "speed": 4}],
        "children": [{"name": "Pole", "position": [0, 1, 0], "active": false}]})");
    auto& a = world().Instantiate(t, {1, 0, 2}, engine::Quaternion::Euler(0, 90, 0));
    auto& b = world().Instantiate(t, nullptr);
    EXPECT_EQ(a.name(), "Gate(Clone)");
    EXPECT_EQ(a.tag(), "Door");
    EXPECT_EQ(a.layer(), 9);
    ASSERT_EQ(a.childCount(), 1u);
    EXPECT_EQ(a.GetChild(0)->name(), "Pole");
    EXPECT_FALSE(a.GetChild(0)->activeSelf());
    // The parent stands at height 0 and is turned about y only, which leaves heights alone, so the
    // local y of 1 is also the world y.
    EXPECT_NEAR(a.GetChild(0)->position().y, 1.0f, 1e-5f);
    auto* sa = a.GetComponent<Speedy>();
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->speed, 4);
    // Awake counted one child, so Pole was already attached when it ran; waking the root before
    // building its children would give 0.
    EXPECT_EQ(sa->awakeSawChildren, 1);
    sa->speed = 9;
    EXPECT_EQ(b.GetComponent<Speedy>()->speed, 4) << "instances do not share state";
}

TEST_F(Templates, BoundsComeFromTheRootRendererOrElseTheWholeTree) {
    auto root = Parse(R"({"name": "Tile", "scale": [2, 1, 1],
        "components": [{"type": "Renderer", "size": [1, 0.2, 1]}],
        "children": [{"name": "Big", "components": [{"type": "Renderer", "size": [9, 9, 9]}]}]})");
    // The root has a renderer of its own, so only that one counts: 1 wide times a scale of 2 gives
    // 2, and the 9-unit child is left out.
    EXPECT_NEAR(root.BoundsSize().x, 2.0f, 1e-5f);
    EXPECT_NEAR(root.BoundsSize().y, 0.2f, 1e-5f);
    auto tree = Parse(R"({"name": "Gate", "children": [
        {"name": "Frame", "components": [{"type": "Renderer", "size": [1, 1, 0.2]}]},
        {"name": "Pole", "position": [0, 0.5, 0], "components": [{"type": "Renderer", "size": [1, 1, 0.2]}]}]})");
    // Without a renderer on the root the whole tree is measured. Two boxes of height 1, one raised
    // by 0.5, span 1.5 together.
    EXPECT_NEAR(tree.BoundsSize().y, 1.5f, 1e-5f);
    auto turned = Parse(R"({"name": "Wall", "rotation": [0, 90, 0],
        "components": [{"type": "Renderer", "size": [1, 1, 0.25]}]})");
    // The quarter turn about y swaps the x and z extents, so the thickness of 0.25 shows up along
    // x.
    EXPECT_NEAR(turned.BoundsSize().x, 0.25f, 1e-4f);
    EXPECT_NEAR(turned.BoundsSize().z, 1.0f, 1e-4f);
}

TEST_F(Templates, BadDataIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // In turn: no name, a component without a type, an unregistered type, children that are not a
    // list, and a top level that is not an object. The error must contain the given word, so
    // rewording a message can break a case.
    for (Case c : {Case{R"({"tag": "x"})", "\"name\""}, Case{R"({"name": "x", "components": [{"speed": 1}]})", "type"},
                   Case{R"({"name": "x", "components": [{"type": "Nope"}]})", "Nope"},
                   Case{R"({"name": "x", "children": 3})", "children"}, Case{R"([1, 2])", "object"}}) {
        std::string error;
        EXPECT_FALSE(engine::Template::FromJson(engine::Json::parse(c.json), "bad", &error).has_value()) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(Templates, RefToAnInstanceReadsAsNoneOnceDestroyed) {
    auto t = Parse(R"({"name": "Piece", "components": [{"type": "Speedy"}]})");
    auto& o = world().Instantiate(t, nullptr);
    engine::Ref<Speedy> ref(o.GetComponent<Speedy>());
    ASSERT_TRUE(ref);
    world().Destroy(&o);
    // The reference reads as empty straight after Destroy, before a frame has passed, and must
    // stay so after the frame that follows.
    EXPECT_FALSE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
