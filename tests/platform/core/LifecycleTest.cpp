/*
 * Pins down which lifecycle calls a component gets, in what order and in which frame, as objects
 * and components are attached, disabled, deactivated and destroyed. Small components write their
 * calls into a journal shared with the test, or act on the world from inside a callback. A test
 * changes the world, runs a number of frames and compares the journal. Clearing the journal
 * between phases matters, since attaching a component to an active object already makes entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

using engine::GameObject;

namespace {

/// Records every lifecycle call into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Entries have the form "a:Awake". The id tells recorders that share a journal apart, and the
    // order of entries is the order of the calls across all of them.
    void Note(const char* what) { journal_->push_back(id_ + ":" + what); }
    std::vector<std::string>* journal_ = nullptr;
    std::string id_;
};

/// Has an Update of its own only; counts how often it ran.
class OnlyUpdates : public engine::Component {
public:
    OnlyUpdates(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}

protected:
    void Update() override { journal_->push_back(id_ + ":Update"); }

private:
    std::vector<std::string>* journal_;
    std::string id_;
};

/// Moves its object out of its parent (or under `to`) when disabled, as a piece that leaves its
/// group on the way out would.
class LeavesWhenDisabled : public engine::Component {
public:
    explicit LeavesWhenDisabled(GameObject* to = nullptr) : to_(to) {}

protected:
    // Runs while the parent's children are being walked, when the change of parent is asked for
    // from inside a SetActive on the parent.
    void OnDisable() override { gameObject().SetParent(to_); }

private:
    GameObject* to_;
};

/// Runs a frame from within its own Update.
class RunsAFrame : public engine::Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        // The outer frame is still in its update pass here, so this call has to be turned away; if
        // it ran, it would reach this Update again.
        world().Frame(1.0f / 60.0f);
    }
};

class Lifecycle : public testsupport::HeadlessWorld {
protected:
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, RunsInTheDocumentedOrderOverOneFrameAndADestroy) {
    GameObject& o = world().CreateObject("o");
    o.AddComponent<Recorder>(&journal, "a");
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the next
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    journal.clear();
    world().time().fixedDeltaTime = kFrame;  // exactly one fixed step per frame
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));

    journal.clear();
    world().Destroy(&o);
    EXPECT_TRUE(journal.empty()) << "destroy is deferred to the end of the frame";
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, UpdatesKeepAttachOrderAsComponentsWithoutThemDropOutAndOthersComeAndGo) {
    // Components without an update of their own stop being visited after the first frame; that
    // must not change who is called, nor in what order, as components are added and destroyed.
    GameObject& a = world().CreateObject("a");
    a.AddComponent<OnlyUpdates>(&journal, "a");
    // A bare component with no calls of its own, placed between a and b so that its dropping out
    // could disturb their order.
    world().CreateObject("silent").AddComponent<engine::Component>();
    GameObject& b = world().CreateObject("b");
    b.AddComponent<OnlyUpdates>(&journal, "b");
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "b:Update", "a:Update", "b:Update"}));

    journal.clear();
    // Destroyed and replaced before the frame: a must get no further update although it is still
    // stored, and c updates in the frame in which it starts.
    world().Destroy(&a);
    world().CreateObject("c").AddComponent<OnlyUpdates>(&journal, "c");
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Update", "c:Update"})) << "a is gone at once, c starts";
    journal.clear();
    b.SetActive(false);
    Frames(1);
    b.SetActive(true);
    Frames(1);
    // The first entry is from the frame in which b was inactive; the other two are from the frame
    // after it returned, where b again comes before c.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Update", "b:Update", "c:Update"})) << "b back in its place";
}

TEST_F(Lifecycle, ComponentsThatStartLateUpdateInTheirAttachPlace) {
    // The update passes hold started components only; one that starts frames after the others
    // (its object was inactive, or it was disabled) still comes where it was attached.
    GameObject& sleeper = world().CreateObject("sleeper");
    sleeper.SetActive(false);
    // Attached first but to an inactive object, so it starts last of the three and must still
    // update first.
    sleeper.AddComponent<OnlyUpdates>(&journal, "sleeper");
    GameObject& held = world().CreateObject("held");
    auto& heldUpdates = held.AddComponent<OnlyUpdates>(&journal, "held");
    heldUpdates.SetEnabled(false);
    world().CreateObject("awake").AddComponent<OnlyUpdates>(&journal, "awake");
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:Update"}));

    journal.clear();
    heldUpdates.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"held:Update", "awake:Update"}));

    journal.clear();
    sleeper.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleeper:Update", "held:Update", "awake:Update"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenActivatedAndGetsNoUpdates) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>(&journal, "c");
    // The child is active itself, but its parent is not, so not even Awake runs.
    Frames(2);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    // OnDisable runs inside SetActive, without a frame. The child's own flag is untouched:
    // activeSelf stays true while activeInHierarchy is false.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    GameObject& o = world().CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&journal, "r");
    r.SetEnabled(false);
    // Drops the Awake, OnEnable and OnDisable entries made by attaching and disabling, so that
    // what follows comes from the frames alone.
    journal.clear();
    Frames(3);
    EXPECT_TRUE(journal.empty());
    r.SetEnabled(true);
    Frames(1);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "r:OnEnable");
    EXPECT_EQ(journal[1], "r:Start");
}

TEST_F(Lifecycle, StartWaitingThroughDeactivationsAndDisablesRunsOnceWhenActiveAgain) {
    GameObject& o = world().CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&journal, "r");
    // From here on the pending Start meets each way of being held back: first the object is
    // inactive, then the component is disabled on an active object, then both are switched off and
    // on with no frame between. No frame runs with both switched on until the last three.
    o.SetActive(false);  // awoken, not started
    Frames(2);
    r.SetEnabled(false);
    o.SetActive(true);
    Frames(2);
    r.SetEnabled(true);
    o.SetActive(false);
    o.SetActive(true);
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frames(3);
    // Two or more would mean that a deactivation or a disable had queued the Start again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Start"), 1);
    journal.clear();
    o.SetActive(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Start"), 0);  // started once, for good
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        std::vector<std::string>* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // Adds the recorder once; without the flag each later frame would add another.
            if (spawned) return;
            spawned = true;
            gameObject().AddComponent<Recorder>(journal, "late");
        }
    };
    GameObject& o = world().CreateObject("o");
    o.AddComponent<Spawner>().journal = &journal;
    Frames(1);
    // The late component wakes inside AddComponent but gets neither Start, Update nor LateUpdate
    // in the frame it was added in.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    journal.clear();
    Frames(1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "late:Start");
}

TEST_F(Lifecycle, DestroyedObjectReadsAsGoneAtOnceAndLeavesAtFrameEnd) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent);
    engine::Ref<GameObject> parentRef(parent), childRef(child);
    world().Destroy(&parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(world().Find("parent"), nullptr);
    // The references and Find already treat both objects as gone, while objects() shows what is
    // stored. Code that walks objects() in mid-frame can therefore meet destroyed ones.
    EXPECT_EQ(world().objects().size(), 2u) << "still stored until the end of the frame";
    Frames(1);
    EXPECT_TRUE(world().objects().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject& o = world().CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&journal, "r");
    engine::Ref<Recorder> ref(r);
    // Destroys the component, not its object: the lookup fails at once, and the entry in
    // components() is gone after the frame.
    world().Destroy(&r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_TRUE(o.IsAlive());
    EXPECT_TRUE(o.components().empty());
}

TEST_F(Lifecycle, SceneLoadKeepsOnlySurvivors) {
    GameObject& keep = world().CreateObject("keep");
    keep.DontDestroyOnLoad();
    world().CreateObject("scene");
    world().DestroySceneObjects();
    // Removes the marked objects without running a frame.
    world().FlushDestroyed();
    ASSERT_EQ(world().objects().size(), 1u);
    EXPECT_EQ(world().objects()[0]->name(), "keep");
}

TEST_F(Lifecycle, AChildThatLeavesItsParentWhileItIsDeactivatedIsRefusedAndItsSiblingsMissNoCall) {
    // Three children: the first one's OnDisable moves it out (or under another object) while
    // the parent's children are walked; the siblings after it must still hear both calls.
    GameObject& elsewhere = world().CreateObject("elsewhere");
    // The cast gives both list elements the same type, which the braced list needs. The objects of
    // the first round stay in the world during the second, but nothing switches them on or off
    // again.
    for (GameObject* to : {static_cast<GameObject*>(nullptr), &elsewhere}) {
        SCOPED_TRACE(to ? "moved under another object" : "moved to the top");
        testsupport::LogCapture log;
        journal.clear();
        GameObject& parent = world().CreateObject("parent");
        GameObject* children[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = &world().CreateObject("child" + std::to_string(i));
            children[i]->SetParent(&parent);
        }
        children[0]->AddComponent<LeavesWhenDisabled>(to);
        children[1]->AddComponent<Recorder>(&journal, "b");
        children[2]->AddComponent<Recorder>(&journal, "c");
        // Drops the Awake and OnEnable entries of the two recorders, leaving only what the
        // deactivation causes.
        journal.clear();

        parent.SetActive(false);
        EXPECT_EQ(journal, (std::vector<std::string>{"b:OnDisable", "c:OnDisable"}));
        EXPECT_EQ(children[0]->parent(), &parent) << "the move is refused";
        // All three are still children, so the walk reached the second and third without its list
        // changing under it.
        EXPECT_EQ(parent.childCount(), 3u);
        EXPECT_TRUE(
            log.Contains("GameObject 'child0': its parent cannot change while 'parent' is being activated or "
                         "deactivated"));

        journal.clear();
        parent.SetActive(true);
        EXPECT_EQ(journal, (std::vector<std::string>{"b:OnEnable", "c:OnEnable"}));
        // The same call that was refused inside OnDisable succeeds here, so the refusal depends on
        // the walk and not on the target.
        children[0]->SetParent(to);
        EXPECT_EQ(children[0]->parent(), to) << "outside a walk the move is made";
    }
}

TEST_F(Lifecycle, AFrameRunFromWithinAFrameIsRefused) {
    testsupport::LogCapture log;
    auto& runner = world().CreateObject("runner").AddComponent<RunsAFrame>();
    const long framesBefore = world().time().frameCount;
    Frames(2);
    EXPECT_EQ(runner.updates, 2) << "one update a frame, none from a nested frame";
    // A refused frame must not advance the frame count either: two calls from outside give exactly
    // two.
    EXPECT_EQ(world().time().frameCount, framesBefore + 2);
    EXPECT_TRUE(log.Contains("World::Frame was called from within a frame: refused"));
}

}  // namespace
