#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/render_model/Material.h"
#include "platform/render_model/Renderer.h"

/// A floor tile. Its first unlock counts the tiles-left score down by one and switches the tile
/// to its unlocked look; later writes never count again.
class TileBehavior : public engine::Component {
public:
    /// Look of an unlocked tile. Template key "mat" {"name", "color"}.
    engine::Material mat;
    /// The tile's own renderer, found on its first frame (or at the first unlock, if earlier).
    engine::Ref<engine::Renderer> rend;

    bool IsUnlocked() const { return isUnlocked; }
    void SetIsUnlocked(bool value);

    void Configure(const engine::Json& j);

protected:
    void Start() override;

private:
    engine::Renderer* OwnRenderer();

    bool isUnlocked = false;
    bool once = true;
};
