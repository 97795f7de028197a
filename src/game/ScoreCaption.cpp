/*
 * Switches the score panel between the two sides' views. Configure stores child paths, Awake
 * resolves them to texts, and Refresh compares before it writes, so unchanged texts are left
 * alone.
 */
#include "game/ScoreCaption.h"

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/GameObject.h"

namespace {

engine::Text* TextAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* o = path.empty() ? nullptr : root.FindChildPath(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void Show(engine::Text* text, bool shown) {
    // Tests the object's own flag, not its parents', so a hidden panel does not cause repeated
    // SetActive calls.
    if (text && text->gameObject().activeSelf() != shown) text->gameObject().SetActive(shown);
}

}  // namespace

void ScoreCaption::Configure(const engine::Json& j) {
    engine::Read(j, "caption", captionPath_);
    engine::Read(j, "tilesText", tilesPath_);
    engine::Read(j, "runnersText", runnersPath_);
}

void ScoreCaption::Awake() {
    caption = TextAt(gameObject(), captionPath_);
    tilesText = TextAt(gameObject(), tilesPath_);
    runnersText = TextAt(gameObject(), runnersPath_);
}

void ScoreCaption::Refresh() {
    const GridManager* arena = GameManager::Instance().gManager.get();
    // Without an arena this is false, so the panel shows the runner's view.
    const bool neighbor = arena && arena->playerType == PlayerType::Neighbor;
    if (engine::Text* c = caption.get()) {
        const char* wanted = neighbor ? kRunnersCaption : kTilesCaption;
        if (c->text() != wanted) c->SetText(wanted);
    }
    Show(tilesText.get(), !neighbor);
    Show(runnersText.get(), neighbor);
    // A true neighbor implies a non-null arena, which the dereference below relies on.
    if (engine::Text* r = runnersText.get(); r && neighbor) {
        const std::string left = std::to_string(arena->PlayerLeft);
        if (r->text() != left) r->SetText(left);
    }
}
