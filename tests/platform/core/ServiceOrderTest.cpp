// World services step in their declared phase, whatever order they were created in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimatorSystem.h"
#include "platform/input/Screen.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiPointer.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::ServicePhase;

// The world builds a service from nothing but a World&, so the journal cannot be handed to a
// constructor and is reached through this pointer. The fixture owns the vector; the pointer is set
// only while a test of that fixture runs.
std::vector<std::string>* gJournal = nullptr;

/// A stepping service that notes its steps, in a phase chosen by the template argument.
template <ServicePhase P>
class Noting : public engine::WorldService {
public:
    static constexpr ServicePhase kPhase = P;
    explicit Noting(engine::World&) {}
    void FixedStep(float) override { gJournal->push_back("fixed:" + std::to_string(static_cast<int>(P))); }
    void FrameStep(float) override { gJournal->push_back("frame:" + std::to_string(static_cast<int>(P))); }
};
using Ui = Noting<ServicePhase::UiEvents>;
using Nav = Noting<ServicePhase::Navigation>;
using Anim = Noting<ServicePhase::Animation>;

/// A navigation-phase service that makes an earlier-phase one during its first step.
class Spawning : public engine::WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Navigation;
    explicit Spawning(engine::World& w) : world_(w) {}
    void FrameStep(float) override {
        gJournal->push_back("spawning");
        // Runs while the world is walking its services in the navigation phase, so the UI phase of
        // this same walk has already gone by.
        world_.Service<Ui>();
    }

private:
    engine::World& world_;
};

class ServiceOrder : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        gJournal = &journal;
    }
    void TearDown() override {
        // The base goes first, so a service that stepped during its tear-down would still find a
        // journal to write to.
        HeadlessWorld::TearDown();
        gJournal = nullptr;
    }
    std::vector<std::string> journal;
};

TEST_F(ServiceOrder, StepsFollowThePhaseWhateverOrderTheServicesWereMadeIn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(engine::World&);
    };
    // The comma operator evaluates left to right, so each lambda makes its services exactly in the
    // order its name gives.
    const Case cases[] = {
        {"ui, nav, anim", [](engine::World& w) { w.Service<Ui>(), w.Service<Nav>(), w.Service<Anim>(); }},
        {"anim, nav, ui", [](engine::World& w) { w.Service<Anim>(), w.Service<Nav>(), w.Service<Ui>(); }},
        {"nav, anim, ui", [](engine::World& w) { w.Service<Nav>(), w.Service<Anim>(), w.Service<Ui>(); }},
    };
    // The numbers are the enum values of UiEvents, Navigation and Animation, so renumbering
    // ServicePhase means changing these strings as well.
    const std::vector<std::string> expected = {"frame:2", "frame:3", "frame:4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own; in a shared one the services of the first case would
        // already exist and the creation order would not vary.
        engine::World w;
        c.make(w);
        journal.clear();
        w.Frame(0);  // no physics step at zero time: only the frame steps
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(ServiceOrder, TheEngineServicesStepPhysicsThenUiThenNavigationThenAnimation) {
    // The four stepping services are made in exactly the reverse of the expected order, so a walk
    // in creation order would fail.
    world().Service<engine::AnimatorSystem>();
    world().Service<engine::Screen>();  // passive: never in the step order
    world().Service<engine::NavigationWorld>();
    world().Service<engine::UiPointer>();
    world().Service<engine::PhysicsWorld>();
    EXPECT_EQ(world().SteppingPhases(), (std::vector<ServicePhase>{ServicePhase::Physics, ServicePhase::UiEvents,
                                                                   ServicePhase::Navigation, ServicePhase::Animation}));
}

TEST_F(ServiceOrder, AServiceMadeDuringTheStepsJoinsFromTheNextWalk) {
    world().Service<Spawning>();
    world().Service<Anim>();
    world().Frame(0);
    // Spawning sits in phase 3 and makes a phase 2 service. The first frame therefore journals
    // only itself and phase 4, and the second one starts with "frame:2".
    EXPECT_EQ(journal, (std::vector<std::string>{"spawning", "frame:4"})) << "the new service waits for the next walk";
    journal.clear();
    world().Frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"frame:2", "spawning", "frame:4"}));
}

TEST_F(ServiceOrder, FixedStepsRunInPhaseOrderToo) {
    world().time().fixedDeltaTime = 0.02f;
    world().Service<Anim>();
    world().Service<Ui>();
    // A frame as long as one fixed step gives exactly one fixed step. Both services take it before
    // either takes its frame step, so the phases are walked twice: 2, 4, then 2, 4 again.
    world().Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed:2", "fixed:4", "frame:2", "frame:4"}));
}

}  // namespace
