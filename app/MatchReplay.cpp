/*
 * Records one simulated match into a replay, turns a replay's header back into a plan, and plays
 * back a single match or a whole game run. Recording attaches a recorder to the match's world
 * through the simulation's hooks, then fills the header with what playback needs and the result to
 * compare. Playback puts the saved game back, attaches a player to a fresh world with the same
 * state check, and returns the new result with its digest. A "match" header has to pass
 * PlanOfReplay before PlayMatchReplay gets it, because playback reads "setup" without testing for
 * it.
 */
#include "MatchReplay.h"

#include "AdLayerStart.h"
#include "Commands.h"
#include "MatchShelf.h"
#include "assembly/AttractMode.h"
#include "assembly/StartupObjects.h"
#include "assembly/simulation/MatchState.h"
#include "game/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/UiPointer.h"
#include "platform/web/WebClient.h"

namespace {

constexpr const char* kSaveName = "SavedGame.json";

// Writes the members that PlanOfReplay reads back. An arcade plan without a level or sublevel
// leaves the member out, and the plan read back then has none either.
engine::OrderedJson SetupOf(const MatchPlan& plan) {
    engine::OrderedJson setup;
    setup["mode"] = plan.custom ? "custom" : "arcade";
    if (plan.custom) {
        setup["side"] = plan.side == PlayerType::Neighbor ? "neighbor" : "runner";
        setup["difficulty"] = plan.difficulty;
        setup["runners"] = plan.runners;
        setup["mapSize"] = plan.mapSize;
    } else {
        if (plan.level) setup["level"] = *plan.level;
        if (plan.sublevel) setup["sublevel"] = *plan.sublevel;
    }
    // The character is not part of the plan, so PlayMatchReplay sets it again from this member.
    setup["character"] = GameManager::Instance().CurrentPlayer;
    return setup;
}

/// An integer member of `j` within [lo, hi], or none (with `error` naming it).
std::optional<int> IntMember(const engine::OrderedJson& j, const char* name, int lo, int hi, std::string& error) {
    const auto it = j.find(name);
    // The range is tested on the JSON number, before the conversion to int: 4294967297 fails
    // against `hi` here, where a narrowed value could pass as 1. A number written as 3.0 is
    // refused too, as it is not an integer in JSON.
    if (it == j.end() || !it->is_number_integer() || *it < lo || *it > hi) {
        error = std::string("the setup's \"") + name + "\" is missing or not a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi);
        return std::nullopt;
    }
    return it->get<int>();
}

}  // namespace

ReplayedMatch RecordMatch(const MatchPlan& plan, engine::ReplayFile& replay,
                          const MatchSimulation::Progress& progress) {
    // Read before Play, so the header holds the save as the match found it, whatever the match
    // writes to the folder afterwards.
    const std::optional<std::string> save = engine::Files::ReadAll(engine::Application::persistentDataPath() /
                                                                   kSaveName);
    // Empty at first, because the recorder needs the match's world: onWorld creates it and atEnd
    // copies its frames out before dropping it.
    std::optional<engine::ReplayRecorder> recorder;
    ReplayedMatch out;
    MatchSimulation::Hooks hooks;
    hooks.onWorld = [&recorder](engine::World& world) { recorder.emplace(world, &MatchState::Check); };
    // The recorder goes with the match's world, before it.
    hooks.atEnd = [&](engine::World& world, const MatchReport& report) {
        out.digest = MatchState::Digest(world, report);
        replay.frames = recorder->frames();
        recorder.reset();
    };
    out.report = MatchSimulation::Play(plan, progress, hooks);
    out.line = out.report.ToJson();

    engine::OrderedJson& h = replay.header;
    h = engine::OrderedJson::object();
    h["game"] = "Tilechase";
    h["version"] = engine::Application::version();
    h["kind"] = "match";
    h["seed"] = plan.seed;
    h["setup"] = SetupOf(plan);
    h["frameSeconds"] = plan.frameSeconds;
    h["stallSeconds"] = plan.stallSeconds;
    h["save"] = save ? engine::OrderedJson(*save) : engine::OrderedJson(nullptr);
    h["frames"] = replay.frames.size();
    h["report"] = out.report.ToJson();
    h["digest"] = out.digest;
    return out;
}

