// `tilechase replay FILE`: plays a recorded match back through the same input path and checks
// that it ends as recorded (docs/replays.md). It prints the recorded and the replayed result,
// each with its digest; a difference is exit status 1 with the first frame that differs, a file
// that is not a replay this build can play is one line and exit status 2.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <sstream>

#include "Commands.h"
#include "MatchReplay.h"
#include "ReplayViewer.h"
#include "assembly/GameComponents.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/files/TempDataFolder.h"

namespace {

// Filled by the command line parser and read by Replay when the command's callback runs.
struct ReplayOptions {
    std::string file;
    bool headless = false;
    std::string screenshot;
};

/// One line of a result: what a designer or a tester compares by eye.
std::string Told(const engine::OrderedJson& report, const std::string& digest) {
    // Used for the recorded and the replayed report alike, so the two lines can be compared word
    // by word. A missing member prints as "?" or 0.
    std::ostringstream s;
    s << report.value("outcome", "?") << " as the " << report.value("side", "?") << ", tiles "
      << report.value("tilesByPlayer", 0) << " by the player and " << report.value("tilesByComputer", 0)
      << " by the computer, " << report.value("tilesLeft", 0) << " left, " << report.value("caught", 0) << " caught, "
      << report.value("escaped", 0) << " escaped, " << report.value("gameSeconds", 0.0) << " game seconds; digest "
      << digest;
    return s.str();
}

// Returns the exit status, so a check in Replay can report and leave in one statement.
int Refuse(const std::string& file, const std::string& why) {
    std::cerr << "tilechase: replay " << file << ": " << why << "\n";
    return 2;
}

// Checks the header first, then moves to a scratch folder, picks window or headless, plays, and
// compares digests. A bad file is thus refused before any folder or window is made.
int Replay(const ReplayOptions& o) {
    std::string error;
    const std::optional<engine::ReplayFile> replay = engine::ReplayFile::Read(o.file, error);
    if (!replay) return Refuse(o.file, error);
    const engine::OrderedJson& h = replay->header;
    const std::string version = h.value("version", std::string());
    if (h.value("game", std::string()) != "Tilechase") return Refuse(o.file, "not a Tilechase replay");
    // Compared before the kind and setup are read, so a replay from another version is refused for
    // its version and not for some detail of its header.
    if (version != engine::Application::version())
        return Refuse(o.file, "recorded by Tilechase " +
                                  (version.empty() ? std::string("of no stated version") : version) +
                                  ", and this is Tilechase " + engine::Application::version() +
                                  ", which plays the replays of its own version only");
    const std::string kind = h.value("kind", std::string());
    if (kind != "match" && kind != "game") return Refuse(o.file, "of an unknown kind (expected \"match\" or \"game\")");
    std::optional<MatchPlan> plan;
    // `plan` is set for a "match" replay only; its presence later selects the function that plays
    // the file.
    if (kind == "match" && !(plan = PlanOfReplay(*replay, error))) return Refuse(o.file, error);
    // PlayGameReplay reads the seed without testing it, so it is checked here.
    if (kind == "game" && !(h.contains("seed") && h["seed"].is_number_unsigned()))
        return Refuse(o.file, "the header lacks its seed");
    const auto recordedReport = h.find("report");
    const std::string recordedDigest = h.value("digest", std::string());
    // Tested before playing, since a replayed result means nothing without a recorded one to
    // compare it with.
    if (recordedReport == h.end() || !recordedReport->is_object() || recordedDigest.size() != 64)
        return Refuse(o.file, "the header lacks the recorded result or its digest");

    // A replay never plays on the player's own data.
    const engine::TempDataFolder scratch;
    // Status 1 and not 2, because the replay file is not at fault.
    if (!scratch.ok()) return 1;
    // Has to come before playback, which writes the recorded save into this folder.
    engine::Application::SetPersistentDataPath(scratch.path());
    engine::Log::SetStderr(false);
    // With the log's own stderr output off, this sink lets errors alone through, so the result
    // lines are not buried in log text.
    engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) std::cerr << "tilechase: " << line << "\n";
    });
    RegisterGameComponents();
    // In the window when there is a display (and neither --headless nor a failed window says otherwise).
    std::optional<ReplayViewer> viewer;
    // If the window fails to open, the viewer is dropped and the rest runs as with --headless.
    if (!o.headless && DisplayAvailable()) {
        viewer.emplace();
        if (!viewer->Open()) {
            std::cerr << "tilechase: no window could be opened; replaying headless\n";
            viewer.reset();
        }
    }
    // The watch holds a pointer to the viewer, so the viewer must stay in place until playback
    // returns. Without a viewer the watch is empty and playback does not call it.
    const ReplayWatch watch = viewer ? viewer->Watch() : ReplayWatch{};
    std::optional<ReplayedMatch> played = plan ? PlayMatchReplay(*replay, *plan, watch)
                                               : PlayGameReplay(*replay, watch);
    // Comes before the test for a stopped replay, so a replay ended with Escape still leaves its
    // picture.
    if (viewer && !o.screenshot.empty() && !viewer->SaveLastFrame(o.screenshot)) return 1;
    // A stopped replay gets no verdict: the digests are not compared, and the status is 0.
    if (viewer && viewer->stopped()) {
        std::cout << "recorded: " << Told(*recordedReport, recordedDigest) << "\n";
        std::cerr << "tilechase: the replay was stopped before its end\n";
        return 0;
    }
    std::cout << "recorded: " << Told(*recordedReport, recordedDigest) << "\n";
    // Only a "game" replay can come back empty; a "match" replay always returns a result.
    if (!played) {
        std::cerr << "tilechase: the replay did not end as recorded: no match ended within its "
                  << replay->frames.size() << " frames\n";
        return 1;
    }
    std::cout << "replayed: " << Told(played->line, played->digest) << "\n";
    // The digest alone decides. The per-frame checks below only help to find where the two runs
    // parted: after `lastMatch` and, if a check differed, no later than `firstMismatch`.
    if (played->digest == recordedDigest) return 0;
    std::cerr << "tilechase: the replay did not end as recorded; ";
    if (played->firstMismatch)
        std::cerr << "it first differs at frame " << *played->firstMismatch << " (frame " << played->lastMatch
                  << " still agreed)\n";
    else
        std::cerr << "every stored check agreed, so the first frame that differs is not known (it lies after frame "
                  << played->lastMatch << ")\n";
    return 1;
}

}  // namespace

// Declares the subcommand and its options; Replay runs from the callback, once the command line
// has been parsed.
void AddReplayCommand(CLI::App& app) {
    // Shared, because the parser writes into these fields after this function has returned; the
    // callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* cmd = app.add_subcommand(
        "replay",
        "Play a recorded match (--record) back through the same input path, print the recorded and the "
        "replayed result with their digests, and fail (exit status 1) with the first frame that differs "
        "when they do not match. A file that is not a replay of this version: one line, exit status 2.");
    cmd->add_option("FILE", options->file, "The replay file")->required();
    cmd->add_flag("--headless", options->headless,
                  "Play it back without a window (the default when there is no display). In the window: Up and "
                  "Down for 1x, 2x and 4x, Space to pause, Escape to stop");
    cmd->add_option("--screenshot", options->screenshot, "In the window: a PNG of the replay's last frame")
        ->type_name("FILE");
    cmd->callback([options] {
        // A status other than 0 leaves as an exception that carries it to the parser's caller; 0
        // simply returns.
        if (const int status = Replay(*options); status != 0) throw CLI::RuntimeError(status);
    });
}
