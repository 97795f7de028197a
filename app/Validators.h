#pragma once

// Validators for command-line options whose error says what the option accepts. CLI11 puts
// the flag's name in front: "--frames: expects a whole number from 0 to 100000000, got 'x'".

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace appcli {

/// A whole number of type T in [min, max], written in decimal digits (a leading '-' for
/// negative values); nothing else, not even spaces.
template <class T>
CLI::Validator WholeNumber(T min, T max) {
    const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
                return "expects a whole number " + range + ", got '" + text + "'";
            return {};
        },
        "whole number " + range);
}

/// The name of a folder that exists.
inline CLI::Validator ExistingFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            if (text.empty() || !std::filesystem::is_directory(text, ec))
                return "expects an existing folder, got '" + text + "'";
            return {};
        },
        "existing folder");
}

/// "WxH": a window size in points, W from 320 to 7680 and H from 240 to 4320.
inline CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 320 || w > 7680 ||
                h < 240 || h > 4320)
                return "expects WxH with W from 320 to 7680 and H from 240 to 4320, got '" + text + "'";
            return {};
        },
        "WxH window size");
}

}  // namespace appcli
