#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Text.h"

/// The score panel of the match screen reads for the player's side: a runner sees the tiles
/// still locked under "TILES LEFT" (the score text the flow controller writes); the Neighbor
/// sees the computer runners still to catch under "RUNNERS LEFT", in a text of its own, and the
/// tiles count is hidden. The score itself is left as it is.
///
/// Template form (component "ScoreCaption", on the score panel): child paths "caption",
/// "tilesText" and "runnersText".
class ScoreCaption : public engine::Component {
public:
    static constexpr const char* kTilesCaption = "TILES LEFT";
    static constexpr const char* kRunnersCaption = "RUNNERS LEFT";

    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Text> tilesText;
    engine::Ref<engine::Text> runnersText;

    /// Brings the caption and the two counts up to date with the current arena manager.
    void Refresh();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    std::string captionPath_, tilesPath_, runnersPath_;
};
