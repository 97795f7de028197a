#pragma once

#include <functional>
#include <string>

/// Runs numbered jobs, each in a child process of its own, at most `workers` at a time, and
/// hands their outputs back in job order whatever order they finish in. A job's slot is free
/// once its output is in; the process may still be exiting while the next job starts.
///
/// A job runs in a fresh fork of this process, so it starts from exactly the state the pool
/// was started from (process-wide singletons included) and nothing it does reaches the next
/// job: one job's output does not depend on which worker or which jobs ran before it.
class WorkerPool {
public:
    /// Runs in the child; returns the job's output (one line, say).
    using Job = std::function<std::string(long index)>;
    /// Runs in the parent, in job order. `ok` is false when the child died or exited badly;
    /// `output` then holds what it wrote before.
    using Collect = std::function<void(long index, bool ok, const std::string& output)>;

    explicit WorkerPool(int workers) : workers_(workers < 1 ? 1 : workers) {}

    /// Runs jobs 0 .. count-1. Returns false when any job failed.
    bool Run(long count, const Job& job, const Collect& collect);

private:
    int workers_;
};
