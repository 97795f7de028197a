/*
 * Reduces a match to two fingerprints. Check hashes raw numbers into 32 bits, while Digest writes
 * the report, characters and tiles as text and takes its SHA-256. Both get the characters from one
 * helper, but Check depends on the order it returns and Digest sorts its lines first.
 */
#include "assembly/simulation/MatchState.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/digest/Sha256.h"

namespace {

/// The characters of the match, in a fixed order (attach order, as the world keeps them).
std::vector<engine::GameObject*> Characters(engine::World& world) {
    std::vector<engine::GameObject*> out;
    // Grouped by component type; an object with two of these components is listed twice.
    for (AIComponent* c : world.FindObjectsOfType<AIComponent>(true)) out.push_back(&c->gameObject());
    for (EnemyAI* c : world.FindObjectsOfType<EnemyAI>(true)) out.push_back(&c->gameObject());
    for (PlayerControls* c : world.FindObjectsOfType<PlayerControls>(true)) out.push_back(&c->gameObject());
    return out;
}

struct Fnv {
    std::uint32_t h = 2166136261u;
    void Add(std::uint32_t v) {
        // The low byte goes in first on every machine: 0x01020304 is fed as 04, 03, 02, 01. The
        // multiplication wraps modulo 2^32, as unsigned arithmetic does.
        for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 16777619u;
    }
};

}  // namespace

std::uint32_t MatchState::Check(engine::World& world) {
    Fnv f;
    for (engine::GameObject* o : Characters(world)) {
        const engine::Vector3 p = o->position();
        // With the raw bits, a difference in the last place of a float counts; even 0.0 and -0.0
        // differ.
        f.Add(std::bit_cast<std::uint32_t>(p.x));
        f.Add(std::bit_cast<std::uint32_t>(p.z));
        f.Add(o->activeInHierarchy() ? 1 : 0);
    }
    const GridManager* arena = GameManager::Instance().gManager.get();
    // A missing arena gets a value of its own, so it differs from an arena with no tiles left.
    f.Add(arena ? static_cast<std::uint32_t>(arena->LevelTiles) : 0xffffffffu);
    return f.h;
}

std::string MatchState::Digest(engine::World& world, const MatchReport& report) {
    std::vector<std::string> lines;
    char buffer[160];
    for (engine::GameObject* o : Characters(world)) {
        const engine::Vector3 p = o->position();
        std::snprintf(buffer, sizeof buffer, "%s %.5f %.5f %d", o->name().c_str(), static_cast<double>(p.x),
                      static_cast<double>(p.z), o->activeInHierarchy() ? 1 : 0);
        lines.emplace_back(buffer);
    }
    for (TileBehavior* t : world.FindObjectsOfType<TileBehavior>(true))
        lines.push_back(t->gameObject().name() + (t->IsUnlocked() ? " unlocked" : " locked"));
    std::sort(lines.begin(), lines.end());
    std::string text = report.ToJson().dump() + "\n";
    for (const std::string& line : lines) text += line + "\n";
    return engine::Sha256Hex(text);
}
