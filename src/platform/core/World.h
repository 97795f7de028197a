#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FrameTap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/WorldService.h"

namespace engine {

class Template;

/// Owns the objects of a running game and runs its frames.
///
/// Frame order: starts, fixed steps (FixedUpdate, services' FixedStep with the physics step and
/// its contact handlers), services' FrameStep, Update, routines, LateUpdate, deferred destroys.
/// Input is polled by the caller before Frame and rendering happens after it. Services step in
/// the order of their ServicePhase, never in the order they were first asked for.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the frame loop runs; game-wide objects that create scene objects use it.
    static World* Active();
    void MakeActive();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Instantiates a template at a world position and rotation, under `parent` when given.
    GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    /// Instantiates a template with its own local transform.
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);

    /// Marks the object and its subtree destroyed now; OnDisable / OnDestroy run and the
    /// objects are removed at the end of the frame (or at once outside a frame with Flush).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Removes everything destroyed so far. Frame calls it as its last phase.
    void FlushDestroyed();
    /// Destroys every root object not marked to survive scene loads.
    void DestroySceneObjects();

    /// First active object with this name, or nullptr.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    /// Changes whenever a component is attached or removed or an object changes parent, so a
    /// lookup across objects (a component in a parent) may be kept until it changes.
    std::uint64_t structureRevision() const { return structureRevision_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    /// The world's service of type S, created on first use. It steps in its declared phase.
    template <class S>
    S& Service() {
        static_assert(std::is_base_of_v<WorldService, S>, "a world service derives from WorldService");
        static_assert(!StepsItself<S>() || S::kPhase != ServicePhase::Passive,
                      "a world service that overrides FixedStep or FrameStep declares its kPhase");
        if (S* s = FindService<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddService(std::type_index(typeid(S)), S::kPhase, std::move(owned));
        return ref;
    }
    template <class S>
    S* FindService() const {
        for (auto& entry : services_)
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.service.get());
        return nullptr;
    }
    /// The phases of the stepping services, in the order they step (for tests and tools).
    std::vector<ServicePhase> SteppingPhases() const;

    /// Runs one frame that took `realDeltaSeconds` of real time. A call from within a frame
    /// (a component's update running frames) is refused with an error.
    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float realDeltaSeconds = 1.0f / 60.0f);
    /// Runs frames of `realDeltaSeconds` until `realSeconds` of real time have passed.
    void RunSeconds(float realSeconds, float realDeltaSeconds = 1.0f / 60.0f);
    /// Runs one physics step now, as a frame does (every FixedUpdate, then the services'
    /// FixedStep with the contact handlers); for benchmarks and tools.
    void StepPhysics() { RunFixedStep(); }
    /// Watches each physics step the frames run (benchmarks time the steps of real play);
    /// none by default.
    class StepObserver {
    public:
        virtual ~StepObserver() = default;
        virtual void FixedStepBegins() {}
        virtual void FixedStepEnds() {}
    };
    void SetStepObserver(StepObserver* observer) { stepObserver_ = observer; }
    /// Tells every live component that the application was paused or resumed.
    void SetApplicationPaused(bool paused);
    /// Installs a tap that sees every frame's time and every pause first (replays); null removes
    /// it. The tap is owned by the caller and must outlive its installation.
    void SetFrameTap(FrameTap* tap) { frameTap_ = tap; }

    /// Most physics steps one frame may run; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 5;

private:
    friend class GameObject;
    friend class Component;

    void AttachComponent(GameObject& object, std::shared_ptr<Component> component);
    /// Moves `object` from its tag's list to `tag`'s (it keeps its place by creation order).
    void Retag(GameObject& object, const std::string& tag);
    /// Drops destroyed objects from the tags' lists.
    void ForgetDestroyedTags();
    void Activate(Component& c);
    void Deactivate(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    /// Puts a component that starts into the update passes, in attach order.
    void JoinPasses(Component& c);
    void RunFixedStep();
    /// The three per-frame updates; each keeps the components that may still have one.
    enum class Pass { Fixed, Update, Late };
    /// Calls `fn` on every started, active and enabled component that may have the pass's
    /// update, in the order they were attached; drops those found to have none.
    template <class Fn>
    void ForEachActive(Pass pass, Fn&& fn);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    GameObject& Build(const Template& t, std::size_t node, GameObject* parent);
    template <class S>
    static constexpr bool StepsItself() {
        using Step = void (WorldService::*)(float);
        return !std::is_same_v<decltype(&S::FixedStep), Step> || !std::is_same_v<decltype(&S::FrameStep), Step>;
    }
    void AddService(std::type_index type, ServicePhase phase, std::unique_ptr<WorldService> service);
    template <class Fn>
    void StepServices(Fn&& fn);

    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<WorldService> service;
    };
    struct Stepper {
        ServicePhase phase;
        WorldService* service;
    };
    void JoinSteppers();

    Time time_;
    RoutineScheduler routines_{time_};
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::uint64_t createdObjects_ = 0;
    /// The objects of each tag in creation order, so a search by tag visits only those.
    std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
    std::vector<std::shared_ptr<Component>> components_;
    /// Per pass, the components (attach order) not yet known to lack that update.
    std::vector<Component*> passes_[3];  ///< started components, in attach order
    std::uint64_t attachCount_ = 0;
    /// Awoken components not started yet that were active when last seen; one that is inactive
    /// at the start pass leaves the list and joins again when it is next activated or enabled.
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    std::uint64_t structureRevision_ = 0;
    bool destroyPending_ = false;
    double fixedAccumulator_ = 0;
    std::vector<ServiceEntry> services_;  ///< in creation order
    /// The stepping services by phase (creation order within a phase). A service created while
    /// the services step joins once that walk is over, so a walk never sees the list change.
    std::vector<Stepper> stepOrder_;
    std::vector<Stepper> joining_;
    bool stepping_ = false;
    StepObserver* stepObserver_ = nullptr;
    FrameTap* frameTap_ = nullptr;
    bool inFrame_ = false;
};

}  // namespace engine
