#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"

/// The splash scene's controller: sets the frame rate, starts the game (the save file), plays
/// the splash sound, waits WaitTime seconds of scaled time and fades into the scene "GamePlay".
///
/// Template form (component "LMF_SplashScreen"): "WaitTime" (1 to 10; outside values are
/// brought to the nearest end).
class LMF_SplashScreen : public engine::Component {
public:
    static constexpr int kFrameRate = 60;
    float WaitTime = 3;

    void InitializeController();
    engine::Routine StartGame();
    void LoadNextScene();

    void Configure(const engine::Json& j);

protected:
    void Start() override;
};
