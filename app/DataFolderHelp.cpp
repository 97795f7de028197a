/*
 * Builds the list of data folder files that follows the options in the help text, entry by entry
 * in one string that becomes the app's footer. Several names come from constants of the classes
 * concerned; SavedGame.json, Player.log and the creative folders are spelled out here, so renaming
 * one of those means changing this text too.
 */
#include <CLI/CLI.hpp>

#include <string>

#include "Commands.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsSandbox.h"
#include "platform/sdk/AttributionSandbox.h"
#include "platform/sdk/native/BillingLedger.h"
#include "platform/sdk/native/NotificationSchedule.h"

namespace {

/// One entry of the list: the name padded to the column CLI11 uses for option descriptions.
std::string Entry(const std::string& name, const std::string& what) {
    constexpr std::size_t kColumn = 30;
    std::string line = "  " + name;
    // Names of up to 26 characters are padded to column 30: "Player.log" takes 12 with its indent
    // and gets 18 spaces. A longer name gets two spaces, so it never runs into its description.
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : std::string("  ");
    return line + what + "\n";
}

}  // namespace

void AddDataFolderHelp(CLI::App& app) {
    const std::string lock = engine::Application::productName() + ".lock";
    std::string text = "Files in the data folder (--data-dir):\n";
    text += Entry("SavedGame.json", "The player's progress: levels, coins, characters, volumes, with a digest");
    text += Entry("Player.log", "The log of the last game start or simulation, beginning with its seed");
    text += Entry(engine::PlayerPrefs::kFileName, "Preferences, such as the privacy consent choice");
    text += Entry(lock, "Held while a game runs, so that a second copy cannot use the folder");
    text += Entry(engine::sdk::AnalyticsSandbox::kFileName, "Analytics events of the test sandbox, one JSON line each");
    text += Entry(engine::sdk::AttributionSandbox::kFileName, "App opens (start, resume) of the test sandbox");
    text += Entry(engine::native::BillingLedger::kFileName, "Products bought in the test store");
    text += Entry(engine::native::NotificationSchedule::kFileName, "The reminder notifications scheduled");
    text += Entry("1/, 2/, ...", "House-ad creatives downloaded, a folder for each promoted game");
    app.footer(text);
}
