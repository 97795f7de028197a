// Telling the characters apart on the arena: the player's own character wears a marker of a
// colour nothing else on the arena has, and the computer runners are dressed apart from the
// characters a player can pick.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/pieces/Marker.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/Resources.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using engine::Renderer;

using CharacterLooks = testsupport::HeadlessWorld;

// Straight-line distance between the red, green and blue parts; alpha plays no role. For (1, 0.5,
// 0) and (0.7, 0.1, 0) it is the root of 0.09 + 0.16, which is 0.5.
float ColourDistance(const engine::Material& a, const engine::Material& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

/// Every renderer below `root`, its own included.
void CollectRenderers(const GameObject& o, std::vector<const Renderer*>& out) {
    // There is no check for active objects here, so parts that are switched off count as well. The
    // object's own renderers go in before those of its children, which gives callers a fixed
    // order.
    for (const Renderer* r : o.GetComponents<Renderer>()) out.push_back(r);
    for (const GameObject* child : o.children()) CollectRenderers(*child, out);
}
std::vector<const Renderer*> RenderersOf(const GameObject& root) {
    std::vector<const Renderer*> out;
    CollectRenderers(root, out);
    return out;
}

/// The object below `character` (or itself) that carries the bobbing Marker.
const GameObject* MarkerOf(const GameObject& character) {
    // Searches depth first and stops at the first marker, the object itself before its children.
    // Null means that nothing in the whole hierarchy has one.
    if (character.GetComponent<Marker>()) return &character;
    for (const GameObject* child : character.children())
        if (const GameObject* m = MarkerOf(*child)) return m;
    return nullptr;
}

TEST_F(CharacterLooks, EveryPlayableCharacterWearsAMarkerDrawnOverEverything) {
    for (const char* folder : {"PlayerRunners", "PlayerNeighbor"}) {
        for (const engine::Template* t : engine::Resources::LoadAllTemplates(folder)) {
            SCOPED_TRACE(std::string(folder) + "/" + t->name());
            const GameObject& c = world().Instantiate(*t);
            const GameObject* marker = MarkerOf(c);
            // Has to be an ASSERT: the lines after it dereference the marker.
            ASSERT_NE(marker, nullptr);
            const Renderer* arrow = marker->GetComponent<Renderer>();
            ASSERT_NE(arrow, nullptr);
            EXPECT_TRUE(arrow->alwaysOnTop) << "walls and a tall Neighbor never hide it";
            // The front entry is the character's own renderer if it has one, since the collection
            // starts at the root. Its height stands for the height of the character.
            EXPECT_GT(marker->position().y, RenderersOf(c).front()->BoundsSize().y) << "it floats above the head";
        }
    }
    // The opposite rule for computer characters: no object in their hierarchy may carry a marker,
    // or the player could not tell them from their own.
    for (const char* folder : {"AIRunners", "AINeighbor"})
        for (const engine::Template* t : engine::Resources::LoadAllTemplates(folder))
            EXPECT_EQ(MarkerOf(world().Instantiate(*t)), nullptr) << folder << "/" << t->name();
}

TEST_F(CharacterLooks, TheMarkersColourIsFoundNowhereElseOnTheArena) {
    const GameObject& player = world().Instantiate(*engine::Resources::LoadTemplate("PlayerRunners/RunnerA"));
    // A copy, so the reference colour stays fixed while further templates are instantiated below.
    const engine::Material marker = MarkerOf(player)->GetComponent<Renderer>()->material;
    // Everything a match can show, the marker parts themselves aside.
    std::vector<const engine::Template*> all;
    for (const char* folder : {"PlayerRunners", "PlayerNeighbor", "AIRunners", "AINeighbor", "Pieces"})
        for (const engine::Template* t : engine::Resources::LoadAllTemplates(folder)) all.push_back(t);
    for (const char* path : {"Game/Environment", "Game/GridManager"}) all.push_back(engine::Resources::LoadTemplate(path));
    int looked = 0;
    for (const engine::Template* t : all) {
        // Paths are pushed into `all` without a check, so a template that cannot be found shows up
        // here before it is instantiated.
        ASSERT_NE(t, nullptr);
        const GameObject& o = world().Instantiate(*t);
        for (const Renderer* r : RenderersOf(o)) {
            // The player templates carry the marker themselves; comparing it with its own colour
            // would give a distance of 0 and fail.
            if (r->material.name == "PlayerMarker" || r->material.name == "PlayerRing") continue;
            ++looked;
            EXPECT_GT(ColourDistance(r->material, marker), 0.3f) << t->name() << ": " << r->material.name;
        }
    }
    // Guards against a pass that compared almost nothing, for example because a folder came back
    // empty.
    EXPECT_GT(looked, 40);
}

TEST_F(CharacterLooks, ComputerRunnersWearNoPlayableRunnersColour) {
    const auto players = engine::Resources::LoadAllTemplates("PlayerRunners");
    const auto computers = engine::Resources::LoadAllTemplates("AIRunners");
    // The two counts make sure that all 25 pairs are compared; an empty folder would otherwise let
    // the loops pass.
    ASSERT_EQ(players.size(), 5u);
    ASSERT_EQ(computers.size(), 5u);
    for (const engine::Template* c : computers) {
        // Only the material on the root object is compared, on both sides. Colours of child parts
        // may match without failing this test.
        const engine::Material body = world().Instantiate(*c).GetComponent<Renderer>()->material;
        for (const engine::Template* p : players) {
            const engine::Material own = world().Instantiate(*p).GetComponent<Renderer>()->material;
            EXPECT_GT(ColourDistance(body, own), 0.25f) << "AIRunners/" << c->name() << " looks like PlayerRunners/" << p->name();
        }
    }
}

}  // namespace
