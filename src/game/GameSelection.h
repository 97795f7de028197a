#pragma once

#include <string>
#include <vector>

#include "framework/ButtonBindings.h"
#include "game/PlayerType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

/// The custom match setup panel: side, difficulty 1 to 4, number of runners and map size
/// ("Small" to "Jumbo", the sizes 10, 12, 14, 17 and 21 of the arena manager), and the start.
/// Every opening of the panel starts again from the defaults (Reset).
///
/// Template form (component "GameSelection"): child paths "mapSizeSlider",
/// "runnerCountSlider", "mapSizeTxt", "runnterCountTxt"; arrays "playerTypeButton" and
/// "difficultyButton" (each button's highlight is its child 0); "controls" with the actions
/// "SelectPlayerType:1|2", "SelectDifficulty:1..4", "PlayCustomGame" and "Back".
class GameSelection : public engine::Component {
public:
    engine::Ref<engine::Slider> mapSizeSlider;
    engine::Ref<engine::Slider> runnerCountSlider;
    engine::Ref<engine::Text> mapSizeTxt;
    engine::Ref<engine::Text> runnterCountTxt;
    std::vector<engine::Ref<engine::GameObject>> playerTypeButton;
    std::vector<engine::Ref<engine::GameObject>> difficultyButton;
    PlayerType playerType = PlayerType::Runner;
    int difficulty = 0;

    /// The map size name of a slider value 1..5; empty for any other value.
    static std::string MapSizeName(float value);

    void Reset();
    void SelectPlayerType(int type);
    void SelectDifficulty(int diff);
    void RunnerAmount();
    void MapSizeChanged();
    void PlayCustomGame();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void Highlight(const std::vector<engine::Ref<engine::GameObject>>& buttons, int chosen);
    ButtonBindings::Action ActionNamed(const std::string& name);

    std::string mapSliderPath_, runnerSliderPath_, mapTextPath_, runnerTextPath_;
    std::vector<std::string> playerTypePaths_, difficultyPaths_;
    ButtonBindings bindings_;
};
