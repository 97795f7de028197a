/*
 * Follows the current arena from frame to frame and, once its match has ended, turns the outcome
 * into a report and digest, and into a replay if a recorder is set. LateUpdate drives it all: a
 * new arena starts a new observer, the observer reports the end, and a short countdown leads to
 * Take, which calls Keep. Dropping the observer in Take stops a second result for the same arena.
 */
#include "MatchShelf.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "assembly/simulation/MatchState.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayFolder.h"
#include "platform/replay/ReplayRecorder.h"

namespace fs = std::filesystem;

namespace {

/// "match-20261225-161502-0003": UTC time of the session's start and the match's number in
/// it, so names sort in the order the matches were played.
std::string NameFor(int match) {
    // Set on the first call and then kept for the process, so the names of one run differ only in
    // the number. Match 3 gives "0003".
    static const std::string started = [] {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
        return std::string(text);
    }();
    char number[16];
    std::snprintf(number, sizeof number, "%04d", match);
    return "match-" + started + "-" + number + engine::ReplayFolder::kExtension;
}

}  // namespace

// Describes the match for the header; PlayGameReplay does not read it, as the replayed menus set
// the match up again.
engine::OrderedJson MatchShelf::Setup() const {
    const GameManager& game = GameManager::Instance();
    const GridManager* arena = game.gManager.get();
    engine::OrderedJson setup;
    setup["mode"] = game.gameType == GameType::Custom ? "custom" : "arcade";
    if (game.gameType == GameType::Custom && arena) {
        setup["side"] = arena->playerType == PlayerType::Neighbor ? "neighbor" : "runner";
        setup["difficulty"] = arena->difficulty;
    } else if (const SaveData* save = SaveData::Instance()) {
        setup["level"] = save->Level;
        setup["sublevel"] = save->Sublevel;
    }
    setup["character"] = game.CurrentPlayer;
    return setup;
}

void MatchShelf::LateUpdate() {
    GridManager* arena = GameManager::Instance().gManager.get();
    // Any change of arena starts over, also one to null, which leaves no observer. The setup is
    // taken now because level and sublevel are the save's live values and Take runs only after the
    // match.
    if (arena != arena_.get()) {
        arena_ = arena;
        observer_.reset();
        if (arena) observer_.emplace(MatchObserver::Progress{});
        setup_ = Setup();
        afterDialogue_ = -1;
    }
    if (!observer_) return;
    observer_->Observe(world());
    // If the end is seen in frame 100 the counter becomes 0, frame 101 makes it 1, and frame 102
    // makes it 2 and calls Take.
    if (afterDialogue_ < 0 && observer_->finished()) afterDialogue_ = 0;
    else if (afterDialogue_ >= 0 && ++afterDialogue_ == kFramesAfterDialogue) Take();
}

void MatchShelf::Take() {
    MatchReport report;
    observer_->Fill(world(), report);
    report.seed = seed;
    if (const SaveData* save = SaveData::Instance()) {
        report.level = save->Level;
        report.sublevel = save->Sublevel;
        report.coins = save->Coins;
    }
    observer_.reset();  // one end per arena; a revive plays on without a new replay
    // Digest is given the report as well, so the seed, level and coins are filled in before this.
    last_ = Ended{report.ToJson(), MatchState::Digest(world(), report), world().time().frameCount};
    ++matches_;
    if (recorder) Keep(setup_);
}

void MatchShelf::Keep(const engine::OrderedJson& setup) {
    engine::ReplayFile replay;
    replay.header = header;
    replay.header["setup"] = setup;
    replay.header["frames"] = recorder->frames().size();
    replay.header["report"] = last_->report;
    replay.header["digest"] = last_->digest;
    replay.frames = recorder->frames();
    // A failure here does not stop the copy for the folder below.
    if (!file.empty() && !replay.Write(file)) engine::Log::Warning("Cannot write the replay " + file.string());
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!replay.Write(folder / NameFor(matches_))) return;  // logged by the writer
    // Reached only after a successful write, so a failed one does not cost an older replay.
    engine::ReplayFolder::KeepNewest(folder, kKeep);
}
