/*
 * Splits an address with libcurl's parser and normalises the parts, so that later checks on
 * scheme, host and port can be plain comparisons. Parse yields nothing unless scheme and host
 * pass, and IsLoopback judges the resulting host text without resolving names.
 */
#include "platform/web/WebAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// Copies the part out because libcurl allocates the string and expects it back through curl_free.
std::optional<std::string> Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(u, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view url) {
    // Control characters and spaces are refused before parsing: libcurl would otherwise
    // percent-encode some of them and hand a different address on.
    if (url.empty() || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    const std::string text(url);
    std::optional<WebAddress> out;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        auto scheme = Part(u, CURLUPART_SCHEME);
        auto host = Part(u, CURLUPART_HOST);
        auto path = Part(u, CURLUPART_PATH);
        auto port = Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (scheme && host && !host->empty()) {
            std::transform(scheme->begin(), scheme->end(), scheme->begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (*scheme == "http" || *scheme == "https") {
                std::string h = *host;
                // "[::1]" becomes "::1", the form inet_pton accepts in IsLoopback.
                if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
                std::transform(h.begin(), h.end(), h.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                out = WebAddress{*scheme, h, path && !path->empty() ? *path : "/", port ? std::atoi(port->c_str()) : 0};
            }
        }
    }
    curl_url_cleanup(u);
    return out;
}

bool WebAddress::IsLoopback() const {
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace engine
