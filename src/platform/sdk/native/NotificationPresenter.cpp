/*
 * Turns a notification that has come due into a log line and, when the desktop switch is on, a
 * child process that displays it. Show records the text first, then Launch spawns the program
 * without waiting for it and keeps its process ID. Those IDs are shared by the other methods: each
 * Launch, and the destructor, collects the children that have exited, so they do not pile up as
 * zombies.
 */
#include "platform/sdk/native/NotificationPresenter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/native/LocalNotification.h"

extern char** environ;

namespace engine::native {
namespace {

/// The resource file `name` when it is a plain file name (no folder, no "..") that exists.
std::string ResourceFile(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
    std::error_code ec;
    const auto path = Resources::Root() / name;
    return std::filesystem::is_regular_file(path, ec) ? std::filesystem::absolute(path, ec).string() : std::string{};
}

}  // namespace

NotificationPresenter::~NotificationPresenter() { ReapFinished(); }

std::vector<std::string> NotificationPresenter::Arguments(const LocalNotification& n) {
    std::vector<std::string> args{"--app-name=" + Application::productName()};
    if (const auto icon = ResourceFile(n.largeIcon); !icon.empty()) args.push_back("--icon=" + icon);
    if (const auto sound = ResourceFile(n.soundName); !sound.empty())
        args.push_back("--hint=string:sound-file:" + sound);
    args.push_back("--");  // what follows is text, even when it starts with '-'
    args.push_back(n.title.empty() ? Application::productName() : n.title);
    args.push_back(n.body);
    return args;
}

void NotificationPresenter::Show(const LocalNotification& n) {
    const std::string title = n.title.empty() ? Application::productName() : n.title;
    Log::Info("Notification: " + title + ": " + n.body);
    shown_.push_back(title + ": " + n.body);
    if (desktop) Launch(Arguments(n));
}

void NotificationPresenter::Launch(const std::vector<std::string>& arguments) {
    ReapFinished();
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in owned, so owned must be complete before this loop and
    // stay alive until the spawn call.
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The daemon's complaints (no session bus, say) would only clutter the game's own output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number rather than setting errno, so it is this value that
    // strerror describes.
    const int error = ::posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        Log::Warning("Notification: cannot start " + program + ": " + std::strerror(error) +
                     " (shown in the log only)");
        return;
    }
    running_.push_back(pid);
}

void NotificationPresenter::WaitForLaunched() {
    for (pid_t pid : running_) {
        // A signal can interrupt the wait, so EINTR tries again; any other failure moves on to the
        // next child.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    running_.clear();
}

void NotificationPresenter::ReapFinished() {
    // With WNOHANG waitpid gives 0 while the child still runs, its ID once it has exited and -1 on
    // an error; only the 0 case stays in the list.
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine::native
