/*
 * Fetches the house-ads catalogue and fills the creative cache through a chain of coroutines, each
 * starting the next only when its own answer was usable. crossPromoData, set from the first
 * answer, supplies the project numbers for the second request; crossPromoURLs, filled from the
 * second, drives both the cleaning of the cache and the downloads. A download is written under a
 * temporary name and gets its final one only after passing the check.
 */
#include "house_ads/TovaniAds.h"

#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>

#include "house_ads/CrossPromoAnswer.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/BackendPost.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::BackendAddresses;
using TovaniInteractive::Shared::BackendPost;
using TovaniInteractive::Shared::SharedUtils;
namespace fs = std::filesystem;

namespace TovaniInteractive::TovaniAds {

namespace {

constexpr const char* kNoPromoMessage = "No Promo Message Synced";

/// A warning about refused input from outside (a catalogue, a creative): always written, with
/// the house-ads prefix, whatever the log switch says, so a backend cannot hide what it sent.
void Refused(const std::string& message) { engine::Log::Warning(std::string("Coinweave: ") + message); }

/// Which kinds of image each project has among `list`.
struct ImageKinds {
    bool icon = false;
    bool interstitial = false;
};
// The index operator makes an entry for each project in the list, even one with only videos, so
// AcceptCreatives can use at() on the result without a throw.
std::unordered_map<int, ImageKinds> ImageKindsByProject(const std::vector<CrossPromoURL>& list) {
    std::unordered_map<int, ImageKinds> kinds;
    for (const auto& entry : list) {
        ImageKinds& k = kinds[entry.Project];
        k.icon = k.icon || entry.AdType == kIconKind;
        k.interstitial = k.interstitial || entry.AdType == kInterstitialKind;
    }
    return kinds;
}

/// The file name part of a safe FileLink, percent-encoded for the request path.
std::string EncodedLink(const std::string& fileLink) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 128 up positive, as isalnum and the shifts below need.
    // The slash stays as it is, to keep the folder separators.
    for (unsigned char c : fileLink) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

CrossPromoClient* TovaniAds::AddTo(engine::GameObject& owner) { return &owner.AddComponent<TovaniAds>(); }

CreativeCache TovaniAds::cache() const { return CreativeCache(engine::Application::persistentDataPath()); }

void TovaniAds::TovaniAdsInit() { StartCoroutine(InitializeTovaniAds()); }

void TovaniAds::CacheAdTemplates() {
    // Any orientation other than portrait takes the landscape set. In portrait, "IconAd" loads
    // kTemplateFolder followed by "IconAd (Portrait)".
    const char* suffix = SharedUtils::GameOrientation() == Shared::Orientation::Portrait ? " (Portrait)"
                                                                                         : " (Landscape)";
    const auto load = [&](const char* name) {
        return engine::Resources::LoadTemplate(std::string(kTemplateFolder) + name + suffix);
    };
    IconTemplate = load("IconAd");
    BannerTemplate = load("BannerAd");
    InterstitialTemplate = load("InterstitialAd");
    NativeAdTemplate = load("NativeAd");
    VideoAdTemplate = load("VideoAd");
}

engine::Routine TovaniAds::InitializeTovaniAds() {
    // Done before the first early exit, so the templates are loaded even when the fetch goes no
    // further.
    CacheAdTemplates();
    if (SharedUtils::ProjectID == -1) {
        SharedUtils::ShowError_AW("Project Id Not Created. Sync Project First");
        co_return;
    }
    const engine::WebClient::FormFields form = {
        {"ProjectId", std::to_string(SharedUtils::ProjectID)},
        {"Signature", SharedUtils::Signature},
        {"Platform", std::string(Shared::ToString(SharedUtils::Platform))},
        {"Brand", std::string(Shared::ToString(SharedUtils::Brand))},
        {"Category", std::string(Shared::ToString(SharedUtils::Category))},
    };
    BackendPost post(world().Service<engine::WebClient>(), BackendAddresses::Current().Backend(kProjectPath), form,
                     BackendPost::Family::AdLayer);
    co_await post;
    const BackendPost::Reply reply = post.Take();
    if (!reply.answered()) co_return;
    const std::string& answer = reply.text;
    std::vector<std::string> lines = CrossPromoAnswer::FirstLines(answer, 2);
    // Only the first line is renamed, so an "Id" inside a promotional text is left alone. front()
    // is valid because FirstLines with a count of 2 returns at least one line.
    if (lines.front().find("Id") != std::string::npos) lines.front() = CrossPromoAnswer::RenameIds(lines.front());
    // Tested before the line count, so a one-line answer with this message ends the chain quietly
    // instead of being reported as malformed.
    if (answer.find(kNoPromoMessage) != std::string::npos) co_return;
    if (lines.size() < 2) {
        Refused("Promo projects answer has " + std::to_string(lines.size()) + " line(s), expected 2. Check the server");
        co_return;
    }
    auto ids = CrossPromoAnswer::Ids(lines[0]);
    const auto texts = CrossPromoAnswer::Texts(lines[1]);
    if (!ids || !texts) {
        Refused("Promo projects answer could not be read. Check the server");
        co_return;
    }
    // The lists are measured as received, so repeated projects count towards the bound. The texts
    // are tested only when the projects are within theirs.
    std::optional<std::string> over = CrossPromoAnswer::OverBound("projects", ids->size(), CrossPromoAnswer::kMaxProjects);
    if (!over) over = CrossPromoAnswer::OverBound("texts", texts->size(), CrossPromoAnswer::kMaxTexts);
    if (over) {
        Refused(*over);
        co_return;
    }
    // Must come before Join, which makes one entry per id: a project listed twice would get two
    // entries with the same texts and be sent twice in the next request.
    if (const std::size_t repeats = CrossPromoAnswer::DropRepeats(*ids))
        Refused("Promo projects answer lists a project more than once; " + std::to_string(repeats) +
                " repeated listing(s) left out");
    crossPromoData = CrossPromoAnswer::Join(*ids, *texts);
    StartCoroutine(ConfigureBaseAds());
}

engine::Routine TovaniAds::ConfigureBaseAds() {
    engine::WebClient::FormFields form;
    // Field names count from 1: projects 12 and 40 are sent as ProjectId1=12 and ProjectId2=40,
    // with Count=2.
    for (std::size_t i = 0; i < crossPromoData.size(); ++i)
        form.emplace_back("ProjectId" + std::to_string(i + 1), std::to_string(crossPromoData[i].Project));
    form.emplace_back("Signature", SharedUtils::Signature);
    form.emplace_back("Platform", std::string(Shared::ToString(SharedUtils::Platform)));
    form.emplace_back("Count", std::to_string(crossPromoData.size()));
    BackendPost post(world().Service<engine::WebClient>(), BackendAddresses::Current().Backend(kCreativePath), form,
                     BackendPost::Family::AdLayer);
    co_await post;
    const BackendPost::Reply reply = post.Take();
    if (!reply.answered()) co_return;
    const std::string& answer = reply.text;
    const auto creatives = CrossPromoAnswer::Creatives(answer);
    if (!creatives) {
        Refused("Creatives answer could not be read. Check the server");
        co_return;
    }
    if (const auto over = CrossPromoAnswer::OverBound("creatives", creatives->size(), CrossPromoAnswer::kMaxCreatives)) {
        Refused(*over);
        co_return;
    }
    // The order matters: CleanExtraAds keeps only the projects in crossPromoURLs, so running it
    // before the list is filled would delete the folders of projects still wanted. The exits above
    // leave the cache as it was.
    AcceptCreatives(*creatives);
    CleanExtraAds();
    if (crossPromoURLs.empty()) {
        SharedUtils::ShowWarning_AW("No Id Fetch. Check the server");
        co_return;
    }
    StartCoroutine(DownloadAds());
}

void TovaniAds::AcceptCreatives(const std::vector<CrossPromoURL>& answer) {
    // The image kinds are taken from this list and not from the answer, so an icon with a refused
    // path does not help its project to qualify.
    std::vector<CrossPromoURL> safe;
    for (const auto& entry : answer) {
        if (CreativeCache::IsSafeFileLink(entry.Project, entry.FileLink)) safe.push_back(entry);
        else Refused("Refused creative path \"" + entry.FileLink + "\" of project " + std::to_string(entry.Project));
    }
    // One pass to learn each project's images, one to keep the eligible entries: the answer
    // may hold up to kMaxCreatives entries, and a test per entry over the whole list was
    // quadratic.
    const auto kinds = ImageKindsByProject(safe);
    for (const auto& entry : safe) {
        const ImageKinds& k = kinds.at(entry.Project);
        if (k.icon && k.interstitial) {
            crossPromoURLs.push_back(entry);
            continue;
        }
        // Reached for each entry of an incomplete project: one with an icon and a video but no
        // interstitial warns twice.
        std::string warning;
        if (!k.icon) warning += "Icon Ad";
        if (!k.interstitial) warning += "Interstitial Ad";
        SharedUtils::ShowWarning_AW(warning + " Hasn't Been Synced");
    }
}

void TovaniAds::CleanExtraAds() {
    std::set<int> keep;
    for (const auto& entry : crossPromoURLs) keep.insert(entry.Project);
    cache().DeleteProjectsExcept(keep);
}

bool TovaniAds::NeedsDownload(const CrossPromoURL& entry, std::size_t capBytes) const {
    const CreativeCache files = cache();
    if (files.Has(entry.FileLink)) {
        // A file already in the cache is checked again on each run, and only one that passes saves
        // the download.
        const auto refused = CreativeCache::Check(files.PathOf(entry.FileLink), entry.AdType);
        if (!refused) return false;
        Refused("Cached creative " + entry.FileLink + " dropped: " + refused->reason);
        std::error_code ec;
        fs::remove(files.PathOf(entry.FileLink), ec);
    }
    // A file dropped just above comes through here as well, so it is not fetched again if its link
    // is remembered as over the cap.
    if (const auto before = files.OverCapBefore(entry.FileLink, capBytes)) {
        Refused("Ads download skipped." + entry.FileLink + ": " + *before + " on an earlier try");
        return false;
    }
    return true;
}

engine::Routine TovaniAds::DownloadAds() {
    const CreativeCache files = cache();
    for (std::size_t i = 0; i < crossPromoURLs.size(); ++i) {
        // A copy, because the coroutine is suspended below and a reference would dangle if
        // crossPromoURLs were reallocated in the meantime.
        const CrossPromoURL entry = crossPromoURLs[i];
        engine::WebClient& web = world().Service<engine::WebClient>();
        const std::size_t cap = web.limits.maxDownloadBytes;
        // The stricter of the two limits applies, and the same value is stored with a refusal so
        // that NeedsDownload can compare it later.
        const std::size_t creativeCap = std::min(cap, CreativeCache::kMaxFileBytes);
        // The project folder first: a link planted there is removed before any file in it
        // is looked at, so a cached creative is never one read through a link.
        if (!files.PrepareProjectFolder(entry.Project)) {
            Refused("Ads download Failed.cannot make the folder of project " + std::to_string(entry.Project));
            continue;
        }
        if (!NeedsDownload(entry, creativeCap)) continue;
        files.RemoveStray(entry.FileLink);
        // The temporary name keeps an unfinished file from being found under the entry's own link,
        // where it would pass for a cached creative.
        const fs::path incoming = files.PathOf(entry.FileLink + ".incoming");
        // The limit belongs to the shared web client, so it is lowered for this one call and
        // restored before the wait, during which other requests may start.
        web.limits.maxDownloadBytes = creativeCap;
        auto request = web.Download(
            BackendAddresses::Current().Backend(AdDownloadBaseLink + EncodedLink(entry.FileLink)), incoming);
        web.limits.maxDownloadBytes = cap;
        const engine::WaitForRequest downloaded{request};
        co_await downloaded;
        if (request->isError()) {
            if (request->overCap()) Refused("Ads download Failed." + request->error());
            else SharedUtils::ShowWarning_AW("Ads download Failed." + request->error());
            std::error_code ec;
            fs::remove(incoming, ec);
            // Only an over-cap failure is remembered. Other errors, such as a lost connection,
            // leave no record, so the next run tries the file again.
            if (request->overCap()) files.RememberOverCap(entry.FileLink, request->error(), creativeCap);
        } else {
            TakeDownload(entry, incoming, creativeCap);
        }
    }
    // Set once the loop has gone through the list, even if some files failed. The early exits in
    // the coroutines before this one leave it false.
    fetchCompleted_ = true;
}

void TovaniAds::TakeDownload(const CrossPromoURL& entry, const fs::path& incoming, std::size_t capBytes) {
    std::error_code ec;
    // The check runs on the temporary file, so a refused download never takes the place of the
    // entry's own file.
    if (const auto refused = CreativeCache::Check(incoming, entry.AdType)) {
        Refused("Ads download Failed." + entry.FileLink + ": " + refused->reason);
        fs::remove(incoming, ec);
        if (refused->overCap) cache().RememberOverCap(entry.FileLink, refused->reason, capBytes);
        return;
    }
    fs::rename(incoming, cache().PathOf(entry.FileLink), ec);  // replaces a link, never follows it
    if (ec) {
        SharedUtils::ShowWarning_AW("Ads download Failed." + entry.FileLink + ": " + ec.message());
        // The warning is built first because this call overwrites ec.
        fs::remove(incoming, ec);
    }
}

}  // namespace TovaniInteractive::TovaniAds
