#pragma once

#include <functional>
#include <string>

#include "ads/Adweave.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace testsupport {

/// A headless world whose backend and region endpoint are a loopback server, with a fresh
/// persistent data folder (preferences, analytics files) and the log captured.
///
/// The authored framework settings are Authored(): project 42 on Google with logs on, network
/// ads off and one MainMenu placement, so every override shows. The region endpoint answers
/// "outside the EEA" unless a test sets another reply.
class BackendWorld : public HeadlessWorld {
protected:
    static constexpr const char* kSignature = "sig-7f3a-secret";
    static constexpr const char* kRegionPath = "/getconfig/pubvendors";

    void SetUp() override;
    void TearDown() override;

    /// Adds the live ad layer on an object of its own and returns it.
    Adweave& AddAdLayer();
    /// Frames (waiting for the network between them) until `done` holds; false if it never did.
    bool Until(const std::function<bool()>& done);
    /// Frames until no web request is running.
    bool Settle();
    /// Whether a captured line equals `text` exactly.
    bool Logged(const std::string& text) const { return log.Contains(text); }
    /// Whether any captured line contains `part`.
    bool LoggedPart(const std::string& part) const;

    LoopbackServer server;
    LogCapture log;

private:
    TempFolder data_{"backend-world"};
};

}  // namespace testsupport
