#include "platform/app/Application.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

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
};
/// Outside AppState: a signal handler sets it, so it must be lock-free and constant-initialised.
std::atomic<bool> gQuit{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void QuitOnSignal(int) { gQuit.store(true); }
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
    if (!s.persistentSet) {
        // With no absolute folder to use, the path stays empty: savers then keep everything in
        // memory rather than write into whatever the working directory happens to be.
        if (const auto folder = DefaultPersistentDataPath()) SetPersistentDataPath(*folder);
        else s.persistentSet = true;
    }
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

namespace {

/// The value of an environment variable when it is an absolute path, else none.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

/// The account's home folder from the user database, when it is absolute.
std::optional<std::filesystem::path> HomeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> Application::DefaultPersistentDataPath() {
    // The base-directory rules: a relative XDG_DATA_HOME is invalid and ignored.
    std::optional<std::filesystem::path> base = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!base) {
        std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
        if (!home) home = HomeFromUserDatabase();
        if (!home) return std::nullopt;
        base = *home / ".local" / "share";
    }
    return *base / State().company / State().product;
}

ScreenOrientation Application::orientation() {
    if (World* w = World::Active()) return w->Service<Screen>().orientation();
    return State().orientation;
}

void Application::SetOrientation(ScreenOrientation o) {
    State().orientation = o;
    if (World* w = World::Active()) w->Service<Screen>().SetOrientation(o);
}

void Application::RequestQuit() { gQuit.store(true); }
bool Application::quitRequested() { return gQuit.load(); }
void Application::ClearQuitRequest() { gQuit.store(false); }

void Application::QuitOnSignals() {
    struct sigaction action{};
    action.sa_handler = QuitOnSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, for a run that no longer reaches its frame loop.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace engine
