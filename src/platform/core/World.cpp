/*
 * Carries game objects and their components from creation through waking, starting and updating to
 * removal. CreateObject and Build fill the object, tag and component lists; Activate queues a
 * component in pendingStart_, RunStarts puts it into the update passes, and ForEachActive walks
 * those passes. Destroy only marks, and FlushDestroyed later calls the handlers and erases. The
 * passes, tag lists and start queue hold raw pointers to what the shared_ptr lists own, so they
 * must be purged before the last owner lets go. Services step beside the passes, in the order
 * JoinSteppers keeps.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/resources/Template.h"

namespace engine {
namespace {
World* gActive = nullptr;
}

World::World() {
    if (!gActive) gActive = this;
}

World::~World() {
    routines_.Clear();
    for (auto& o : objects_) o->MarkDestroyed();
    // Marking the objects directly bypasses Destroy, which would set this flag, and FlushDestroyed
    // does nothing without it.
    destroyPending_ = true;
    FlushDestroyed();
    routines_.Clear();  // routines started by OnDestroy handlers
    // Both lists point at services owned by services_, so they are emptied before any service is
    // freed.
    stepOrder_.clear();
    joining_.clear();
    // Newest first: a service may hold on to one it asked for while it was being made.
    while (!services_.empty()) services_.pop_back();
    if (gActive == this) gActive = nullptr;
}

World* World::Active() { return gActive; }
void World::MakeActive() { gActive = this; }

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    o->creationNumber_ = ++createdObjects_;
    objects_.push_back(o);
    // The newest object has the highest number, so appending keeps the list sorted, which Retag's
    // binary search needs.
    tagged_[o->tag_].push_back(o.get());
    if (parent) o->SetParent(parent, false);
    return *o;
}

// Recurses depth first, a parent before its children. Node 0 is the root and alone gets the
// suffix: "Crate" becomes "Crate(Clone)". Callers hold a batch open, so the components attached
// here wait for EndBatch.
GameObject& World::Build(const Template& t, std::size_t index, GameObject* parent) {
    const Template::Node& n = t.nodes()[index];
    GameObject& o = CreateObject(index == 0 ? n.name + "(Clone)" : n.name, parent);
    o.SetTag(n.tag);
    o.layer_ = n.layer;
    o.activeSelf_ = n.active;
    o.localPosition_ = n.position;
    o.localRotation_ = n.rotation;
    o.localScale_ = n.scale;
    o.TransformChanged();
    for (const auto& make : n.components) AttachComponent(o, make());
    for (std::size_t child : n.children) Build(t, child, &o);
    return o;
}

GameObject& World::Instantiate(const Template& t, GameObject* parent) {
    BeginBatch();
    GameObject& root = Build(t, 0, parent);
    EndBatch();
    return root;
}

GameObject& World::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    BeginBatch();
    GameObject& root = Build(t, 0, parent);
    // Placed before EndBatch, so Awake and OnEnable already see the final position and rotation.
    root.SetPosition(position);
    root.SetRotation(rotation);
    EndBatch();
    return root;
}

void World::EndBatch() {
    // Awake runs once the whole tree exists, so a component may look up its siblings and children.
    if (--batchDepth_ > 0) return;
    // The list is taken first because an Awake may instantiate again. The depth is 0 by now, so
    // that inner call takes it to 1 and back to 0 and wakes its own components before it returns.
    auto batch = std::move(batch_);
    batch_.clear();
    for (Component* c : batch)
        if (c->IsAlive() && c->owner_->activeInHierarchy()) Activate(*c);
}

void World::AttachComponent(GameObject& object, std::shared_ptr<Component> component) {
    assert(component && !component->owner_ && "a component belongs to one object");
    component->owner_ = &object;
    Component* raw = component.get();
    object.components_.push_back(component);
    components_.push_back(std::move(component));
    ++structureRevision_;
    raw->attachOrder_ = ++attachCount_;  // joins the update passes when it starts
    if (batchDepth_ > 0) batch_.push_back(raw);
    else if (object.activeInHierarchy()) Activate(*raw);
}

// object.tag_ must still be the old tag on entry, since it selects the list to leave; it is not
// changed here.
void World::Retag(GameObject& object, const std::string& tag) {
    // Retagged objects are mostly new ones, found at the back.
    std::vector<GameObject*>& from = tagged_[object.tag_];
    if (const auto it = std::find(from.rbegin(), from.rend(), &object); it != from.rend())
        from.erase(std::next(it).base());
    std::vector<GameObject*>& to = tagged_[tag];
    // Keeps creation order: an object numbered 7 joining 2, 5, 9 lands before 9.
    const auto at = std::lower_bound(to.begin(), to.end(), object.creationNumber_,
                                     [](const GameObject* o, std::uint64_t n) { return o->creationNumber_ < n; });
    to.insert(at, &object);
}

void World::ForgetDestroyedTags() {
    for (auto& [tag, list] : tagged_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const GameObject* o) { return !o->IsAlive(); }),
                   list.end());
}

void World::Activate(Component& c) {
    if (!c.IsAlive()) return;
    if (!c.awoken_) {
        // Set before Awake runs, so a nested Activate cannot call it twice.
        c.awoken_ = true;
        QueueStart(c);
        c.Awake();
    } else {
        QueueStart(c);  // waited for its Start while it was inactive
    }
    // Awake may have disabled or destroyed the component, so its state is read again.
    // enableDelivered_ pairs the calls: OnDisable follows only an OnEnable that was made.
    if (c.enabled_ && !c.enableDelivered_ && c.isActiveAndEnabled()) {
        c.enableDelivered_ = true;
        c.OnEnable();
    }
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void World::Deactivate(Component& c) {
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
    routines_.StopAll(c);
}

void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    object->MarkDestroyed();
    destroyPending_ = true;
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    destroyPending_ = true;
    if (component->owner_->IsAlive()) component->OnMarkedDestroyed();
}

void World::FlushDestroyed() {
    // OnDisable / OnDestroy handlers may destroy more; loop until nothing is left.
    while (destroyPending_) {
        // Cleared before the handlers run, so a Destroy made by one of them sets it again and the
        // loop takes another pass.
        destroyPending_ = false;
        std::vector<std::shared_ptr<Component>> dying;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            // Walked by index with a reference of its own: a handler may attach components, which
            // can reallocate the vector.
            std::shared_ptr<Component> c = components_[i];
            const bool objectGone = !c->owner_->IsAlive();
            if (!c->destroyed_ && !objectGone) continue;
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            dying.push_back(c);
        }
        for (auto& c : dying) {
            routines_.StopAll(*c);
            auto& list = c->owner_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [](const std::shared_ptr<Component>& c) { return c->destroyed_; }),
                          components_.end());
        // The passes and the start queue hold raw pointers, so they are purged while dying still
        // keeps the components collected in it from being freed.
        if (!dying.empty()) {
            ++structureRevision_;
            const auto gone = [](Component* c) { return c->destroyed_; };
            for (auto& pass : passes_) pass.erase(std::remove_if(pass.begin(), pass.end(), gone), pass.end());
            pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
        }
        bool objectsGone = false;
        for (auto& o : objects_) {
            if (o->IsAlive()) continue;
            objectsGone = true;
            if (o->parent_ && o->parent_->IsAlive()) o->parent_->RemoveChild(o.get());
        }
        // Must come before the erase: the tag lists hold raw pointers, and IsAlive is read through
        // them.
        if (objectsGone) ForgetDestroyedTags();
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::shared_ptr<GameObject>& o) { return !o->IsAlive(); }),
                       objects_.end());
    }
}

void World::DestroySceneObjects() {
    // Only the root's flag is read; a child marked to survive does not save itself or its root.
    for (auto& o : objects_)
        if (!o->parent_ && !o->surviveSceneLoad_) Destroy(o.get());
}

GameObject* World::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->IsAlive() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    const auto list = tagged_.find(tag);
    if (list == tagged_.end()) return nullptr;
    for (GameObject* o : list->second)
        if (o->IsAlive() && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    const auto list = tagged_.find(tag);
    if (list == tagged_.end()) return out;
    for (GameObject* o : list->second)
        if (o->IsAlive() && o->activeInHierarchy()) out.push_back(o);
    return out;
}

namespace {
bool Lacks(const Component& c, int pass, bool Component::*const flags[3]) { return c.*flags[pass]; }
}  // namespace

template <class Fn>
void World::ForEachActive(Pass pass, Fn&& fn) {
    static bool Component::*const kLacks[3] = {&Component::noFixedUpdate_, &Component::noUpdate_,
                                               &Component::noLateUpdate_};
    const int p = static_cast<int>(pass);
    std::vector<Component*>& list = passes_[p];
    // Components added during the walk wait for their Start; none is freed before the last phase.
    const std::size_t count = list.size();
    bool dropped = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) fn(*c);
        // Read after the call, so a flag set during it counts at once. Erasing waits until the
        // walk ends, because it would shift the indices.
        dropped = dropped || Lacks(*c, p, kLacks);
    }
    if (dropped)
        list.erase(std::remove_if(list.begin(), list.end(), [&](Component* c) { return Lacks(*c, p, kLacks); }),
                   list.end());
}

void World::JoinPasses(Component& c) {
    // Only a started component is ever called by a pass, and starts never run inside a pass,
    // so the passes hold started components only, in the order they were attached.
    const auto before = [](const Component* a, const Component* b) { return a->attachOrder_ < b->attachOrder_; };
    // A late starter returns to its attach place: number 3 joining 1, 4, 6 lands before 4.
    for (auto& pass : passes_) pass.insert(std::upper_bound(pass.begin(), pass.end(), &c, before), &c);
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // Components are freed only in the last phase, and a Start that destroys one only marks it.
    auto pending = std::move(pendingStart_);
    // Components queued while these Starts run go into the emptied list and wait for the next
    // RunStarts.
    pendingStart_.clear();
    for (Component* c : pending) {
        // Cleared even for a component skipped below, or QueueStart would refuse to queue it
        // again.
        c->startQueued_ = false;
        if (!c->IsAlive() || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it is next active or enabled
        c->started_ = true;
        JoinPasses(*c);
        c->Start();
    }
}

void World::AddService(std::type_index type, ServicePhase phase, std::unique_ptr<WorldService> service) {
    WorldService* raw = service.get();
    services_.push_back({type, std::move(service)});
    if (phase == ServicePhase::Passive) return;
    joining_.push_back({phase, raw});
    if (!stepping_) JoinSteppers();
}

void World::JoinSteppers() {
    for (const Stepper& s : joining_) {
        // upper_bound puts an equal phase last: a second Navigation service goes after the first
        // and ahead of Audio.
        const auto after = std::upper_bound(stepOrder_.begin(), stepOrder_.end(), s.phase,
                                            [](ServicePhase p, const Stepper& e) { return p < e.phase; });
        stepOrder_.insert(after, s);
    }
    joining_.clear();
}

std::vector<ServicePhase> World::SteppingPhases() const {
    std::vector<ServicePhase> out;
    for (const Stepper& s : stepOrder_) out.push_back(s.phase);
    return out;
}

template <class Fn>
void World::StepServices(Fn&& fn) {
    stepping_ = true;
    for (const Stepper& s : stepOrder_) fn(*s.service);
    stepping_ = false;
    JoinSteppers();
}

void World::RunFixedStep() {
    if (stepObserver_) stepObserver_->FixedStepBegins();
    // FixedUpdate sees the fixed step as deltaTime; Frame puts the scaled time back after its
    // steps.
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachActive(Pass::Fixed, [](Component& c) { c.FixedUpdate(); });
    const float dt = time_.fixedDeltaTime;
    StepServices([dt](WorldService& s) { s.FixedStep(dt); });
    if (stepObserver_) stepObserver_->FixedStepEnds();
}

void World::Frame(float realDeltaSeconds) {
    if (inFrame_) {
        Log::Error("World::Frame was called from within a frame: refused");
        return;
    }
    inFrame_ = true;
    struct Leave {
        bool& inFrame;
        ~Leave() { inFrame = false; }
    } leave{inFrame_};
    // 1. Clock (a replay's tap may round the frame's time first).
    if (frameTap_) realDeltaSeconds = frameTap_->BeforeFrame(*this, realDeltaSeconds);
    time_.frameCount++;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.unscaledTime += realDeltaSeconds;
    // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a 0.3 s frame adds
    // 0.05 to time but 0.3 to unscaledTime.
    const float scaled = std::min(realDeltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += scaled;

    // 2. Start of components that became active since the last frame.
    RunStarts();

    // 3. Physics steps on scaled time, with their contact handlers.
    fixedAccumulator_ += scaled;
    int steps = 0;
    // With a 0.02 step, 0.05 of scaled time runs two steps and carries 0.01 over. The 1e-7 lets a
    // sum that rounding left just short still count as a full step.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RunFixedStep();
        ++steps;
    }
    // After a full quota the backlog is cut to at most one step: 0.07 left with a 0.02 step
    // becomes 0.02, so slow frames do not pile up ever more steps.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, time_.fixedDeltaTime);
    time_.deltaTime = scaled;

    // 4. Per-frame systems (navigation), then Update.
    StepServices([scaled](WorldService& s) { s.FrameStep(scaled); });
    // Components activated by physics handlers or services since the first round get their Start
    // before Update.
    RunStarts();
    ForEachActive(Pass::Update, [](Component& c) { c.Update(); });

    // 5. Routines, then LateUpdate.
    routines_.ResumeDue();
    ForEachActive(Pass::Late, [](Component& c) { c.LateUpdate(); });

    // 6. Deferred destroys.
    FlushDestroyed();
}

void World::RunFrames(int count, float realDeltaSeconds) {
    for (int i = 0; i < count; ++i) Frame(realDeltaSeconds);
}

void World::RunSeconds(float realSeconds, float realDeltaSeconds) {
    // The 1e-6 absorbs rounding, so four frames of 0.25 complete one second without a fifth. The
    // loop ends only as unscaledTime grows, so the frame time must be positive.
    const double end = time_.unscaledTime + realSeconds - 1e-6;
    while (time_.unscaledTime < end) Frame(realDeltaSeconds);
}

void World::SetApplicationPaused(bool paused) {
    if (frameTap_) frameTap_->ApplicationPaused(*this, paused);
    // The size is read again each round, as a handler may attach components.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->isActiveAndEnabled()) ComponentCalls::ApplicationPause(*components_[i], paused);
}

}  // namespace engine
