#include "WorkerPool.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

namespace {

/// A worker from its fork until it is reaped. Its slot is free once its output is in (the
/// pipe closed): the kernel's teardown of the exiting process then overlaps the next job.
struct Running {
    long index;
    pid_t pid;
    int fd;     ///< the output pipe; -1 once closed
    int pidfd;  ///< readable once the process has exited; -1 when the kernel has none
    std::string output;

    bool playing() const { return fd >= 0; }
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
    close(fd);  // the output is complete: the parent may start the next job while this one exits
    _exit(status);
}

/// A descriptor that polls readable once `pid` has exited, or -1 (through syscall: this
/// glibc's <sys/pidfd.h> declares pidfd_open without C linkage).
int PidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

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
    running.push_back({index, pid, fds[0], PidFd(pid), {}});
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

/// Whether the worker has exited (false: still exiting, ask again); `ok` tells how.
bool Reap(pid_t pid, bool wait, bool& ok) {
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid, &status, wait ? 0 : WNOHANG)) < 0)
        if (errno != EINTR) {
            ok = false;
            return true;
        }
    if (got == 0) return false;
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

int Playing(const std::vector<Running>& running) {
    int n = 0;
    for (const Running& r : running) n += r.playing() ? 1 : 0;
    return n;
}

}  // namespace

bool WorkerPool::Run(long count, const Job& job, const Collect& collect) {
    std::vector<Running> running;
    std::map<long, std::pair<bool, std::string>> done;
    long next = 0, emitted = 0;
    bool allOk = true;
    while (emitted < count) {
        while (next < count && Playing(running) < workers_) {
            if (!Start(job, next, running)) {
                done[next] = {false, "could not start a worker process"};
            }
            ++next;
        }
        // A playing worker is watched through its pipe, an exiting one through its pidfd.
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.playing() ? r.fd : r.pidfd, POLLIN, 0});
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return false;
        for (std::size_t i = running.size(); i-- > 0;) {
            Running& r = running[i];
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (r.playing()) {
                if (!Drain(r)) continue;
                close(r.fd);
                r.fd = -1;
            }
            bool ok = false;
            if (!Reap(r.pid, r.pidfd < 0, ok)) continue;
            if (r.pidfd >= 0) close(r.pidfd);
            done[r.index] = {ok, std::move(r.output)};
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
