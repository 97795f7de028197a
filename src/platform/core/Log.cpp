/*
 * Escapes a message once and hands the same text to stderr, the open file and the registered
 * sinks, in that order. Info, Warning and Error only pick the level; Write does the work. The
 * destinations sit in one shared state, which OpenFile, CloseFile, SetStderr and the sink calls
 * change between writes.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/files/Files.h"

namespace engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
// Built on first use, so logging works even from another static object's constructor.
LogState& State() {
    static LogState s;
    return s;
}
void WriteLine(std::FILE* f, LogLevel level, std::string_view message) {
    std::fprintf(f, "[%s] ", Log::LevelName(level));
    std::fwrite(message.data(), 1, message.size(), f);
    std::fputc('\n', f);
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

std::string Log::Escaped(std::string_view message) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        // Unsigned, because a signed char would make UTF-8 bytes negative and so count as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    const std::string text = Escaped(raw);
    const std::string_view message = text;
    LogState& s = State();
    if (s.toStderr) WriteLine(stderr, level, message);
    if (s.file) {
        WriteLine(s.file, level, message);
        // Flushed per line, so lines already written survive a crash of the process.
        std::fflush(s.file);
    }
    // Sinks run in id order; the view points into `text`, so a sink that keeps the message must
    // copy it.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // The old file closes first, so after a failed open no file is in use.
    CloseFile();
    const int fd = Files::OpenForWriting(path, Files::WriteMode::Truncate);
    if (fd < 0) return false;
    State().file = ::fdopen(fd, "w");
    // fdopen takes over the descriptor only when it succeeds.
    if (!State().file) ::close(fd);
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }

int Log::AddSink(Sink sink) {
    // Ids are not reused, so a stale id cannot remove a newer sink.
    const int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

}  // namespace engine
