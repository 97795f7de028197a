/*
 * Appends JSON records to a file, one per line, and reads them back. The file is opened and closed
 * for each record, so no descriptor is held between calls.
 */
#include "platform/sdk/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/files/Files.h"

namespace engine::sdk {

bool JsonLinesFile::Append(const OrderedJson& record) const {
    // Indent -1 keeps the record on one line, and the replace handler substitutes invalid UTF-8,
    // which would otherwise throw.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const int fd = Files::OpenForWriting(path_, Files::WriteMode::Append);
    if (fd < 0) return false;  // said by OpenForWriting
    std::size_t written = 0;
    while (written < line.size()) {
        // A short write resumes where it stopped: if 60 of 100 bytes went out, the next call sends
        // the remaining 40.
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool ok = written == line.size() && ::close(fd) == 0;
    if (written != line.size()) ::close(fd);
    if (!ok) Log::Warning("Cannot append to " + path_.string() + ": " + std::strerror(errno));
    return ok;
}

std::vector<Json> JsonLinesFile::ReadAll() const {
    std::vector<Json> out;
    const auto text = Files::ReadAll(path_);
    if (!text) return out;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Blank and cut-off lines fail to parse and are skipped without a message.
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace engine::sdk
