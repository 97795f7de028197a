/*
 * Checks single settings and, when one fails, gives the caller a message. The checks are const and
 * independent of each other, so they can run in any order. Go by the returned bool and not by the
 * text: on success ValidateAppleID empties the message, while the others leave whatever it held.
 * ValidateBundleIdentifier leaves the decision to IsBundleIDValid, which looks for the brand name
 * in the application's bundle identifier.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "framework/LMFSettings.h"
#include "platform/app/Application.h"

using namespace TovaniInteractive::Shared;

namespace {

// Both limits are inclusive: 35 and 55 characters pass, 34 and 56 do not.
constexpr std::size_t kMinSignatureLength = 35;
constexpr std::size_t kMaxSignatureLength = 55;
constexpr const char* kIconFolder = "Assets/_Meta/Icon";

std::string Lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so the character is taken as
    // unsigned first; a byte above 127 would arrive negative where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool LMFSettings::ValidateSignature(const std::optional<std::string>& signature, std::string& errorMessage) const {
    if (!signature || signature->empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    if (UserSignature.size() < kMinSignatureLength || UserSignature.size() > kMaxSignatureLength) {
        errorMessage = "Please provide a valid user signature !";
        return false;
    }
    return true;
}

bool LMFSettings::ValidateBundleIdentifier([[maybe_unused]] Brands brand, std::string& errorMessage) const {
    if (IsBundleIDValid()) return true;
    errorMessage = "Please enter a valid bundle identifier in PlayerSettings !";
    return false;
}

bool LMFSettings::IsBundleIDValid() const {
    switch (Brand) {
        case Brands::PulsarGames:
        case Brands::EmberlineStudio:
        case Brands::Greyquill: break;
        case Brands::NorthpawGames: return false;  // no rule settled for this brand yet
    }
    const std::string& bundle = engine::Application::bundleIdentifier();
    // The lowered brand name may stand anywhere in the identifier, which is itself compared as
    // written: if the name is Greyquill, a.greyquill.b passes and a.Greyquill.b does not.
    return !bundle.empty() && bundle.find(Lowered(ToString(Brand))) != std::string::npos;
}

bool LMFSettings::ValidateAppleID(const std::string& ID, std::string& msg) const {
    if (!ID.empty()) {
        msg.clear();
        return true;
    }
    msg =
        "Please enter this game's Apple store identifier (iOS Store ID) in the native services application settings !";
    return false;
}

bool LMFSettings::VerifyIcon([[maybe_unused]] const std::vector<std::string>& icon, std::string& msg) const {
    // Exactly one icon passes; none and several fail with different messages.
    if (Icon.size() == 1) return true;
    msg = Icon.empty() ? std::string("Please copy this game's Icon in ") + kIconFolder
                       : std::string("There can only be one game Icon in ") + kIconFolder;
    return false;
}

bool LMFSettings::VerifyStatements(const std::string& statement, std::string& msg) const {
    if (!statement.empty()) return true;
    msg = "Promo text statement cannot be empty !";
    return false;
}

bool LMFSettings::VerifyInterstitialAds([[maybe_unused]] const std::vector<std::string>& Icon, std::string& msg) const {
    if (!InterstitialAds.empty()) return true;
    msg = "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial";
    return false;
}

bool LMFSettings::VerifyVideoAds([[maybe_unused]] const std::vector<std::string>& Video, std::string& msg) const {
    if (!VideoAds.empty()) return true;
    msg = "Please copy this game's Video Ads in Assets/_Meta/Video";
    return false;
}

bool LMFSettings::VerifyCrossPromos(const std::vector<int>& ProjectIDs, std::string& errorMessage) const {
    bool passed = true;
    if (std::find(ProjectIDs.begin(), ProjectIDs.end(), 0) != ProjectIDs.end()) {
        errorMessage = "CrossPromo ID: 0 is forbidden !";
        passed = false;
    }
    // Groups in order of first occurrence: the first number, in list order, that occurs more
    // than once is the one reported.
    const auto repeated = std::find_if(ProjectIDs.begin(), ProjectIDs.end(),
                                       [&](int n) { return std::count(ProjectIDs.begin(), ProjectIDs.end(), n) > 1; });
    // Runs after the zero check and replaces its message: {5, 0, 7, 5, 7} reports 5, the first of
    // the repeated numbers, and {0, 0} reports 0 as repeated. An empty list passes.
    if (repeated != ProjectIDs.end()) {
        errorMessage = "CrossPromo ID: \"" + std::to_string(*repeated) + "\" is defined multiple times !";
        return false;
    }
    return passed;
}
