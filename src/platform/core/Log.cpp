#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    static LogState s;
    return s;
}
void WriteLine(std::FILE* f, LogLevel level, std::string_view message) {
    std::fprintf(f, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.toStderr) WriteLine(stderr, level, message);
    if (s.file) {
        WriteLine(s.file, level, message);
        std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    CloseFile();
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }

int Log::AddSink(Sink sink) {
    const int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

}  // namespace engine
