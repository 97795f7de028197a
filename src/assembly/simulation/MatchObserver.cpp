/*
 * Follows a match by polling the game's state once a frame and keeping what it learns until a
 * report is asked for. Each observation moves through countdown, start, counting and end; the
 * start is latched once and takes references to the cast, which the later counts and bounds checks
 * read. Catches and escapes are kept as highest values seen, so the results outlast the
 * characters. Changes worth telling go out as lines through the progress callback.
 */
#include "assembly/simulation/MatchObserver.h"

#include "framework/LMF_GamePlay.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "platform/core/World.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& dialogue) {
    const engine::GameObject* o = dialogue.get();
    return o && o->activeInHierarchy();
}

}  // namespace

void MatchObserver::Observe(engine::World& world) {
    GameManager& game = GameManager::Instance();
    GridManager* arena = game.gManager.get();
    LMF_GamePlay* flow = game.GC.get();
    if (!arena) return;
    // The last value seen is stored even when it is not told, so a countdown from 5 passes 5 and 4
    // silently and tells 3, 2 and 1 once each.
    if (flow && flow->startCounter != countdown_ && !started()) {
        countdown_ = flow->startCounter;
        if (countdown_ > 0 && countdown_ <= 3) Tell("countdown " + std::to_string(countdown_));
    }
    if (!started() && arena->GameStart) OnStart(world, *arena);
    if (!started()) return;
    // Must run before the loop below, which adds one time per catch not yet timed: a rise from 1
    // to 3 in one frame adds the same time twice.
    Count(*arena);
    while (static_cast<int>(catchSeconds_.size()) < caught_) catchSeconds_.push_back(playSeconds(world));
    CheckBounds();
    if (!flow) return;
    // Latched on the first frame that shows the end, so the wait for the dialogue does not
    // lengthen the match: start 5, end 95 and dialogue at 98 give 90 seconds.
    if (endTime_ < 0 && flow->GameEnded) endTime_ = world.time().time;
    if (endTime_ < 0 || finished_) return;
    // The end dialogue tells which ending counted; it shows once the reward is paid.
    const bool won = Shown(flow->GameWinDialogue);
    // With neither dialogue up yet, the next frame looks again.
    if (!won && !Shown(flow->GameLooseDialogue)) return;
    finished_ = true;
    outcome_ = won ? "win" : "loss";
    Tell("match over: " + outcome_ + " after " + std::to_string(static_cast<int>(playSeconds(world))) +
         " game seconds, reward " + std::to_string(flow->rewardAmount));
}

double MatchObserver::playSeconds(const engine::World& world) const {
    if (!started()) return 0;
    return (endTime_ >= 0 ? endTime_ : world.time().time) - startTime_;
}

void MatchObserver::OnStart(engine::World& world, GridManager& arena) {
    startTime_ = world.time().time;
    bounds_.emplace(arena);
    // Starting from the full count keeps the first count, made in this same frame, from telling it
    // as a change.
    lastTilesLeft_ = arena.LevelTiles;
    for (AIComponent* runner : world.FindObjectsOfType<AIComponent>()) runners_.emplace_back(runner);
    neighbor_ = world.FindObjectOfType<EnemyAI>();
    player_ = world.FindObjectOfType<PlayerControls>();
    Tell("GO: " + std::to_string(arena.LevelTiles) + " tiles to unlock");
}

void MatchObserver::Count(GridManager& arena) {
    int caught = 0, escaped = 0;
    for (const auto& ref : runners_) {
        const AIComponent* runner = ref.get();
        if (!runner) continue;
        caught += runner->caught ? 1 : 0;
        escaped += runner->escaped ? 1 : 0;
    }
    // The player is held apart from the computer runners, so its catch is added here, and only
    // when it plays a runner.
    if (const PlayerControls* player = player_.get(); player && !player->isNeighbor) caught += player->caught ? 1 : 0;
    // Runners that sank after a catch are gone from the world: count what was seen.
    caught_ = std::max(caught_, caught);
    escaped_ = std::max(escaped_, escaped);
    if (caught_ > lastCaught_) Tell("caught: " + std::to_string(caught_) + " runner(s)");
    if (escaped_ > lastEscaped_) Tell("escaped: " + std::to_string(escaped_) + " runner(s)");
    lastCaught_ = caught_, lastEscaped_ = escaped_;
    const int left = arena.LevelTiles;
    // Every tenth tile, and the last few, so a long match prints a handful of lines.
    if (left != lastTilesLeft_ && (left % 10 == 0 || left <= 3)) Tell("tiles left: " + std::to_string(left));
    // Stored on every frame, so a count resting at 40 is told once.
    lastTilesLeft_ = left;
}

void MatchObserver::CheckBounds() {
    if (!bounds_) return;
    auto check = [&](const engine::Component* c) {
        // Counts characters per frame, not separate exits: one runner outside for 30 observed
        // frames adds 30.
        if (c && c->gameObject().activeInHierarchy() && !bounds_->Allows(c->gameObject().position())) ++outOfArena_;
    };
    for (const auto& runner : runners_) check(runner.get());
    check(neighbor_.get());
    check(player_.get());
}

// Can be called before the end, giving the seconds so far. Without an arena, the fields after that
// check keep what the caller put in them.
void MatchObserver::Fill(engine::World& world, MatchReport& report) const {
    GameManager& game = GameManager::Instance();
    const GridManager* arena = game.gManager.get();
    const LMF_GamePlay* flow = game.GC.get();
    report.outcome = outcome_;
    report.gameSeconds = playSeconds(world);
    report.caught = caught_;
    // A runner player wins only by leaving through an exit.
    const bool runnerPlayer = player_ && !player_->isNeighbor;
    report.escaped = escaped_ + (runnerPlayer && outcome_ == "win" ? 1 : 0);
    report.outOfArena = outOfArena_;
    report.catchSeconds = catchSeconds_;
    if (flow) report.reward = flow->rewardAmount;
    if (!arena) return;
    report.side = arena->playerType == PlayerType::Neighbor ? "neighbor" : "runner";
    report.gridWidth = static_cast<int>(arena->gridSize.x);
    report.gridHeight = static_cast<int>(arena->gridSize.y);
    report.difficulty = arena->matchDifficulty;
    report.tilesLeft = arena->LevelTiles;
    report.playerCount = arena->PlayerCount;
    // A count below zero is taken as none left, so the unlocked tiles never exceed the arena's
    // total.
    const int unlocked = static_cast<int>(arena->Tiles.size()) - std::max(0, arena->LevelTiles);
    if (const PlayerControls* player = player_.get(); player && !player->isNeighbor)
        report.tilesByPlayer = player->ScoreFactor();
    // The computer side gets the remainder: 100 tiles with 40 left and 25 by the player leave 35.
    report.tilesByComputer = unlocked - report.tilesByPlayer;
}

void MatchObserver::Tell(const std::string& line) const {
    if (progress_) progress_(line);
}
