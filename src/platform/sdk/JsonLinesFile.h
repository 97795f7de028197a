#pragma once

#include <filesystem>

#include "platform/json/JsonFields.h"

namespace engine::sdk {

/// A log of records kept as JSON lines: one compact JSON object per line, appended.
///
/// Each record is written with one write() on a file opened for appending, so records of one
/// process never interleave and a crash loses at most the last, partial line (readers skip a
/// line that does not parse). The file is opened as Files::OpenForWriting opens: a symlink,
/// FIFO or device at the path is set aside (one warning) instead of followed or waited on.
/// Main thread only.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }
    /// Appends `record` and a newline; false (and a logged warning) when it could not be written.
    bool Append(const OrderedJson& record) const;
    /// Every line of the file that parses as JSON, in order (tests, tools).
    std::vector<Json> ReadAll() const;

private:
    std::filesystem::path path_;
};

/// The current UTC time as "YYYY-MM-DDThh:mm:ssZ", for records' "time" member.
std::string UtcTimestamp();

}  // namespace engine::sdk