std::optional<MatchPlan> PlanOfReplay(const engine::ReplayFile& replay, std::string& error) {
    const engine::OrderedJson& h = replay.header;
    const auto seed = h.find("seed");
    const auto setupIt = h.find("setup");
    const auto frame = h.find("frameSeconds");
    // The order matters: each iterator is compared with end() before it is dereferenced. The frame
    // time must be above 0 and at most 1 second.
    if (seed == h.end() || !seed->is_number_unsigned() || setupIt == h.end() || !setupIt->is_object() ||
        frame == h.end() || !frame->is_number() || !(*frame > 0.0 && *frame <= 1.0)) {
        error = "the header lacks its seed, setup or frame time";
        return std::nullopt;
    }
    const engine::OrderedJson& setup = *setupIt;
    MatchPlan plan;
    plan.seed = seed->get<std::uint64_t>();
    plan.frameSeconds = frame->get<float>();
    // The recorded frames carry the player's input, so the bot must not act on top of it.
    plan.autopilot = false;
    // Optional: without a positive number here the plan keeps its own default.
    if (const auto stall = h.find("stallSeconds"); stall != h.end() && stall->is_number() && *stall > 0.0)
        plan.stallSeconds = stall->get<double>();
    const std::string mode = setup.value("mode", std::string());
    if (mode != "arcade" && mode != "custom") {
        error = "the setup's \"mode\" is neither arcade nor custom";
        return std::nullopt;
    }
    plan.custom = mode == "custom";
    if (plan.custom) {
        const std::string side = setup.value("side", std::string());
        if (side != "runner" && side != "neighbor") {
            error = "the setup's \"side\" is neither runner nor neighbor";
            return std::nullopt;
        }
        plan.side = side == "neighbor" ? PlayerType::Neighbor : PlayerType::Runner;
        const auto difficulty = IntMember(setup, "difficulty", 1, 4, error);
        // Each member is read only if the one before it was good, so `error` names the first bad
        // one. With difficulty 7, runners and size come out empty without being looked up, and the
        // single test of `size` covers all three.
        const auto runners = difficulty ? IntMember(setup, "runners", 1, 20, error) : std::nullopt;
        const auto size = runners ? IntMember(setup, "mapSize", 1, 5, error) : std::nullopt;
        if (!size) return std::nullopt;
        plan.difficulty = *difficulty, plan.runners = *runners, plan.mapSize = *size;
    } else {
        if (setup.contains("level") && !(plan.level = IntMember(setup, "level", 1, 1000000, error)))
            return std::nullopt;
        // The negation tests whether the optional holds a value, not the number in it, so sublevel
        // 0 is accepted.
        if (setup.contains("sublevel") && !(plan.sublevel = IntMember(setup, "sublevel", 0, 1000000, error)))
            return std::nullopt;
    }
    // Checked but not stored, since MatchPlan does not carry it; PlayMatchReplay takes it from the
    // header.
    if (setup.contains("character") && !IntMember(setup, "character", 0, 1000, error)) return std::nullopt;
    return plan;
}

ReplayedMatch PlayMatchReplay(const engine::ReplayFile& replay, const MatchPlan& plan, const ReplayWatch& watch) {
    const engine::OrderedJson& h = replay.header;
    // A null save means the recording found none, so nothing is written and the match starts from
    // the folder as it is.
    if (const auto save = h.find("save"); save != h.end() && save->is_string())
        engine::Files::WriteAtomic(engine::Application::persistentDataPath() / kSaveName, save->get<std::string>());
    std::optional<engine::ReplayPlayer> player;
    ReplayedMatch out;
    MatchSimulation::Hooks hooks;
    hooks.frames = static_cast<long>(replay.frames.size());
    hooks.afterFrame = watch;
    hooks.onWorld = [&](engine::World& world) {
        // The check function is the one RecordMatch gave its recorder; with another one the stored
        // checks could not be compared.
        player.emplace(world, replay.frames, &MatchState::Check);
        GameManager::Instance().CurrentPlayer = h["setup"].value("character", 0);
    };
    hooks.atEnd = [&](engine::World& world, const MatchReport& report) {
        out.digest = MatchState::Digest(world, report);
        // The mismatch frames live in the player, so they are copied out before it is reset.
        out.firstMismatch = player->firstMismatch();
        out.lastMatch = player->lastMatch();
        player.reset();
    };
    out.report = MatchSimulation::Play(plan, {}, hooks);
    out.line = out.report.ToJson();
    return out;
}

