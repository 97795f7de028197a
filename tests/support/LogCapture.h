/*
 * Registers a sink with the platform log and stores each line with its level, in order, in a list
 * that tests can search or clear.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace testsupport {

/// Collects the platform log lines written while it lives, and silences stderr meanwhile.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    LogCapture() {
        engine::Log::SetStderr(false);
        id_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view t) {
            // The text arrives as a view, so it is copied to outlive the call.
            lines.push_back({l, std::string(t)});
        });
    }
    ~LogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetStderr(true);
    }
    // The sink holds `this` and the destructor removes it by id, so a copy would receive no lines
    // and would unhook the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const {
        for (auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    std::vector<Line> lines;

private:
    int id_ = 0;
};

}  // namespace testsupport
