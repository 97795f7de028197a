/*
 * Reads the sandbox settings from a JSON resource over a set of defaults. Load fetches the JSON;
 * FromJson starts from a default config and reads field by field, so a missing or refused field
 * leaves its default in place and the others are still read. Words and the catalogue path get a
 * further check before they are stored, and leaderboards are read entry by entry.
 */
#include "platform/sdk/native/SandboxConfig.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

// Lets parse turn the text into an enum value; out changes only when parse knows the word, and
// accepted serves the warning alone.
template <class E, class Parse>
void ReadWord(const Json& j, const char* key, E& out, Parse parse, const FieldReader& read, std::string_view accepted) {
    std::string word;
    if (!read.Text(j, key, word, 40)) return;
    if (auto value = parse(word)) out = *value;
    else read.Warn(std::string("\"") + key + "\" must be one of " + std::string(accepted) + "; got \"" + word + "\"");
}

void ReadLeaderboards(const Json& j, std::vector<LeaderboardId>& out, const FieldReader& read) {
    auto it = j.find("leaderboards");
    if (it == j.end()) return;
    if (!it->is_array()) {
        read.Warn("\"leaderboards\" is not an array; no leaderboards");
        return;
    }
    // The cap counts entries looked at, not kept: with 120 entries only the first 100 are read,
    // and malformed ones among them use up places.
    for (std::size_t i = 0; i < it->size() && i < 100; ++i) {
        const Json& entry = (*it)[i];
        const FieldReader entryRead(read.source() + ": leaderboard " + std::to_string(i));
        LeaderboardId board;
        if (entry.is_object()) {
            entryRead.Text(entry, "globalId", board.globalId, 100);
            entryRead.Text(entry, "platformId", board.platformId, 200);
        }
        if (!FieldReader::IsIdentifier(board.globalId)) {
            entryRead.Warn("needs a \"globalId\" of 1 to 100 letters, digits, '.', '_' or '-'; skipped");
            continue;
        }
        out.push_back(board);
    }
}

/// A resource path: names of letters, digits, '.', '_' or '-' joined by '/'; no "..", not absolute.
bool IsResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    // Checks one name per turn. For "sandbox/products" end is 7, then 16, and start becomes 17,
    // past the size of 16, which ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        // "." and ".." consist of allowed characters, so they need their own test; the identifier
        // check refuses the empty name in "a//b".
        if (name == "." || name == ".." || !FieldReader::IsIdentifier(name)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

SandboxConfig SandboxConfig::Load(const std::string& resourcePath) {
    const auto json = Resources::LoadJson(resourcePath);
    if (!json) {
        Log::Info("Native services: no sandbox settings at " + resourcePath + "; using the defaults");
        return {};
    }
    return FromJson(*json, resourcePath);
}

SandboxConfig SandboxConfig::FromJson(const Json& j, const std::string& source) {
    SandboxConfig c;
    const FieldReader read(source);
    if (!j.is_object()) {
        read.Warn("is not a JSON object; using the defaults");
        return c;
    }
    // Read into a copy, so a path that fails the check does not replace the default.
    std::string catalogue = c.productCatalogue;
    if (read.Text(j, "productCatalogue", catalogue, 200)) {
        if (IsResourcePath(catalogue)) c.productCatalogue = catalogue;
        else
            read.Warn("\"productCatalogue\" must be a resource path inside the resources folder; keeping \"" +
                      c.productCatalogue + "\"");
    }
    read.Text(j, "alertAnswer", c.alertAnswer, 100);
    ReadWord(j, "purchaseOutcome", c.purchaseOutcome, ParseOutcome, read, "approve, decline, cancel, slow, unverified");
    read.Number(j, "slowApprovalSeconds", c.slowApprovalSeconds, 0, 86400);
    read.Flag(j, "restoreFails", c.restoreFails);
    ReadWord(j, "shareResult", c.shareResult, ParseShareResult, read, "completed, closed, failed");
    read.Text(j, "reviewAnswer", c.reviewAnswer, 100);
    read.Flag(j, "desktopNotifications", c.desktopNotifications);
    ReadLeaderboards(j, c.leaderboards, read);
    return c;
}

}  // namespace engine::native