// Holds what is known before the run. MatchShelf::Keep adds the setup, frame count, report and
// digest to a copy of it for each match it keeps.
engine::OrderedJson GameHeader(bool attract, bool headless) {
    const std::optional<std::string> save = engine::Files::ReadAll(engine::Application::persistentDataPath() /
                                                                   kSaveName);
    engine::OrderedJson h;
    h["game"] = "Tilechase";
    h["version"] = engine::Application::version();
    h["kind"] = "game";
    h["seed"] = RunSeed();
    h["attract"] = attract;
    // The ad sandbox behaves apart in the window (its test ads stay up until closed) and headless
    // (they close after a second): a replay starts it as the recording did.
    h["headless"] = headless;
    h["save"] = save ? engine::OrderedJson(*save) : engine::OrderedJson(nullptr);
    return h;
}

// Sets only the seed. While `recorder` stays null, as in PlayGameReplay, the shelf notes results
// but writes no replay.
MatchShelf& AddMatchShelf(engine::World& world, std::uint64_t seed) {
    engine::GameObject& o = world.CreateObject("MatchShelf");
    o.DontDestroyOnLoad();
    MatchShelf& shelf = o.AddComponent<MatchShelf>();
    shelf.seed = seed;
    return shelf;
}

std::optional<ReplayedMatch> PlayGameReplay(const engine::ReplayFile& replay, const ReplayWatch& watch) {
    const engine::OrderedJson& h = replay.header;
    if (const auto save = h.find("save"); save != h.end() && save->is_string())
        engine::Files::WriteAtomic(engine::Application::persistentDataPath() / kSaveName, save->get<std::string>());
    // Seeded before the world and its objects are built, so anything they draw comes from the
    // recorded seed. The caller has to check "seed" first, as it is read here without a test.
    engine::Random::InitState(h["seed"].get<std::uint64_t>());
    // As the window builds its world, without the window.
    engine::World world;
    world.MakeActive();
    ReplayedMatch out;
    {
        // Made before the startup objects, so playback covers the run from its beginning. The
        // enclosing block ends its life before the world's objects are destroyed below.
        engine::ReplayPlayer player(world, replay.frames, &MatchState::Check);
        world.Service<engine::UiPointer>();  // presses reach the widgets through the pointer, as in the window
        GameManager::Instance().InitializeGame();
        StartAdLayer(world, h.value("headless", true));
        StartupObjects::Create(world);
        LoadGameStart(world);
        // The bot's menu calls are not in the recorded input, so a run recorded with it needs it
        // again to get past the menus.
        if (h.value("attract", false)) {
            engine::GameObject& bot = world.CreateObject("Autopilot");
            bot.DontDestroyOnLoad();
            bot.AddComponent<AttractMode>();
        }
        const engine::Ref<MatchShelf> shelf(&AddMatchShelf(world, h["seed"].get<std::uint64_t>()));
        // As a headless start does: while the network is busy a frame waits for it up to its
        // recorded length, so the backend's answers (or refusals) come in the same frames.
        while (!player.finished()) {
            if (auto* web = world.FindService<engine::WebClient>()) web->WaitForActivity(17);
            world.Frame(0);
            // A watch that returns false ends the run early; the result is then the last match
            // that had ended by that frame, or none.
            if (watch && !watch(world)) break;
        }
        // A kept replay stops at the frame in which its match was taken, so the last result
        // belongs to the header's report. If it was the third match of a run, the first two are
        // played again on the way.
        if (!shelf || !shelf->last()) return std::nullopt;
        out.line = shelf->last()->report;
        out.digest = shelf->last()->digest;
        out.firstMismatch = player.firstMismatch();
        out.lastMatch = player.lastMatch();
    }
    // The results are already copied into `out`, so taking the world down cannot change them.
    world.DestroySceneObjects();
    world.FlushDestroyed();
    return out;
}
