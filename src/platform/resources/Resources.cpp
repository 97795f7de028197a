/*
 * Maps resource paths to files under a process-wide root and loads them as JSON or as templates. A
 * template request looks in the cache first, then goes through LoadJson and Template::FromJson,
 * and its result, null included, stays cached until ClearCache. Root and cache sit together in
 * State(), which takes no lock, so concurrent callers would have to bring their own.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
struct ResourceState {
    std::filesystem::path root = "resources";
    std::map<std::string, std::unique_ptr<Template>> templates;  // null entries: known missing
};
ResourceState& State() {
    static ResourceState s;
    return s;
}
}  // namespace

// The cache is keyed by paths relative to the root, so after a change the same key may name
// another file. Clearing it destroys the templates: pointers handed out earlier must not be used
// again.
void Resources::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    ClearCache();
}

const std::filesystem::path& Resources::Root() { return State().root; }

std::filesystem::path Resources::DefaultRoot(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    // A successful absolute() resets ec, so the check below passes when either lookup worked.
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    if (!ec) {
        // For /usr/games/tilechase this tries /usr/games/resources, then
        // /usr/share/tilechase/resources.
        auto beside = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(beside, ec)) return beside;
        // Installed: <prefix>/games/tilechase (or bin/) with <prefix>/share/tilechase/resources.
        auto installed = exe.parent_path().parent_path() / "share" / "tilechase" / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    // The last resort is returned without a check that it exists.
    return std::filesystem::current_path(ec) / "resources";
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
    const auto file = FileOf(path);
    const Files::ReadResult read = Files::Read(file, kMaxFileBytes);
    switch (read.status) {
        case Files::ReadStatus::Ok: break;
        case Files::ReadStatus::Missing: return std::nullopt;
        case Files::ReadStatus::TooLarge:
            Log::Error("Resource " + file.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                       " bytes; not read");
            return std::nullopt;
        default: Log::Error("Resource " + file.string() + " cannot be read"); return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    Json j = Json::parse(read.content, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Resource " + file.string() + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

const Template* Resources::LoadTemplate(const std::string& path) {
    auto& cache = State().templates;
    // A hit may hold null: a missing or bad template is not read or logged again until the cache
    // is cleared.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::unique_ptr<Template> t;
    if (auto j = LoadJson(path)) {
        const AuthoredValues::Scope scope("resource " + FileOf(path).string());
        std::string error;
        if (auto parsed = Template::FromJson(*j, path, &error)) t = std::make_unique<Template>(std::move(*parsed));
        else Log::Error("Template " + error);
    }
    // The map entry owns the template through a unique_ptr, so the returned pointer stays valid
    // while other templates are added.
    return cache.emplace(path, std::move(t)).first->second.get();
}

std::vector<const Template*> Resources::LoadAllTemplates(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, hence an empty result.
    for (const auto& entry : std::filesystem::directory_iterator(Root() / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    std::vector<const Template*> out;
    for (const auto& n : names)
        if (const Template* t = LoadTemplate(folder + "/" + n)) out.push_back(t);
    return out;
}

std::filesystem::path Resources::FileOf(const std::string& path) { return Root() / (path + ".json"); }

void Resources::ClearCache() { State().templates.clear(); }

}  // namespace engine
