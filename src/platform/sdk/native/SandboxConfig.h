#pragma once

#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/sdk/native/NativeEnums.h"

namespace engine::native {

/// One leaderboard of the game services.
struct LeaderboardId {
    /// The game's own name for the board, the same on every platform.
    std::string globalId;
    /// The platform's identifier of the board (empty when the platform has none).
    std::string platformId;
};

/// Settings of the desktop sandbox of the native services, read from the resource
/// "sandbox/native" (JSON, members named as below). A missing resource gives these defaults; a
/// member of the wrong type or out of range is refused with a warning and keeps its default.
/// The headless answers here apply when a UI script has no answer queued (see AnswerScript).
struct SandboxConfig {
    static constexpr const char* kResourcePath = "sandbox/native";

    /// Resource path of the billing catalogue ("productCatalogue").
    std::string productCatalogue = "sandbox/products";
    /// Headless answer of an alert: its button with this label (ignoring case) when it has one,
    /// else its first button ("alertAnswer"; empty = always the first).
    std::string alertAnswer;
    /// Headless answer of a purchase ("purchaseOutcome": approve, decline, cancel, slow, unverified).
    PurchaseOutcome purchaseOutcome = PurchaseOutcome::Approve;
    /// Real seconds until a slow approval completes ("slowApprovalSeconds"). [Limit: 0 .. 86400]
    double slowApprovalSeconds = 5;
    /// Whether a restore succeeds ("restoreFails"); when it fails it reports an error and returns nothing.
    bool restoreFails = false;
    /// Headless end of a share sheet ("shareResult": completed, closed, failed).
    ShareResult shareResult = ShareResult::Completed;
    /// Headless answer of the review prompt: its button with this label ("reviewAnswer").
    std::string reviewAnswer = "Not Now";
    /// Show due notifications on the desktop when the window runs ("desktopNotifications").
    bool desktopNotifications = true;
    /// Leaderboards of the game services, in order ("leaderboards": [{"globalId", "platformId"}]).
    std::vector<LeaderboardId> leaderboards;

    static SandboxConfig Load(const std::string& resourcePath = kResourcePath);
    static SandboxConfig FromJson(const Json& j, const std::string& source);
};

}  // namespace engine::native
