/*
 * Tries to load what an arena needs and collects failures instead of stopping at the first, so one
 * pass can name several. The list runs in a fixed order: scene templates, the pieces named in the
 * arena manager's JSON, character folders, physics layers. Report only formats that list.
 */
#include "game/RequiredResources.h"

#include "platform/resources/Resources.h"

namespace {

constexpr const char* kSceneTemplates[] = {"Game/Environment", "Game/MainCamera", "Game/GridManager"};
/// The arena manager's members that name piece templates.
constexpr const char* kPieceKeys[] = {"tileSize", "boundary", "safezone", "gate", "hole", "exit"};
constexpr const char* kCharacterFolders[] = {"AIRunners", "PlayerRunners", "PlayerNeighbor", "AINeighbor"};
constexpr const char* kPhysicsLayers = "Game/PhysicsLayers";

/// The GridManager component of the arena manager's template data, or null.
const engine::Json* GridManagerComponent(const engine::Json& root) {
    // The result points into root, so the caller must keep root alive while using it. The first
    // matching component wins.
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return nullptr;
    for (const engine::Json& c : *components) {
        std::string type;
        if (c.is_object() && engine::Read(c, "type", type) && type == "GridManager") return &c;
    }
    return nullptr;
}

void CheckPieces(std::vector<std::string>& missing) {
    const std::optional<engine::Json> root = engine::Resources::LoadJson("Game/GridManager");
    if (!root) return;  // reported as a missing scene template
    const engine::Json* grid = GridManagerComponent(*root);
    if (!grid) {
        missing.push_back("the GridManager component of Game/GridManager");
        return;
    }
    for (const char* key : kPieceKeys) {
        std::string path;
        // An unreadable key and a path that does not load give different entries: "gate of
        // Game/GridManager" for the first, the path followed by "(gate of Game/GridManager)" for
        // the second.
        if (!engine::Read(*grid, key, path)) missing.push_back(std::string(key) + " of Game/GridManager");
        else if (!engine::Resources::LoadTemplate(path)) missing.push_back(path + " (" + key + " of Game/GridManager)");
    }
}

}  // namespace

std::vector<std::string> RequiredResources::Missing() {
    std::vector<std::string> missing;
    for (const char* path : kSceneTemplates)
        if (!engine::Resources::LoadTemplate(path)) missing.emplace_back(path);
    CheckPieces(missing);
    for (const char* folder : kCharacterFolders)
        if (engine::Resources::LoadAllTemplates(folder).empty())
            missing.push_back(std::string("character folder ") + folder);
    const std::optional<engine::Json> layers = engine::Resources::LoadJson(kPhysicsLayers);
    // Each test guards the next, so "ignore" is indexed only once it is known to exist. Its
    // elements are not checked.
    if (!layers || !layers->is_object() || !layers->contains("ignore") || !(*layers)["ignore"].is_array())
        missing.emplace_back(kPhysicsLayers);
    return missing;
}

std::string RequiredResources::Report(const std::vector<std::string>& missing) {
    if (missing.empty()) return {};
    std::string line = "cannot lay out an arena: missing under " + engine::Resources::Root().string() + ": ";
    // The separator goes before each entry but the first: two entries a and b read "a, b".
    for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
    return line;
}
