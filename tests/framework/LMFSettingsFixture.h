#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/LMFSettings.h"
#include "platform/app/Application.h"
#include "platform/resources/Resources.h"
#include "shared/SharedUtils.h"
#include "shared/StoreHosts.h"
#include "support/TempFolder.h"

/// Resets the held settings around each case and restores what the cases change: the resource
/// root, the application identity and the shared identity statics. UseResource() points the
/// resources at a temporary root holding only the given settings text.
class LMFSettingsFixture : public ::testing::Test {
protected:
    using SharedUtils = TovaniInteractive::Shared::SharedUtils;

    void SetUp() override {
        engine::Resources::SetRoot(TILECHASE_RESOURCES);
        LMFSettings::ResetInstance();
        TovaniInteractive::Shared::StoreHosts::Reset();
        saved_ = {SharedUtils::ProjectID, SharedUtils::Signature, SharedUtils::EnableLogs, SharedUtils::TestAds,
                  SharedUtils::Brand,     SharedUtils::Platform,  SharedUtils::Category};
        bundle_ = engine::Application::bundleIdentifier();
    }

    void TearDown() override {
        LMFSettings::ResetInstance();
        TovaniInteractive::Shared::StoreHosts::Reset();
        engine::Resources::SetRoot(TILECHASE_RESOURCES);
        SetBundle(bundle_);
        SharedUtils::ProjectID = saved_.projectId;
        SharedUtils::Signature = saved_.signature;
        SharedUtils::EnableLogs = saved_.logs;
        SharedUtils::TestAds = saved_.testAds;
        SharedUtils::Brand = saved_.brand;
        SharedUtils::Platform = saved_.platform;
        SharedUtils::Category = saved_.category;
    }

    /// A resource root with the settings file holding `text` (none at all when null).
    void UseResource(const char* text) {
        const auto folder = root_ / "TovaniInteractive" / "Lumenframe";
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder / "LMFSettings.json");
        if (text) std::ofstream(folder / "LMFSettings.json") << text;
        engine::Resources::SetRoot(root_);
        LMFSettings::ResetInstance();
    }

    /// Replaces the settings file without forgetting the held instance.
    void UseResourceWithoutReset(const char* text) {
        std::ofstream(root_ / "TovaniInteractive" / "Lumenframe" / "LMFSettings.json", std::ios::trunc) << text;
    }

    static void SetBundle(const std::string& bundle) {
        engine::Application::SetIdentity(engine::Application::companyName(), engine::Application::productName(),
                                         engine::Application::version(), bundle);
    }

private:
    struct Saved {
        int projectId;
        std::string signature;
        bool logs;
        bool testAds;
        TovaniInteractive::Shared::Brands brand;
        TovaniInteractive::Shared::Platforms platform;
        TovaniInteractive::Shared::ProjectCategory category;
    } saved_{};
    std::string bundle_;
    testsupport::TempFolder temp_{"settings"};
    const std::filesystem::path root_ = temp_.path();
};
