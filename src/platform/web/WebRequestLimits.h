#pragma once

#include <cstddef>

namespace engine {

/// Bounds every request of a WebClient carries, so a silent or endless server cannot hold a
/// routine (or fill the disk) for ever. libcurl itself never gives up by default.
struct WebRequestLimits {
    /// Milliseconds to establish the connection (TCP and TLS). [Limit: >= 1]
    long connectTimeoutMs = 10000;
    /// Milliseconds for a whole request or form post, connection included. [Limit: >= 1]
    long requestTimeoutMs = 30000;
    /// Milliseconds for a whole download; creatives and videos are larger. [Limit: >= 1]
    long downloadTimeoutMs = 300000;
    /// A transfer slower than lowSpeedBytes per second for lowSpeedSeconds is ended.
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 20;
    /// Largest answer body kept in memory, in bytes. [Limit: >= 1]
    std::size_t maxAnswerBytes = 4u << 20;
    /// Largest downloaded file, in bytes. [Limit: >= 1]
    std::size_t maxDownloadBytes = 256u << 20;
    /// Redirects followed; 0 follows none.
    long maxRedirects = 5;
};

}  // namespace engine
