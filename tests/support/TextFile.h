#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// The whole content of the file at `p`, byte for byte; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& p);

}  // namespace testsupport
