#include "platform/app/Application.h"

#include <cstdlib>

#include "platform/core/World.h"

namespace engine {
namespace {
struct AppState {
    std::string company = "TovaniInteractive";
    std::string product = "Tilechase";
    std::string version = "0.1.0";
    std::string bundle = "com.pulsargames.tilechase";
    std::filesystem::path dataPath = "resources";
    std::filesystem::path persistent;
    bool persistentSet = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool quit = false;
};
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

const std::string& Application::companyName() { return State().company; }
const std::string& Application::productName() { return State().product; }
const std::string& Application::version() { return State().version; }
const std::string& Application::bundleIdentifier() { return State().bundle; }
const std::filesystem::path& Application::dataPath() { return State().dataPath; }

const std::filesystem::path& Application::persistentDataPath() {
    AppState& s = State();
    if (!s.persistentSet) SetPersistentDataPath(DefaultPersistentDataPath());
    return s.persistent;
}

void Application::SetIdentity(std::string company, std::string product, std::string version, std::string bundle) {
    AppState& s = State();
    s.company = std::move(company);
    s.product = std::move(product);
    s.version = std::move(version);
    s.bundle = std::move(bundle);
}

void Application::SetDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

void Application::SetPersistentDataPath(std::filesystem::path path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    State().persistent = std::move(path);
    State().persistentSet = true;
}

std::filesystem::path Application::DefaultPersistentDataPath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / State().company / State().product;
}

ScreenOrientation Application::orientation() {
    if (World* w = World::Active()) return w->Service<Screen>().orientation();
    return State().orientation;
}

void Application::SetOrientation(ScreenOrientation o) {
    State().orientation = o;
    if (World* w = World::Active()) w->Service<Screen>().SetOrientation(o);
}

void Application::RequestQuit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

}  // namespace engine
