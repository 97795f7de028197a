// `tilechase simulate`: plays whole matches headless with the autopilot on the player's side
// and prints one JSON line per match, then a summary line. Match i uses seed S + i and runs in
// a process of its own, so any line replays alone with `--matches 1 --seed S+i`, and the lines
// are the same whatever --jobs says.

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "Commands.h"
#include "MatchReplay.h"
#include "Validators.h"
#include "WorkerPool.h"
#include "assembly/GameComponents.h"
#include "assembly/GamePlayScene.h"
#include "assembly/simulation/MatchSimulation.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/digest/Sha256.h"
#include "platform/files/Files.h"
#include "platform/files/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

struct SimulateOptions {
    long matches = 1;
    bool arcade = false;
    bool custom = false;
    std::optional<int> level;
    std::optional<int> sublevel;
    std::string side = "runner";
    int difficulty = 1;
    int runners = 3;
    int mapSize = 1;
    int jobs = 0;
    bool dataDirGiven = false;
    /// --shard K/N: only the matches i with i mod N = K.
    std::string shard;
    long shardIndex = 0, shardCount = 1;
    /// --record DIR: the replay of every match; --record-stalls DIR: of stalls and oddities only.
    std::string recordAll;
    std::string recordStalls;
    /// --catch-times: each line ends with the game seconds of each catch.
    bool catchTimes = false;

    /// The i-th match this run plays (of the whole sweep's numbering).
    long Match(long i) const { return shardIndex + i * shardCount; }
    /// How many matches this run plays.
    long Count() const { return matches > shardIndex ? (matches - shardIndex + shardCount - 1) / shardCount : 0; }
};

constexpr const char* kSaveName = "SavedGame.json";

MatchPlan PlanFor(const SimulateOptions& o, long index) {
    MatchPlan plan;
    plan.custom = o.custom;
    plan.level = o.level;
    plan.sublevel = o.sublevel;
    plan.side = o.side == "neighbor" ? PlayerType::Neighbor : PlayerType::Runner;
    plan.difficulty = o.difficulty;
    plan.runners = o.runners;
    plan.mapSize = o.mapSize;
    plan.seed = RunSeed() + static_cast<std::uint64_t>(index);
    plan.keepWorld = true;  // each match runs in a worker process that exits after it
    return plan;
}

fs::path MatchFolder(const fs::path& scratch, long index) { return scratch / ("match-" + std::to_string(index)); }

/// In the worker: one match on a data folder of its own, seeded from the player's save when
/// a data folder was given. Only errors reach stderr; the rest goes to the match's Player.log.
std::string PlayOne(const SimulateOptions& o, const fs::path& scratch, const fs::path& dataDir, long index) {
    const fs::path folder = MatchFolder(scratch, index);
    fs::create_directories(folder);
    // The match's saves are thrown away with the scratch folder (the last one is copied to the
    // player's folder by the parent, durably): they need not reach the disk.
    engine::Files::SetUnsyncedFolder(scratch);
    if (o.dataDirGiven)
        if (auto save = engine::Files::ReadAll(dataDir / kSaveName))
            engine::Files::WriteAtomic(folder / kSaveName, *save);
    engine::Application::SetPersistentDataPath(folder);
    engine::Log::SetStderr(false);
    engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) std::cerr << "tilechase: " << line << "\n";
    });
    engine::Log::OpenFile(folder / "Player.log");
    if (o.recordAll.empty() && o.recordStalls.empty())
        return MatchSimulation::Play(PlanFor(o, index)).ToJson(o.catchTimes).dump() + "\n";
    engine::ReplayFile replay;
    const MatchPlan plan = PlanFor(o, index);
    const MatchReport report = RecordMatch(plan, replay).report;
    // A stall, or a character seen outside the arena: the oddities a sweep is run to find.
    const bool odd = report.outcome == "stall" || report.outOfArena > 0;
    const std::string& dir = !o.recordAll.empty() ? o.recordAll : o.recordStalls;
    if (!o.recordAll.empty() || odd) {
        const fs::path file = fs::path(dir) / ("match-seed-" + std::to_string(plan.seed) + ".tcreplay");
        if (!replay.Write(file)) std::cerr << "tilechase: cannot write the replay " << file.string() << "\n";
    }
    return report.ToJson(o.catchTimes).dump() + "\n";
}

