#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assembly/simulation/ArenaBounds.h"
#include "assembly/simulation/MatchReport.h"
#include "platform/core/Ref.h"

namespace engine {
class World;
}
class AIComponent;
class EnemyAI;
class GridManager;
class PlayerControls;

/// Watches a match frame by frame from outside, without touching it: when play starts, what
/// the characters do, whether any stands outside the arena, and when and how it ended.
class MatchObserver {
public:
    using Progress = std::function<void(const std::string&)>;

    explicit MatchObserver(Progress progress) : progress_(std::move(progress)) {}

    /// Call after every frame.
    void Observe(engine::World& world);

    bool started() const { return startTime_ >= 0; }
    /// The flow controller has shown its end dialogue: the reward is paid and saved.
    bool finished() const { return finished_; }
    /// Game seconds since play started (0 before).
    double playSeconds(const engine::World& world) const;

    /// Fills in what was seen; `outcome` stays "stall" when the match never ended.
    void Fill(engine::World& world, MatchReport& report) const;

private:
    void OnStart(engine::World& world, GridManager& arena);
    void Count(GridManager& arena);
    void CheckBounds();
    void Tell(const std::string& line) const;

    Progress progress_;
    // The cast, taken when play starts (the spawner has placed everyone by then).
    std::vector<engine::Ref<AIComponent>> runners_;
    engine::Ref<EnemyAI> neighbor_;
    engine::Ref<PlayerControls> player_;
    std::optional<ArenaBounds> bounds_;
    double startTime_ = -1;
    double endTime_ = -1;
    std::string outcome_ = "stall";
    bool finished_ = false;
    int outOfArena_ = 0;
    int lastTilesLeft_ = -1;
    int lastCaught_ = 0;
    int lastEscaped_ = 0;
    int caught_ = 0;
    std::vector<double> catchSeconds_;
    int escaped_ = 0;
    int countdown_ = -1;
};
