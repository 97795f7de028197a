// Lists the world keeps so that lookups made every frame do not search its objects: the enabled
// renderers and cameras, the objects of each tag, and typed component lookups.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/HeldRef.h"
#include "platform/render_model/Renderer.h"
#include "support/HeadlessWorld.h"

using engine::Camera;
using engine::EnabledComponents;
using engine::GameObject;
using engine::Renderer;

namespace {

// Reads the enabled renderers in two ways, from the kept list and by a full search, both as object
// names in the order found. Comparing the two vectors therefore checks membership and order
// together.
class ComponentLists : public testsupport::HeadlessWorld {
protected:
    /// The enabled renderers as the world's list has them, by object name.
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        // The list can still hold a renderer destroyed in this frame, so readers must filter with
        // isActiveAndEnabled. An object with two renderers gives its name twice.
        for (const Renderer* r : world().Service<EnabledComponents<Renderer>>().items())
            if (r->isActiveAndEnabled()) out.push_back(r->gameObject().name());
        return out;
    }
    /// The same found by searching every object, as the window's renderer did.
    std::vector<std::string> Searched() {
        std::vector<std::string> out;
        for (const Renderer* r : world().FindObjectsOfType<Renderer>())
            if (r->isActiveAndEnabled()) out.push_back(r->gameObject().name());
        return out;
    }
};

TEST_F(ComponentLists, EnabledRenderersLeaveAndJoinInTheOrderASearchOfTheWorldGives) {
    GameObject& a = world().CreateObject("a");
    GameObject& b = world().CreateObject("b");
    // A child of b, so deactivating b must take both b and c off the list.
    GameObject& c = world().CreateObject("c", &b);
    Renderer& ra = a.AddComponent<Renderer>();
    b.AddComponent<Renderer>();
    c.AddComponent<Renderer>();
    // A second renderer on the oldest object, attached last: listed with its object.
    a.AddComponent<Renderer>();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
        std::size_t held;  ///< entries of the list, inactive ones included: what left is not held
    };
    // The order is that of object creation, then of attachment: a's second renderer was attached
    // last of the four and still comes before b. The two numbers part after the child is
    // destroyed: three names are listed while four entries are held, and the end of the frame
    // brings the entries down to three.
    const std::vector<Step> steps = {
        {"as attached", [] {}, {"a", "a", "b", "c"}, 4},
        {"disabled", [&] { ra.SetEnabled(false); }, {"a", "b", "c"}, 3},
        {"enabled again takes its old place", [&] { ra.SetEnabled(true); }, {"a", "a", "b", "c"}, 4},
        {"parent deactivated", [&] { b.SetActive(false); }, {"a", "a"}, 2},
        {"parent activated", [&] { b.SetActive(true); }, {"a", "a", "b", "c"}, 4},
        {"child destroyed: skipped until the frame ends", [&] { world().Destroy(&c); }, {"a", "a", "b"}, 4},
        {"frame ends", [&] { Frames(1); }, {"a", "a", "b"}, 3},
        {"added to a new object", [&] { world().CreateObject("d").AddComponent<Renderer>(); }, {"a", "a", "b", "d"}, 4},
    };
    // The steps build on each other: each act changes the world the previous one left, so rows
    // cannot be reordered or removed without working out the later expectations again.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Listed(), s.expected) << s.what;
        EXPECT_EQ(Listed(), Searched()) << s.what;
        EXPECT_EQ(world().Service<EnabledComponents<Renderer>>().items().size(), s.held) << s.what;
    }
}

TEST_F(ComponentLists, ARendererAddedDuringAFrameIsListedBeforeTheNextFrameIsDrawn) {
    struct Spawner : engine::Component {
        void Update() override {
            // Keeps a later Update from adding a second renderer.
            if (gameObject().GetComponent<Renderer>()) return;
            gameObject().AddComponent<Renderer>();
        }
    };
    GameObject& o = world().CreateObject("o");
    o.AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(Listed(), std::vector<std::string>{"o"});
}

TEST_F(ComponentLists, TheMainCameraIsTheFirstEnabledOneTaggedSoAndComesBackWhenEnabled) {
    GameObject& first = world().CreateObject("first");
    GameObject& second = world().CreateObject("second");
    GameObject& untagged = world().CreateObject("untagged");
    first.SetTag("MainCamera");
    second.SetTag("MainCamera");
    Camera& one = first.AddComponent<Camera>();
    Camera& two = second.AddComponent<Camera>();
    // This camera stays enabled throughout, so a null main camera below shows that being enabled
    // is not enough without the tag.
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world()), &one);
    one.SetEnabled(false);
    EXPECT_EQ(Camera::main(world()), &two);
    one.SetEnabled(true);
    EXPECT_EQ(Camera::main(world()), &one) << "the older camera comes first again";
    first.SetActive(false);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(world()), nullptr);
    // The second camera becomes the one candidate again, so the null result after the destroy can
    // come from nothing but the destroy.
    second.SetActive(true);
    world().Destroy(&second);
    EXPECT_EQ(Camera::main(world()), nullptr) << "a destroyed camera is not main, even before the frame ends";
}

