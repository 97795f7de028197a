/*
 * Holds one name table per shared enumeration and answers both conversions from it, so ToString
 * and Parse can't disagree. ToString goes from value to name through NameOf, Parse from name to
 * value through ValueOf; both scan the table from the front and stop at the first match. A new
 * enumerator needs a row here and a larger table size, or it converts to an empty name and can't
 * be parsed.
 */
#include "shared/SharedEnums.h"

#include "shared/EnumNameTable.h"

namespace TovaniInteractive::Shared {

namespace {

// The size must equal the number of rows. Too small doesn't compile; too large compiles but leaves
// blank rows of value 0 with an empty name, so Parse of "" would then give Landscape instead of
// none.
constexpr EnumNameTable<Orientation, 2> kOrientation{{
    {Orientation::Landscape, "Landscape"},
    {Orientation::Portrait, "Portrait"},
}};

constexpr EnumNameTable<Brands, 4> kBrands{{
    {Brands::PulsarGames, "PulsarGames"},
    {Brands::EmberlineStudio, "EmberlineStudio"},
    {Brands::Greyquill, "Greyquill"},
    {Brands::NorthpawGames, "NorthpawGames"},
}};

constexpr EnumNameTable<Platforms, 4> kPlatforms{{
    {Platforms::Google, "Google"},
    {Platforms::Apple, "Apple"},
    {Platforms::Amazon, "Amazon"},
    {Platforms::UDP, "UDP"},
}};

// Rows follow the enumerator order for reading only: lookups compare the stored value and don't
// use the position.
constexpr EnumNameTable<ProjectCategory, 17> kCategories{{
    {ProjectCategory::Action, "Action"},
    {ProjectCategory::Adventure, "Adventure"},
    {ProjectCategory::Arcade, "Arcade"},
    {ProjectCategory::Board, "Board"},
    {ProjectCategory::Card, "Card"},
    {ProjectCategory::Casino, "Casino"},
    {ProjectCategory::Casual, "Casual"},
    {ProjectCategory::Education, "Education"},
    {ProjectCategory::Music, "Music"},
    {ProjectCategory::Puzzle, "Puzzle"},
    {ProjectCategory::Racing, "Racing"},
    {ProjectCategory::RolePlaying, "RolePlaying"},
    {ProjectCategory::Simulation, "Simulation"},
    {ProjectCategory::Sports, "Sports"},
    {ProjectCategory::Strategy, "Strategy"},
    {ProjectCategory::Trivia, "Trivia"},
    {ProjectCategory::Word, "Word"},
}};

constexpr EnumNameTable<PlacementTypes, 3> kPlacementTypes{{
    {PlacementTypes::Network, "Network"},
    {PlacementTypes::CrossPromo, "CrossPromo"},
    {PlacementTypes::Both, "Both"},
}};

// "LevelFailed" contains "failed" once lowercased, so a backend answer that carries this name
// passes as good only when the error test ignores that word.
constexpr EnumNameTable<PlacementNames, 7> kPlacementNames{{
    {PlacementNames::MainMenu, "MainMenu"},
    {PlacementNames::LevelSelection, "LevelSelection"},
    {PlacementNames::PlayerSelection, "PlayerSelection"},
    {PlacementNames::LoadingScreen, "LoadingScreen"},
    {PlacementNames::PauseScreen, "PauseScreen"},
    {PlacementNames::GamePlayInterstitial, "GamePlayInterstitial"},
    {PlacementNames::LevelFailed, "LevelFailed"},
}};

// These values start at 1, so a zero cast to AdTypes matches no row and gives an empty name.
constexpr EnumNameTable<AdTypes, 6> kAdTypes{{
    {AdTypes::ICON, "ICON"},
    {AdTypes::INTERSTITIAL, "INTERSTITIAL"},
    {AdTypes::NATIVE, "NATIVE"},
    {AdTypes::VIDEO, "VIDEO"},
    {AdTypes::BANNER, "BANNER"},
    {AdTypes::REWARDED, "REWARDED"},
}};

}  // namespace

// The views returned here point at string literals, so they stay valid for the whole run and may
// be stored.
std::string_view ToString(Orientation v) { return kOrientation.NameOf(v); }
std::string_view ToString(Brands v) { return kBrands.NameOf(v); }
std::string_view ToString(Platforms v) { return kPlatforms.NameOf(v); }
std::string_view ToString(ProjectCategory v) { return kCategories.NameOf(v); }
std::string_view ToString(PlacementTypes v) { return kPlacementTypes.NameOf(v); }
std::string_view ToString(PlacementNames v) { return kPlacementNames.NameOf(v); }
std::string_view ToString(AdTypes v) { return kAdTypes.NameOf(v); }

// The header declares the general Parse without a body, so an enumeration is parseable only
// through a specialisation like these. Case matters: "Portrait" gives a value, "portrait" gives
// none.
template <>
std::optional<Orientation> Parse<Orientation>(std::string_view n) {
    return kOrientation.ValueOf(n);
}
template <>
std::optional<Brands> Parse<Brands>(std::string_view n) {
    return kBrands.ValueOf(n);
}
template <>
std::optional<Platforms> Parse<Platforms>(std::string_view n) {
    return kPlatforms.ValueOf(n);
}
template <>
std::optional<ProjectCategory> Parse<ProjectCategory>(std::string_view n) {
    return kCategories.ValueOf(n);
}
template <>
std::optional<PlacementTypes> Parse<PlacementTypes>(std::string_view n) {
    return kPlacementTypes.ValueOf(n);
}
template <>
std::optional<PlacementNames> Parse<PlacementNames>(std::string_view n) {
    return kPlacementNames.ValueOf(n);
}
template <>
std::optional<AdTypes> Parse<AdTypes>(std::string_view n) {
    return kAdTypes.ValueOf(n);
}

}  // namespace TovaniInteractive::Shared
