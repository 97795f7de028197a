#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/PlaneRect.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavigationWorld;

/// A character that walks the navigation mesh as a member of the world's crowd.
///
/// Enabling the component (or activating its object) puts the agent on the mesh at its object's
/// position, moved to the nearest walkable point, and the object with it (in x and z); one
/// enabled before the mesh is baked joins right after the bake. Disabling, deactivating or
/// destroying takes it off the mesh and forgets its destination; a disabled agent never moves
/// its object.
///
/// Each frame (NavigationWorld::FrameStep, on scaled time) the crowd moves the agents; an
/// agent moves its object in x and z by as much as the crowd moved it, and turns it towards its
/// velocity at `angularSpeed`. The object stands on the mesh: its y is the height of the mesh
/// surface under the agent (set when the agent joins, is warped or put back, and whenever the
/// crowd moves it), so an object placed above the floor comes down onto it. When something
/// else moves the object (the physics body being pushed, a teleport), the agent follows it onto
/// the nearest walkable point before the crowd runs. So an agent without a destination stays
/// where its object is put, and other agents walk around it.
///
/// The agent arrives when the path left to its destination is at most `stoppingDistance`: it
/// stops there, keeps the destination and reports hasPath() false.

/// How far the path an agent follows goes towards its destination.
enum class NavMeshPathStatus {
    Complete,  ///< it reaches the destination (also while the path is still being searched)
    Partial,   ///< it ends short of the destination: the destination cannot be reached from here
    Invalid,   ///< no way at all, or no destination
};

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    /// Copies the authored values only, never the crowd state.
    NavMeshAgent(const NavMeshAgent& other);

    /// ["angularSpeed"] Degrees per second the object turns towards its velocity. Default 120.
    float angularSpeed = 120.0f;
    /// ["autoBraking"] Slow down in time to stop at the stopping distance. Without it the agent
    /// runs on at full speed and halts where it arrives (the crowd still eases in over the last
    /// two radii). Default true.
    bool autoBraking = true;

    /// ["speed"] Top speed in units per second. [Limit: >= 0] Default 3.5.
    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);
    /// ["acceleration"] Units per second squared. [Limit: >= 0] Default 8.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float unitsPerSecondSquared);
    /// ["stoppingDistance"] Path length to the destination at which the agent counts as arrived.
    /// [Limit: >= 0] Default 0.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    /// ["radius"] Used to keep agents apart. [Limit: > 0] Default 0.3.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// ["height"] [Limit: > 0] Default 1.8.
    float height() const { return height_; }
    void SetHeight(float h);

    /// Heads for `target` (moved onto the mesh, within 2 units). False, with nothing changed,
    /// when the agent is not on the mesh or no walkable point is near the target. A stopped
    /// agent keeps still until it is resumed.
    bool SetDestination(Vector3 target);
    /// The last destination set: the target moved onto the mesh in x and z, with its own y.
    Vector3 destination() const { return destination_; }
    /// Forgets the destination; the agent comes to a halt.
    void ResetPath();

    /// A stopped agent halts at once and keeps its destination; resuming walks on to it.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    /// Enabled, the mesh is baked, and the agent stands on it.
    bool isOnNavMesh() const;
    /// Heading for a destination it has not reached (also while stopped on the way); false once
    /// it arrived or the crowd gave up on the destination.
    bool hasPath() const { return isOnNavMesh() && hasDestination_ && !arrived_; }
    /// A path to the destination is still being searched.
    bool pathPending() const;
    /// Length of the path left to the destination (to the nearest reachable point when the
    /// destination cannot be reached); while the path is pending, the straight distance; 0
    /// without a destination or off the mesh.
    float remainingDistance() const;
    /// How far the current path goes (see NavMeshPathStatus). Partial is known once the crowd
    /// has planned the path, and stays after the agent halted at its end.
    NavMeshPathStatus pathStatus() const;
    /// The distance to its destination within which a caller sees an arrived agent: the
    /// stopping distance, but never less than the closest the agent is sure to come (the crowd's
    /// easing makes it halt a little short of a stopping distance of 0).
    float arrivalReach() const;
    /// Current velocity in units per second; y is 0. Zero off the mesh.
    Vector3 velocity() const;
    /// Moves the agent and its object to `position` (moved onto the mesh in x and z), dropping
    /// its speed; it walks on to its destination from there. False, with nothing moved, when the
    /// agent is not on the mesh or no walkable point is near.
    bool Warp(Vector3 position);

    /// Template keys as above; a value out of its limits is logged and the current one kept.
    void Configure(const Json& j);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    dtCrowdAgent* CrowdAgent() const;
    dtCrowdAgentParams Params() const;
    /// Halted agents go without obstacle avoidance until they are sent on again.
    void SetHalted(bool halted);
    void PushParams();
    /// Asks the crowd for a path to the destination (snapped again: the mesh may have changed).
    bool RequestMove();
    /// Zeroes the velocity and holds the agent where it stands.
    void Halt();
    /// Puts the crowd agent on the walkable point nearest `position`; the object is not moved.
    bool PlaceAt(Vector3 position);
    /// Walks the crowd agent to where something else moved the object.
    void Follow(dtCrowdAgent& ag, Vector3 objectPosition);
    /// Path length left at which the agent counts as arrived.
    float ArrivalDistance() const;

    // Called by NavigationWorld.
    /// Adds the agent to the crowd at its object's position; false when the mesh is not near
    /// or the crowd is full (the agent tries again each frame).
    bool Join(bool logFailure);
    void Leave();
    /// Follows moves of the object made by others, and caps the speed for braking.
    void BeforeCrowdUpdate();
    /// Arrival, then the object follows the crowd's move and turns.
    void AfterCrowdUpdate(float dt);
    /// Degrees the object turns this frame towards the agent's velocity (0 when it is slow).
    float Turn(float dt) const;
    /// An obstacle over `freed` is about to be taken out: notes whether that could give the
    /// agent a shorter way (or a way at all), while its path can still be measured.
    void NoteOpening(const PlaneRect& freed);
    /// The mesh changed under the crowd: stand on a valid polygon again, and replan when the
    /// path crosses rebuilt tiles or an opening was noted.
    void MeshChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.3f;
    float height_ = 1.8f;

    // Run-time state; never copied.
    NavigationWorld* nav_ = nullptr;  ///< set while the agent is enabled
    Vector3 destination_;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool halted_ = true;          ///< no movement requested (stopped, arrived or no destination)
    float arrivalRemaining_ = 0;  ///< path length left when it arrived
    bool arrivedShort_ = false;   ///< arrived at the end of a path that could not reach the destination
    bool openingNoted_ = false;   ///< NoteOpening found a possibly shorter way
    int crowdIndex_ = -1;         ///< slot in the crowd; -1 when not on the mesh
    Vector3 objectSeen_;          ///< object position after the last frame step, to notice moves by others
    Vector3 crowdBefore_;         ///< agent position before the crowd update
};

}  // namespace engine
