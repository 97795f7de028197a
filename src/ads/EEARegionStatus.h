#pragma once

#include <string_view>

/// Where the region check placed the player.
enum class EEARegionStatus { Unknown = 0, InEEA = 1, NotInEEA = 2 };

std::string_view ToString(EEARegionStatus v);
