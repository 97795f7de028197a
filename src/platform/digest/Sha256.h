#pragma once

#include <string>
#include <string_view>

namespace engine {

/// SHA-256 of the bytes of `bytes` (pass UTF-8 text as it is), rendered as 64 lower-case
/// hexadecimal digits, two per byte in order, no separators. Computed with OpenSSL's EVP
/// interface. Returns an empty string (and logs an error) only if OpenSSL itself fails, which
/// happens on allocation failure; no real digest is ever empty.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
