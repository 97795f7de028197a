#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The platform log: every line goes to stderr (unless muted) and to the log file once one is
/// opened (Player.log in the persistent data folder). Extra sinks let tests read the lines.
/// Messages often carry text from outside (answers, file names, scripts), so every line is
/// written escaped (Escaped): one message is always one line, and nothing reaches the terminal
/// as a control sequence.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// `message` with its control characters written out: "\n", "\r", "\t", and "\xNN" for
    /// the other bytes below 0x20 and for 0x7f (ESC is "\x1b", NUL "\x00").
    static std::string Escaped(std::string_view message);

    /// Opens (truncating) the log file; later lines are appended and flushed. Opened as
    /// Files::OpenForWriting opens: a link, FIFO or device at the path is set aside, not
    /// followed or waited on.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    static void SetStderr(bool enabled);
    /// Adds a sink; returns its id for RemoveSink. The caller keeps anything the sink captures alive.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