TEST_F(ComponentLists, ObjectsOfATagAreFoundInCreationOrderAfterRetagsAndDestroys) {
    GameObject& a = world().CreateObject("a");
    GameObject& b = world().CreateObject("b");
    GameObject& c = world().CreateObject("c");
    c.SetTag("Runners");
    a.SetTag("Runners");  // the older object, tagged later, still comes first
    // Gives the names in the order the world returns them, so the expectations check order as well
    // as membership.
    const auto names = [&](const std::string& tag) {
        std::vector<std::string> out;
        for (const GameObject* o : world().FindGameObjectsWithTag(tag)) out.push_back(o->name());
        return out;
    };
    EXPECT_EQ(names("Runners"), (std::vector<std::string>{"a", "c"}));
    // An object that was never given a tag is found under "Untagged".
    EXPECT_EQ(names("Untagged"), std::vector<std::string>{"b"});
    EXPECT_EQ(world().FindWithTag("Runners"), &a);
    // Retagging must move the object between two lists: a leaves Runners and is found under
    // Neighbor.
    a.SetTag("Neighbor");
    EXPECT_EQ(names("Runners"), std::vector<std::string>{"c"});
    EXPECT_EQ(world().FindWithTag("Neighbor"), &a);
    c.SetActive(false);
    EXPECT_EQ(world().FindWithTag("Runners"), nullptr) << "inactive objects are not found";
    c.SetActive(true);
    world().Destroy(&c);
    EXPECT_TRUE(names("Runners").empty()) << "destroyed objects are gone at once";
    // Ends the frame so that c is really removed; the tag must still work for b after that.
    Frames(1);
    b.SetTag("Runners");
    EXPECT_EQ(names("Runners"), std::vector<std::string>{"b"});
    // b was the last untagged object, so its list is now empty. That gives the same answer as a
    // tag nobody has used: an empty result, not an error.
    EXPECT_TRUE(names("Untagged").empty());
    EXPECT_TRUE(names("NoSuchTag").empty());
}

/// A class beside Component that lookups may ask for.
class Tappable {
public:
    virtual ~Tappable() = default;
};
class Base : public engine::Component {};
// Tappable does not derive from Component, so a lookup for it has to cross from one base of this
// class to the other.
class Derived : public Base, public Tappable {};
class Other : public engine::Component {};

TEST_F(ComponentLists, TypedLookupsFindDerivedClassesAndOnlyThemWhateverWasAskedBefore) {
    GameObject& o = world().CreateObject("o");
    Other& other = o.AddComponent<Other>();
    Derived& derived = o.AddComponent<Derived>();
    GameObject& plain = world().CreateObject("plain");
    Base& base = plain.AddComponent<Base>();
    // Each lookup asked twice: the first answer for a class is learnt, the second remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o.GetComponent<Base>(), &derived);
        EXPECT_EQ(o.GetComponent<Derived>(), &derived);
        EXPECT_EQ(o.GetComponent<Other>(), &other);
        // Tappable is the second base, so its address inside the object may differ from that of
        // the Derived; the lookup must return the converted pointer.
        EXPECT_EQ(o.GetComponent<Tappable>(), static_cast<Tappable*>(&derived));
        EXPECT_EQ(plain.GetComponent<Derived>(), nullptr) << "a Base is not a Derived";
        EXPECT_EQ(plain.GetComponent<Base>(), &base);
        EXPECT_EQ(plain.GetComponent<Other>(), nullptr);
        EXPECT_EQ(o.GetComponents<engine::Component>().size(), 2u);
        // Objects come in creation order, o before plain, and a Derived counts as a Base.
        EXPECT_EQ(world().FindObjectsOfType<Base>(), (std::vector<Base*>{&derived, &base}));
        // The child has no components, so the Base has to be found further up, on plain. Each
        // round adds another such child, which leaves the other expectations unchanged.
        const GameObject& child = world().CreateObject("child", &plain);
        EXPECT_EQ(child.GetComponentInParent<const Base>(), &base);
        EXPECT_EQ(child.GetComponentInParent<Derived>(), nullptr);
    }
}

TEST_F(ComponentLists, AHeldReferenceReadsAsNoneFromTheDestroyOnAndKeepsNoLife) {
    GameObject& o = world().CreateObject("grid");
    Base& target = o.AddComponent<Base>();
    // From the destroy on, get() is the one thing to go by: it turns null at once, before the
    // frame ends, and stays null after the object has left the world.
    engine::HeldRef<Base> held(&target);
    EXPECT_EQ(held.get(), &target);
    world().Destroy(&o);
    EXPECT_EQ(held.get(), nullptr);
    Frames(1);
    EXPECT_EQ(held.get(), nullptr) << "the object is gone from the world although its memory is held";
    EXPECT_EQ(world().FindObjectOfType<Base>(), nullptr);
    EXPECT_FALSE(engine::HeldRef<Base>());
}

}  // namespace
