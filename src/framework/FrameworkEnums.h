#pragma once

#include <optional>
#include <string_view>

#include "shared/SharedEnums.h"

// The framework's enumerations. Their names are used as text: a scene is loaded by the name of
// its Scenes enumerator, and the settings file stores enumerator names.
//
// Names: ToString(value) (empty for a value outside the enumeration) and
// TovaniInteractive::Shared::Parse<E>(name) (exact, case-sensitive; none for an unknown name).

/// The game's scenes; loaded by the enumerator's name.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LoadingScreen = 2, PlayerSelection = 3, GamePlay = 4 };

enum class GameMode { LevelMode = 0, SurvivalMode = 1 };

/// Clips of the audio controller.
enum class SoundType {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
    CurrencyItemPurchase = 8,
};

/// How a character is unlocked.
enum class ItemPurchaseTypes { None = 0, LevelBased = 1, VirtualItem = 2, CurrencyItem = 3, VirtualOrCurrencyItem = 4 };

/// What a store item or a reward is paid in.
enum class CurrencyTypes { Coins = 0, Other = 1 };

/// What scales a reward.
enum class RewardMultipliers { Level = 0, Score = 1 };

/// Cross-promotion campaign scope, as delivered by the backend.
enum class CampaignType { LocalCampaign = 0, BrandCampaign = 1, CategoryCampaign = 2, UniversalCampaign = 3 };

std::string_view ToString(Scenes v);
std::string_view ToString(GameMode v);
std::string_view ToString(SoundType v);
std::string_view ToString(ItemPurchaseTypes v);
std::string_view ToString(CurrencyTypes v);
std::string_view ToString(RewardMultipliers v);
std::string_view ToString(CampaignType v);

namespace TovaniInteractive::Shared {
template <>
std::optional<Scenes> Parse<Scenes>(std::string_view name);
template <>
std::optional<GameMode> Parse<GameMode>(std::string_view name);
template <>
std::optional<SoundType> Parse<SoundType>(std::string_view name);
template <>
std::optional<ItemPurchaseTypes> Parse<ItemPurchaseTypes>(std::string_view name);
template <>
std::optional<CurrencyTypes> Parse<CurrencyTypes>(std::string_view name);
template <>
std::optional<RewardMultipliers> Parse<RewardMultipliers>(std::string_view name);
template <>
std::optional<CampaignType> Parse<CampaignType>(std::string_view name);
}  // namespace TovaniInteractive::Shared
