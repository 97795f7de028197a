#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A web address split by libcurl's URL parser. Only http and https addresses with a host
/// are accepted.
struct WebAddress {
    std::string scheme;  ///< "http" or "https", lower case.
    std::string host;    ///< Without brackets for IPv6.
    std::string path;    ///< "/" when the address has none.
    int port = 0;        ///< The port named, or the scheme's own (80, 443).

    /// The parsed address, or none when `url` is not an http(s) address with a host.
    static std::optional<WebAddress> Parse(std::string_view url);

    /// 127.0.0.0/8, ::1 or "localhost".
    bool IsLoopback() const;
    /// https anywhere, or http to this machine only: what may carry the backend's signature.
    bool IsSecureOrLoopback() const { return scheme == "https" || IsLoopback(); }
    /// Same scheme, host and port: where a form may go again.
    bool SameOrigin(const WebAddress& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

}  // namespace engine
