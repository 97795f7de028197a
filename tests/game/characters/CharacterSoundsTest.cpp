/*
 * Stages six match endings in a built arena and counts, on the silent audio backend, how often the
 * ending's clip starts, first with an LMF_SFXController in the world and then without one. Play
 * sets up the arena and both characters, sets GameStart, runs the ending's callback and returns
 * the number of new starts. One world serves a whole loop, so the tests remove the arena before
 * the next ending. The last test leaves the endings aside and counts the effect for entering a
 * locked tile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/LMF_SFXController.h"
#include "game/characters/AIComponent.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/TileBehavior.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "support/CharacterFixture.h"

namespace {

using engine::ComponentCalls;
using engine::GameObject;
using engine::Vector3;

class CharacterSounds : public testsupport::CharacterFixture {
protected:
    // Dereferences the backend pointer without a check, so the world's audio system must be
    // running on the silent backend.
    engine::SilentAudioBackend& silent() { return *world().Service<engine::AudioSystem>().silent(); }
    /// Each ending of a match, with the clip it plays.
    struct Ending {
        const char* name;
        PlayerType side;
        const char* clip;
        // True when GameStart must be false one step after act. The two endings that call Caught()
        // directly have false here: the match still runs after that step.
        bool endsAtOnce;
        // Receives both characters, and each ending uses the one it concerns. The callbacks call
        // the character or its trigger and collision handlers directly, so nobody has to walk to
        // the exit or the hole first.
        std::function<void(CharacterSounds&, PlayerControls* player, AIComponent& runner)> act;
    };
    static std::vector<Ending> Endings() {
        return {
            {"the player's runner is caught", PlayerType::Runner, "Audio/Characters/GameOverRunner", false,
             [](CharacterSounds&, PlayerControls* p, AIComponent&) { p->Caught(); }},
            {"the player's runner reaches the exit", PlayerType::Runner, "Audio/Characters/GameWinRunner", true,
             [](CharacterSounds& t, PlayerControls* p, AIComponent&) {
                 ComponentCalls::TriggerEnter(*p, ColliderOf(t.Tagged("Exit")));
             }},
            {"the player's Neighbor falls into a hole", PlayerType::Neighbor, "Audio/Characters/GameOverNeighbor", true,
             [](CharacterSounds& t, PlayerControls* p, AIComponent&) {
                 ComponentCalls::TriggerEnter(*p, ColliderOf(t.Tagged("Hole")));
             }},
            {"the player's Neighbor catches the last runner", PlayerType::Neighbor, "Audio/Characters/GameWinNeighbor",
             true,
             [](CharacterSounds&, PlayerControls* p, AIComponent& r) {
                 ComponentCalls::CollisionEnter(*p, ColliderOf(r.gameObject()));
             }},
            {"a computer runner is caught", PlayerType::Runner, "Audio/Characters/GameOverRunner", false,
             [](CharacterSounds&, PlayerControls*, AIComponent& r) { r.Caught(); }},
            {"a computer runner escapes from the player's Neighbor", PlayerType::Neighbor,
             "Audio/Characters/GameOverNeighbor", true,
             [](CharacterSounds& t, PlayerControls*, AIComponent& r) {
                 ComponentCalls::TriggerEnter(r, ColliderOf(t.Tagged("Exit")));
             }},
        };
    }
    /// Plays the ending; returns how often its clip started.
    int Play(const Ending& e, bool withController) {
        Arena(e.side);
        if (withController) world().CreateObject("SFX").AddComponent<LMF_SFXController>();
        const float row = OpenRow();
        AIComponent& runner = Runner({2, kFloor, row});
        // The player stands at x = -2 and the runner at x = 2 on the same open row, four units
        // apart, so the setup itself brings no contact between them.
        PlayerControls& player = e.side == PlayerType::Runner ? PlayerRunner({-2, kFloor, row})
                                                              : PlayerNeighbor({-2, kFloor, row});
        Step();
        grid->GameStart = true;
        // Two clips appear twice in the list, for example GameOverRunner in the first and fifth
        // endings. Counting from here keeps the starts of an earlier ending out of this result.
        const int before = silent().StartsOf(e.clip);
        e.act(*this, &player, runner);
        Step();
        EXPECT_EQ(grid->GameStart, !e.endsAtOnce) << "the ending happens with or without sound";
        return silent().StartsOf(e.clip) - before;
    }
};

TEST_F(CharacterSounds, EveryEndingPlaysItsClipOnTheCharactersOwnSource) {
    for (const Ending& e : Endings()) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Play(e, true), 1);
        // The next Play builds its own arena and controller in this same world, so this ending's
        // objects have to go first, with a step in between.
        world().Destroy(&grid->gameObject());
        if (GameObject* sfx = world().Find("SFX")) world().Destroy(sfx);
        Step();
    }
}

TEST_F(CharacterSounds, WithoutTheSoundControllerNothingPlaysAndTheEndingStillHappens) {
    for (const Ending& e : Endings()) {
        SCOPED_TRACE(e.name);
        // Play also checks GameStart, so this covers the match state as well as the silence.
        EXPECT_EQ(Play(e, false), 0);
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(CharacterSounds, ThePlayersNewTileAsksTheControllerForItsEffect) {
    Arena();
    auto& sfx = world().CreateObject("SFX").AddComponent<LMF_SFXController>();
    GameObject& tiles = world().CreateObject("Tiles", &sfx.gameObject());
    sfx.tileSource = &tiles.AddComponent<engine::AudioSource>();
    sfx.CurrencyItemPurchase = engine::AudioClip::Load("Audio/SFX/CurrencyItemPurchase");
    const float row = OpenRow();
    PlayerControls& player = PlayerRunner({-2, kFloor, row});
    Step();
    const int before = silent().StartsOf("Audio/SFX/CurrencyItemPurchase");
    // The loop has no break, so the last locked tile in the list is used.
    GameObject* locked = nullptr;
    for (TileBehavior* t : grid->Tiles)
        if (!t->IsUnlocked()) locked = &t->gameObject();
    ASSERT_NE(locked, nullptr);
    ComponentCalls::TriggerEnter(player, ColliderOf(*locked));
    // The second entry meets a tile the player has already entered, so the count must rise by one
    // and not two.
    ComponentCalls::TriggerEnter(player, ColliderOf(*locked));
    EXPECT_EQ(silent().StartsOf("Audio/SFX/CurrencyItemPurchase"), before + 1) << "a new tile only";
}

}  // namespace
