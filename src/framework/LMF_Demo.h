#pragma once

#include "framework/ButtonBindings.h"
#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// Button hooks for trying the framework by hand: score, win, loss and the coin store.
/// Template form (component "LMF_Demo"): "controls" with the actions "UpdateScore:<n>",
/// "GameWin", "GameLoose", "OpenStore".
class LMF_Demo : public engine::Component {
public:
    static constexpr const char* kNoStoreWarning = "StoreManager Instace not found !";

    void UpdateScore(int Score);
    void GameWin();
    void GameLoose();
    /// Opens the coin store without stopping time; warns when no store manager is present.
    void OpenStore();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ButtonBindings bindings_;
};
