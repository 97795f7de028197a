/*
 * Hashes a byte string through OpenSSL's EVP interface and returns the digest as hexadecimal text,
 * with one fetched algorithm object shared by all calls.
 */
#include "platform/digest/Sha256.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/core/Log.h"

namespace engine {
namespace {

/// The SHA-256 implementation, fetched once: an explicit fetch avoids OpenSSL's per-call
/// lookup of the algorithm.
const EVP_MD* Sha256() {
    // A failed fetch is kept too: the pointer then stays null, and each later Sha256Hex call logs
    // an error and returns an empty string.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                                    &EVP_MD_free);
    return md.get();
}

std::string ToLowerHex(const unsigned char* bytes, unsigned int count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(count * 2u, '0');
    for (unsigned int i = 0; i < count; ++i) {
        // The high four bits come first, so byte 0x3f becomes "3f".
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* md = Sha256();
    if (!md || EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1) {
        Log::Error("Sha256Hex: OpenSSL could not compute the digest");
        return {};
    }
    return ToLowerHex(digest, length);
}

}  // namespace engine
