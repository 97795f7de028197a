// Wall time and the instructions this thread ran in user space (Linux perf events), read
// together. On a shared, loaded machine the instruction counts compare two pieces of work far
// more steadily than their times do; the times are reported alongside.
#pragma once

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace benchsupport {

struct Reading {
    std::chrono::steady_clock::time_point time;
    std::uint64_t instructions = 0;
};

/// Seconds and instructions, summed.
struct Cost {
    double seconds = 0, instructions = 0;
    Cost& operator+=(const Cost& o) {
        seconds += o.seconds;
        instructions += o.instructions;
        return *this;
    }
    Cost operator-(const Cost& o) const { return {seconds - o.seconds, instructions - o.instructions}; }
};

class Meter {
public:
    Meter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~Meter() {
        if (fd_ >= 0) close(fd_);
    }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    /// False where the kernel refuses the counter; instruction figures then read 0.
    bool counts() const { return fd_ >= 0; }

    Reading Now() const {
        Reading r;
        if (fd_ >= 0 && read(fd_, &r.instructions, sizeof(r.instructions)) != sizeof(r.instructions)) r.instructions = 0;
        r.time = std::chrono::steady_clock::now();
        return r;
    }
    Cost Since(const Reading& start) const {
        const Reading now = Now();
        return {std::chrono::duration<double>(now.time - start.time).count(),
                static_cast<double>(now.instructions - start.instructions)};
    }

private:
    int fd_ = -1;
};

}  // namespace benchsupport
