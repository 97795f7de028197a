/*
 * Runs the local backend tool as a child process and prepares altered copies of its answer files.
 * The constructor spawns the process without waiting for it to be ready, so a test calls
 * WaitUntilListening before sending requests. A positive pid_ means there is a child that the
 * destructor must stop.
 */
#include "support/LocalBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "support/Binary.h"

extern char** environ;

namespace testsupport {

LocalBackend::LocalBackend(int port, const std::filesystem::path& folder) : port_(port) {
    std::vector<std::string> args = {TILECHASE_LOCAL_BACKEND, "--port", std::to_string(port)};
    if (!folder.empty()) {
        args.emplace_back("--folder");
        args.push_back(folder.string());
    }
    // These pointers refer to the strings in `args`, which must not change or go away before the
    // spawn; the closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TILECHASE_LOCAL_BACKEND, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
}

LocalBackend::~LocalBackend() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting after the signal reaps the child, so no zombie remains and the process has ended
    // before the test goes on.
    waitpid(pid_, &status, 0);
}

bool LocalBackend::WaitUntilListening() {
    // At most 1000 attempts with 10 ms pauses, so about ten seconds of sleeping before giving up.
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (ok) return true;
        int status = 0;
        // WNOHANG makes this a poll: it matches once the child has exited, and otherwise the loop
        // tries again.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;  // exited and reaped: nothing left to stop
            return false;
        }
        usleep(10000);
    }
    return false;
}

std::string LocalBackend::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::filesystem::path BackendWithPlacementType(const std::filesystem::path& packaged, const std::filesystem::path& into,
                                               const std::string& placement, const std::string& type) {
    std::filesystem::copy(packaged, into, std::filesystem::copy_options::recursive);
    const std::filesystem::path placements = into / "fetchadplacements.json";
    std::string text = ReadText(placements);
    const std::string head = R"({"Placement": ")" + placement + R"(", "PlacementType": )";
    const std::string network = head + R"("Network")";
    const std::size_t at = text.find(network);
    // The search is literal, spacing included, so a reformatted answer file counts as not naming
    // the placement. The copy in `into` already exists by then, unmodified.
    if (at == std::string::npos) return {};
    text.replace(at, network.size(), head + "\"" + type + "\"");
    std::ofstream(placements, std::ios::trunc) << text;
    return into;
}

}  // namespace testsupport
