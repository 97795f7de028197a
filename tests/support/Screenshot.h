#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

/// A PNG read back as 8-bit RGB; empty (`rgb` null) when it could not be read.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, nullptr};
    const unsigned char* at(int x, int y) const { return rgb.get() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

Picture LoadPicture(const std::filesystem::path& png);

/// Floor tiles in a picture, lit from above: locked ones a blue-grey (blue over green over red,
/// mid bright), unlocked ones a warm yellow. The ground around the arena is green and the sky
/// blue, so neither counts.
bool LockedTilePixel(const unsigned char* rgb);
bool UnlockedTilePixel(const unsigned char* rgb);
/// The lime of the marker over the player's character (green well over red, little blue).
bool MarkerPixel(const unsigned char* rgb);

/// Whether xvfb-run is there to give the real window a virtual display.
bool HasVirtualDisplay();

/// Runs the real window with the autopilot (seed 5) on a fresh virtual display and a fresh data
/// folder `folder/name` up to frame `frames`, and returns the path of its screenshot
/// `folder/name.png`. The run's failure is reported as a test failure.
std::filesystem::path AutopilotScreenshot(const std::filesystem::path& folder, const std::string& name, int frames);

}  // namespace testsupport
