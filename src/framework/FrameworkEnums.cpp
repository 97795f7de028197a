/*
 * Converts the framework's enumerations to text and back. Each enumeration has one constant table
 * that pairs its values with their names, and both ToString and Parse read that table, so the two
 * directions cannot disagree. A new enumerator needs a row here and a higher row count in the
 * table's type.
 */
#include "framework/FrameworkEnums.h"

#include "shared/EnumNameTable.h"

using TovaniInteractive::Shared::EnumNameTable;

namespace {

// The text is separate from the enumerator, so renaming an enumerator leaves the text as it was,
// while editing the text changes which scene gets loaded.
constexpr EnumNameTable<Scenes, 5> kScenes{{
    {Scenes::SplashScreen, "SplashScreen"},
    {Scenes::MainMenu, "MainMenu"},
    {Scenes::LoadingScreen, "LoadingScreen"},
    {Scenes::PlayerSelection, "PlayerSelection"},
    {Scenes::GamePlay, "GamePlay"},
}};

constexpr EnumNameTable<GameMode, 2> kGameModes{{
    {GameMode::LevelMode, "LevelMode"},
    {GameMode::SurvivalMode, "SurvivalMode"},
}};

// The last two names end differently, and matching is exact: "CurrencyItemPurchase" is found,
// "CurrencyItemPurchased" is not.
constexpr EnumNameTable<SoundType, 9> kSoundTypes{{
    {SoundType::GameSplash, "GameSplash"},
    {SoundType::MenusMusic, "MenusMusic"},
    {SoundType::GamePlayMusic, "GamePlayMusic"},
    {SoundType::LevelComplete, "LevelComplete"},
    {SoundType::LevelFailed, "LevelFailed"},
    {SoundType::ButtonPressed, "ButtonPressed"},
    {SoundType::CountDown, "CountDown"},
    {SoundType::VirtualItemPurchased, "VirtualItemPurchased"},
    {SoundType::CurrencyItemPurchase, "CurrencyItemPurchase"},
}};

// The values are alternatives, not flags: 2 | 3 is 3, plain CurrencyItem, which is why the
// combined case has its own row. Parsing "None" gives a real value, not an empty result.
constexpr EnumNameTable<ItemPurchaseTypes, 5> kItemPurchaseTypes{{
    {ItemPurchaseTypes::None, "None"},
    {ItemPurchaseTypes::LevelBased, "LevelBased"},
    {ItemPurchaseTypes::VirtualItem, "VirtualItem"},
    {ItemPurchaseTypes::CurrencyItem, "CurrencyItem"},
    {ItemPurchaseTypes::VirtualOrCurrencyItem, "VirtualOrCurrencyItem"},
}};

constexpr EnumNameTable<CurrencyTypes, 2> kCurrencyTypes{{
    {CurrencyTypes::Coins, "Coins"},
    {CurrencyTypes::Other, "Other"},
}};

constexpr EnumNameTable<RewardMultipliers, 2> kRewardMultipliers{{
    {RewardMultipliers::Level, "Level"},
    {RewardMultipliers::Score, "Score"},
}};

constexpr EnumNameTable<CampaignType, 4> kCampaignTypes{{
    {CampaignType::LocalCampaign, "LocalCampaign"},
    {CampaignType::BrandCampaign, "BrandCampaign"},
    {CampaignType::CategoryCampaign, "CategoryCampaign"},
    {CampaignType::UniversalCampaign, "UniversalCampaign"},
}};

}  // namespace

// The returned views refer to string literals, so callers may keep them for the whole run.
std::string_view ToString(Scenes v) { return kScenes.NameOf(v); }
std::string_view ToString(GameMode v) { return kGameModes.NameOf(v); }
std::string_view ToString(SoundType v) { return kSoundTypes.NameOf(v); }
std::string_view ToString(ItemPurchaseTypes v) { return kItemPurchaseTypes.NameOf(v); }
std::string_view ToString(CurrencyTypes v) { return kCurrencyTypes.NameOf(v); }
std::string_view ToString(RewardMultipliers v) { return kRewardMultipliers.NameOf(v); }
// Campaign values can arrive as numbers without a name; 7, for example, gives empty text, so it
// cannot be carried through text and back.
std::string_view ToString(CampaignType v) { return kCampaignTypes.NameOf(v); }

namespace TovaniInteractive::Shared {
// The header declares these specializations so that callers in other files bind to them instead of
// the primary template. "GamePlay" gives Scenes::GamePlay, "gameplay" gives none.
template <>
std::optional<Scenes> Parse<Scenes>(std::string_view n) {
    return kScenes.ValueOf(n);
}
template <>
std::optional<GameMode> Parse<GameMode>(std::string_view n) {
    return kGameModes.ValueOf(n);
}
template <>
std::optional<SoundType> Parse<SoundType>(std::string_view n) {
    return kSoundTypes.ValueOf(n);
}
template <>
std::optional<ItemPurchaseTypes> Parse<ItemPurchaseTypes>(std::string_view n) {
    return kItemPurchaseTypes.ValueOf(n);
}
template <>
std::optional<CurrencyTypes> Parse<CurrencyTypes>(std::string_view n) {
    return kCurrencyTypes.ValueOf(n);
}
template <>
std::optional<RewardMultipliers> Parse<RewardMultipliers>(std::string_view n) {
    return kRewardMultipliers.ValueOf(n);
}
template <>
std::optional<CampaignType> Parse<CampaignType>(std::string_view n) {
    return kCampaignTypes.ValueOf(n);
}
}  // namespace TovaniInteractive::Shared
