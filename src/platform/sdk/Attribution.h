#pragma once

#include <string>

namespace engine::sdk {

/// Why the app reports an open.
enum class AppOpen { Start, Resume };

/// An install-attribution SDK: the app reports each open (start, and each return from the
/// background) with its API key. The key is a secret of the build: implementations never log
/// it or store it in the clear.
class Attribution {
public:
    virtual ~Attribution() = default;

    /// Gets the SDK's instance for `apiKey` and asks it to connect.
    virtual void Connect(const std::string& apiKey, AppOpen reason) = 0;
};

const char* ToString(AppOpen reason);

}  // namespace engine::sdk
