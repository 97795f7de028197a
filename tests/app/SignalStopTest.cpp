// SIGTERM and SIGINT, as a desktop session's logout or a terminal's Ctrl-C send them: the game
// ends as it does when its window is closed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadText;

class SignalStopTest : public ::testing::Test {
protected:
    /// Starts the game headless on a script that waits 200 hours of game time, which takes minutes
    /// even at the speed of a headless menu frame (ten minutes of it take a tenth of a second), so
    /// the run is still going when the signal comes; its temporary folders go under tmp.
    pid_t Start(const std::string& args) {
        std::ofstream script(dir / "steps.ui");
        for (int hour = 0; hour < 200; ++hour) script << "wait 3600\n";
        script.close();
        fs::create_directories(tmp);
        const std::string command = "exec env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + tmp.string() + " " +
                                    TILECHASE_BINARY + " --headless --ui-script " + (dir / "steps.ui").string() +
                                    " " + args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string() +
                                    " </dev/null";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    /// The Player.log of the run once the run has begun writing it (the signals are handled from
    /// before then), or "" when it never does within a minute.
    static std::string StartedLog(const std::function<fs::path()>& where) {
        for (int i = 0; i < 600; ++i) {
            const fs::path log = where();
            if (!log.empty()) {
                const std::string text = ReadText(log);
                if (text.find("Random seed") != std::string::npos) return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    fs::path TemporaryLog() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp, ec))
            if (fs::exists(e.path() / "Player.log")) return e.path() / "Player.log";
        return {};
    }

    testsupport::TempFolder temp{"signals"};
    const fs::path dir = temp.path();
    const fs::path tmp = dir / "tmp";
    const fs::path data = dir / "data";
};

TEST_F(SignalStopTest, ASignalEndsTheRunAsClosingTheWindowSavingAndRemovingItsTemporaryFolder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(tmp);
        fs::remove_all(data);

        // On a temporary data folder (no --data-dir): it is gone afterwards.
        pid_t pid = Start("");
        ASSERT_FALSE(StartedLog([&] { return TemporaryLog(); }).empty()) << ReadText(dir / "err");
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << "the script did not reach its end";
        EXPECT_NE(ReadText(dir / "err").find("stopped before the UI script"), std::string::npos) << ReadText(dir / "err");
        EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary data folder was left behind";

        // On the player's folder: the progress is saved on the way out.
        pid = Start("--data-dir " + data.string());
        ASSERT_FALSE(StartedLog([&] { return data / "Player.log"; }).empty()) << ReadText(dir / "err");
        fs::remove(data / "SavedGame.json");
        ::kill(pid, signal);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(fs::exists(data / "SavedGame.json")) << "the progress was not saved";
        EXPECT_NE(ReadText(data / "Player.log").find("Quit requested; the progress is saved"), std::string::npos);
    }
}

}  // namespace