struct Totals {
    long matches = 0, wins = 0, losses = 0, stalls = 0;
    double gameSeconds = 0;

    void Add(const engine::OrderedJson& line) {
        ++matches;
        const std::string outcome = line.value("outcome", "");
        wins += outcome == "win";
        losses += outcome == "loss";
        stalls += outcome == "stall";
        gameSeconds += line.value("gameSeconds", 0.0);
    }
    std::string Summary(double wallSeconds) const {
        engine::OrderedJson s;
        s["matches"] = matches;
        s["wins"] = wins;
        s["losses"] = losses;
        s["stalls"] = stalls;
        s["meanGameSeconds"] = matches ? std::round(gameSeconds / matches * 100) / 100 : 0.0;
        s["wallSeconds"] = std::round(wallSeconds * 100) / 100;
        return engine::OrderedJson{{"summary", s}}.dump();
    }
};

/// K/N with 0 <= K < N <= 1000000, or none.
bool ParseShard(const std::string& text, long& k, long& n) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != slash && (text[i] < '0' || text[i] > '9')) return false;
    if (slash > 7 || text.size() - slash - 1 > 7) return false;
    k = std::stol(text.substr(0, slash));
    n = std::stol(text.substr(slash + 1));
    return n >= 1 && n <= 1000000 && k < n;
}

void PrepareRecordFolder(const std::string& dir, const char* flag) {
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec))
        throw CLI::ValidationError(flag,
                                   "needs a folder that exists or can be created, and '" + dir + "' cannot be used");
}

void Validate(SimulateOptions& o) {
    if (o.arcade && o.custom) throw CLI::ValidationError("--arcade/--custom", "takes one of the two, not both");
    if (!o.shard.empty() && !ParseShard(o.shard, o.shardIndex, o.shardCount))
        throw CLI::ValidationError("--shard",
                                   "takes K/N, whole numbers with 0 <= K < N <= 1000000, got '" + o.shard + "'");
    if (!o.recordAll.empty() && !o.recordStalls.empty())
        throw CLI::ValidationError("--record/--record-stalls", "takes one of the two, not both");
    PrepareRecordFolder(o.recordAll, "--record");
    PrepareRecordFolder(o.recordStalls, "--record-stalls");
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int Simulate(SimulateOptions& o) {
    Validate(o);
    // Without the game's resources no match could start: every one would come out a stall.
    if (const std::optional<int> refused = RequireResources()) return *refused;
    // Every match forks from here: what is read or set up once here serves all of them (the
    // clips' headers, the scene's parsed templates, the digest library's configuration).
    engine::AudioClip::Preload("Audio");
    GamePlayScene::PreloadTemplates();
    engine::Sha256Hex("");
    const fs::path dataDir = engine::Application::persistentDataPath();
    // Matches start from the folder's save and leave the last one there: the folder is the
    // simulation's while it runs, as it is a running game's.
    std::optional<engine::FolderLock> claim;
    if (o.dataDirGiven)
        if (const std::optional<int> refused = ClaimDataFolder(claim)) return *refused;
    const engine::TempDataFolder scratchFolder;  // match folders; children never remove it (they _exit)
    if (!scratchFolder.ok()) return 1;
    const fs::path& scratch = scratchFolder.path();
    const bool progress = isatty(STDERR_FILENO);
    const auto wallStart = std::chrono::steady_clock::now();
    Totals totals;
    WorkerPool pool(o.jobs);
    const long count = o.Count();
    const bool ok = pool.Run(
        count, [&](long i) { return PlayOne(o, scratch, dataDir, o.Match(i)); },
        [&](long j, bool good, const std::string& output) {
            const long i = o.Match(j);
            if (!good || output.empty()) {
                std::cerr << "tilechase: match " << i << " (seed " << RunSeed() + static_cast<std::uint64_t>(i)
                          << ") stopped without a result\n";
                return;
            }
            std::cout << output << std::flush;
            totals.Add(engine::OrderedJson::parse(output, nullptr, false));
            if (progress) std::cerr << "\r" << (j + 1) << "/" << count << " matches" << std::flush;
            // Keep the last save for the player's folder; drop the others as they come.
            if (!o.dataDirGiven || j + 1 < count) fs::remove_all(MatchFolder(scratch, i));
        });
    if (progress) std::cerr << "\n";
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << totals.Summary(wall) << "\n";
    if (o.dataDirGiven && ok && count > 0)
        if (auto save = engine::Files::ReadAll(MatchFolder(scratch, o.Match(count - 1)) / kSaveName))
            engine::Files::WriteAtomic(dataDir / kSaveName, *save);
    return ok ? 0 : 1;
}

}  // namespace

