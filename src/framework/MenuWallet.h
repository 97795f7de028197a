#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// The main menu's corner that shows the player's coins and arcade level from the save, as
/// "COINS n" and "LEVEL n" in its children "Coins" and "Level". It follows the save while it is
/// shown (a purchase, a rewarded video or a won match change them), writing a text only when its
/// number changed. Without a save it shows nothing new.
class MenuWallet : public engine::Component {
public:
    void Configure(const engine::Json&) {}

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int coins_ = -1;
    int level_ = -1;
};
