#include "WorkerPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Running {
    long index;
    pid_t pid;
    int fd;
    std::string output;
};

/// Writes all of `text` to `fd`; false on an error.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void RunChild(const WorkerPool::Job& job, long index, int fd) {
    int status = 0;
    try {
        status = WriteAll(fd, job(index)) ? 0 : 3;
    } catch (...) {
        status = 4;
    }
    std::fflush(nullptr);
    _exit(status);
}

bool Start(const WorkerPool::Job& job, long index, std::vector<Running>& running) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        RunChild(job, index, fds[1]);
    }
    close(fds[1]);
    running.push_back({index, pid, fds[0], {}});
    return true;
}

/// Reads what is there; true once the child closed its end.
bool Drain(Running& r) {
    char buffer[4096];
    const ssize_t n = read(r.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n > 0) {
        r.output.append(buffer, static_cast<std::size_t>(n));
        return false;
    }
    return true;
}

bool Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool WorkerPool::Run(long count, const Job& job, const Collect& collect) {
    std::vector<Running> running;
    std::map<long, std::pair<bool, std::string>> done;
    long next = 0, emitted = 0;
    bool allOk = true;
    while (emitted < count) {
        while (next < count && static_cast<int>(running.size()) < workers_) {
            if (!Start(job, next, running)) {
                done[next] = {false, "could not start a worker process"};
            }
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return false;
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || !Drain(running[i])) continue;
            close(running[i].fd);
            const bool ok = Reap(running[i].pid);
            done[running[i].index] = {ok, std::move(running[i].output)};
            running.erase(running.begin() + static_cast<long>(i));
        }
        for (auto it = done.find(emitted); it != done.end(); it = done.find(emitted)) {
            allOk = allOk && it->second.first;
            collect(emitted, it->second.first, it->second.second);
            done.erase(it);
            ++emitted;
        }
    }
    return allOk;
}