void AddSimulateCommand(CLI::App& app) {
    auto options = std::make_shared<SimulateOptions>();
    CLI::App* cmd = app.add_subcommand(
        "simulate",
        "Play whole matches headless with the autopilot as the player and print one JSON line per match, "
        "then a summary. Match i uses seed S+i (--seed S). Without --data-dir no save of yours is touched; "
        "with it every match starts from that folder's save and the folder keeps the last match's save.");
    cmd->add_option("--matches", options->matches, "Matches to play")
        ->type_name("N")
        ->check(appcli::WholeNumber<long>(1, 100000000))
        ->capture_default_str();
    cmd->add_flag("--arcade", options->arcade, "Arcade matches at the given level and sub-level (the default)");
    cmd->add_option("--level", options->level,
                    "Arcade: the save's level before each match (default: as saved, 1 when new)")
        ->type_name("L")
        ->check(appcli::WholeNumber<int>(1, 1000000));
    cmd->add_option("--sublevel", options->sublevel,
                    "Arcade: the save's sub-level before each match (default: as saved, 0 when new)")
        ->type_name("B")
        ->check(appcli::WholeNumber<int>(0, 1000000));
    cmd->add_flag("--custom", options->custom, "Custom matches with the options below");
    cmd->add_option("--side", options->side, "Custom: the player's side")
        ->check(CLI::IsMember({"runner", "neighbor"}))
        ->capture_default_str();
    cmd->add_option("--difficulty", options->difficulty, "Custom: the Neighbor's difficulty")
        ->type_name("D")
        ->check(appcli::WholeNumber<int>(1, 4))
        ->capture_default_str();
    cmd->add_option("--runners", options->runners, "Custom: computer runners")
        ->type_name("N")
        ->check(appcli::WholeNumber<int>(1, 20))
        ->capture_default_str();
    cmd->add_option("--map-size", options->mapSize, "Custom: arena size, 1 to 5 (10, 12, 14, 17, 21 cells a side)")
        ->type_name("M")
        ->check(appcli::WholeNumber<int>(1, 5))
        ->capture_default_str();
    cmd->add_option("--jobs", options->jobs, "Worker processes (default: the machine's cores)")
        ->type_name("N")
        ->check(appcli::WholeNumber<int>(1, 1024));
    cmd->add_option("--shard", options->shard,
                    "Play only the matches i with i mod N = K (same seeds and lines as the whole run), so N "
                    "machines can share a sweep (tools/sweep)")
        ->type_name("K/N");
    cmd->add_option("--record", options->recordAll,
                    "Write the replay of every match to DIR as match-seed-S.tcreplay (tilechase replay FILE)")
        ->type_name("DIR");
    cmd->add_option("--record-stalls", options->recordStalls,
                    "Write the replay of each stall, and of each match with a character outside the arena, to DIR")
        ->type_name("DIR");
    cmd->add_flag("--catch-times", options->catchTimes,
                  "End each match line with \"catchSeconds\": the game seconds from the start of play to each catch");
    cmd->callback([options, cmd, &app] {
        for (const char* flag : {"--side", "--difficulty", "--runners", "--map-size"})
            if (!options->custom && cmd->count(flag) > 0)
                throw CLI::ValidationError(flag, "only applies with --custom");
        for (const char* flag : {"--level", "--sublevel"})
            if (options->custom && cmd->count(flag) > 0)
                throw CLI::ValidationError(flag, "only applies to arcade matches");
        options->dataDirGiven = app.get_option("--data-dir")->count() > 0;
        if (const int status = Simulate(*options); status != 0) throw CLI::RuntimeError(status);
    });
}
