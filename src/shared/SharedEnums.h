#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TovaniInteractive::Shared {

// Enumerations shared by the framework, the ad layer and the house-ads client. The enumerator
// names are also the text values sent to the backend, so they must not be renamed.

enum class Orientation { Landscape = 0, Portrait = 1 };

enum class Brands { PulsarGames = 0, EmberlineStudio = 1, Greyquill = 2, NorthpawGames = 3 };

enum class Platforms { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };

enum class ProjectCategory {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};

enum class PlacementTypes { Network = 0, CrossPromo = 1, Both = 2 };

enum class PlacementNames {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    GamePlayInterstitial = 5,
    LevelFailed = 6,
};

/// House-ad formats. Numbering starts at 1; 1, 2 and 4 are also the backend's creative kinds.
enum class AdTypes { ICON = 1, INTERSTITIAL = 2, NATIVE = 3, VIDEO = 4, BANNER = 5, REWARDED = 6 };

// Name <-> value conversions. ToString of a value outside the enumeration gives an empty
// string; Parse is exact and case-sensitive and gives none for an unknown name.

std::string_view ToString(Orientation v);
std::string_view ToString(Brands v);
std::string_view ToString(Platforms v);
std::string_view ToString(ProjectCategory v);
std::string_view ToString(PlacementTypes v);
std::string_view ToString(PlacementNames v);
std::string_view ToString(AdTypes v);

template <class E>
std::optional<E> Parse(std::string_view name);

template <>
std::optional<Orientation> Parse<Orientation>(std::string_view name);
template <>
std::optional<Brands> Parse<Brands>(std::string_view name);
template <>
std::optional<Platforms> Parse<Platforms>(std::string_view name);
template <>
std::optional<ProjectCategory> Parse<ProjectCategory>(std::string_view name);
template <>
std::optional<PlacementTypes> Parse<PlacementTypes>(std::string_view name);
template <>
std::optional<PlacementNames> Parse<PlacementNames>(std::string_view name);
template <>
std::optional<AdTypes> Parse<AdTypes>(std::string_view name);

}  // namespace TovaniInteractive::Shared
