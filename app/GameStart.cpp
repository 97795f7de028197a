/*
 * Loads the first scene and takes a UI script from file to exit status. ReadUiScript turns the
 * file into steps, AddUiScript puts a runner with such steps into a world, and UiScriptStatus
 * judges the runner after the run. AddUiScript takes the steps from StartOptions and does not read
 * the file, so the caller must have stored them there.
 */
#include <iostream>

#include "Commands.h"
#include "assembly/GameScenes.h"
#include "assembly/autopilot/Autopilot.h"
#include "framework/SaveData.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiScriptRunner.h"

void LoadGameStart(engine::World& world) {
    // Registration comes first, since the load asks for one of the registered scenes.
    GameScenes::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GameScenes::kSplash);
}

std::optional<std::vector<engine::UiScript::Step>> ReadUiScript(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = engine::UiScript::ReadFile(path, error);
    if (!text) {
        std::cerr << "tilechase: --ui-script: " << error << "\n";
        return std::nullopt;
    }
    std::vector<engine::UiScript::Problem> problems;
    std::optional<std::vector<engine::UiScript::Step>> steps = engine::UiScript::Parse(*text, problems);
    // Prints each problem found and not just the first, so a script can be corrected in one go.
    if (!steps)
        for (const auto& p : problems) std::cerr << "tilechase: " << path << ":" << p.line << ": " << p.message << "\n";
    return steps;
}

engine::UiScriptRunner* AddUiScript(engine::World& world, const StartOptions& options, bool windowed) {
    auto& runner = world.CreateObject("UiScript").AddComponent<engine::UiScriptRunner>();
    runner.Load(options.uiSteps, options.uiScript);
    runner.dumpOut = &std::cout;
    runner.quitWhenDone = windowed;
    engine::World* in = &world;
    runner.autopilot = [in](bool on) -> std::string {
        engine::GameObject* bot = in->Find("Autopilot");
        // Asking for the state already reached does nothing: a second "on" finds the bot and adds
        // no other, and "off" without a bot is ignored.
        if (on && !bot) {
            engine::GameObject& o = in->CreateObject("Autopilot");
            o.DontDestroyOnLoad();
            o.AddComponent<Autopilot>();  // plays the player's side; stops at the end dialogue
        } else if (!on && bot) {
            in->Destroy(bot);
        }
        return {};
    };
    return &runner;
}

int UiScriptStatus(const engine::UiScriptRunner& runner) {
    if (!runner.failed()) return 0;
    std::cerr << "tilechase: " << runner.failure() << "\n";
    return 1;
}
