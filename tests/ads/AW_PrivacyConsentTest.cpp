/*
 * Runs the ad layer's consent step against a local server that answers in place of the region
 * service. The result lives in the preference "ConsentGiven". Initialize stores 2 there if nothing
 * is stored and asks for the region; then either the dialogue opens, which holds mediation back
 * and slows the time scale to 0.001, or mediation starts at once. Accept or Close ends the
 * dialogue, restores the scale and lets mediation start. Tests with a table call TearDown and
 * SetUp per case, so each case begins with a new world and no stored choice.
 */
#include <gtest/gtest.h>

#include "ads/AWSettings.h"
#include "ads/AW_PrivacyConsent.h"
#include "ads/Adweave.h"
#include "ads/ConsentDialogue.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shared/BackendAddresses.h"
#include "support/BackendWorld.h"

using engine::PlayerPrefs;
using testsupport::LoopbackServer;
using TovaniInteractive::Shared::Brands;

namespace {

// The region check needs a JSON boolean in this member; the text "true" leaves the region Unknown.
constexpr const char* kInEEA = R"({"is_request_in_eea_or_unknown": true})";
constexpr const char* kNotInEEA = R"({"is_request_in_eea_or_unknown": false})";

class AW_PrivacyConsentTest : public testsupport::BackendWorld {
protected:
    /// Starts the ad layer's consent step and runs until the region check has ended.
    void StartConsent() {
        ads = &AddAdLayer();
        ads->Initialize();
        // Initialize only starts the request, so frames run until one of the two possible ends is
        // seen: a dialogue object or a finished ad layer. A failed ASSERT leaves just this helper,
        // and the calling test goes on.
        ASSERT_TRUE(Until([&] { return privacy()->dialogueObject() != nullptr || ads->IsInitialized; }));
    }
    void Answer(int status, const std::string& body) { server.Set(kRegionPath, {status, body, "application/json"}); }
    AW_PrivacyConsent* privacy() const { return ads->privacy(); }
    // Dereferences the dialogue without a check, so it may be called only once the region check
    // has created one.
    ConsentDialogue& view() const { return *privacy()->dialogue(); }
    bool DialogueShown() const {
        // The object is null until the dialogue is first created and inactive after it was hidden;
        // both count as not shown.
        auto* o = privacy()->dialogueObject();
        return o && o->activeSelf();
    }
    // Not owned here. After a TearDown the pointer is stale until a new ad layer is assigned.
    Adweave* ads = nullptr;
};

TEST_F(AW_PrivacyConsentTest, TheRegionAndTheStoredChoiceDecideDialogueAndConsent) {
    struct Case {
        const char* name;
        int status;
        std::string answer;
        std::optional<int> stored;  // "ConsentGiven" before the start; none = never stored
        EEARegionStatus region;
        int after;      // "ConsentGiven" after the region check
        bool dialogue;  // shown, mediation waits
        std::string logLine;
    };
    const std::string unknown = "Coinweave: Region Status : Unknown";
    // Inside the EEA only a stored 0 or 1 counts as decided, so a missing value or a 2 opens the
    // dialogue. Outside it, a missing value or a 2 becomes 1 without asking. An Unknown region on
    // a first run also ends at 1. A stored 0 survives in every region.
    const Case cases[] = {
        {"EEA, first run", 200, kInEEA, std::nullopt, EEARegionStatus::InEEA, 2, true,
         "Coinweave: Region Status : InEEA"},
        {"outside, first run", 200, kNotInEEA, std::nullopt, EEARegionStatus::NotInEEA, 1, false,
         "Coinweave: Region Status : NotInEEA"},
        {"EEA, refused before", 200, kInEEA, 0, EEARegionStatus::InEEA, 0, false, ""},
        {"EEA, given before", 200, kInEEA, 1, EEARegionStatus::InEEA, 1, false, ""},
        {"EEA, only closed before", 200, kInEEA, 2, EEARegionStatus::InEEA, 2, true, ""},
        {"outside, refused before", 200, kNotInEEA, 0, EEARegionStatus::NotInEEA, 0, false, ""},
        {"outside, given before", 200, kNotInEEA, 1, EEARegionStatus::NotInEEA, 1, false, ""},
        {"outside, only closed before", 200, kNotInEEA, 2, EEARegionStatus::NotInEEA, 1, false, ""},
        {"error status", 500, kInEEA, std::nullopt, EEARegionStatus::Unknown, 1, false,
         "Coinweave: Region Status : Validate EEA region status via Google service error: HTTP status 500"},
        {"error status keeps a refusal", 503, kInEEA, 0, EEARegionStatus::Unknown, 0, false, ""},
        {"not json", 200, "<html>", std::nullopt, EEARegionStatus::Unknown, 1, false, unknown},
        {"unreadable keeps a refusal", 200, "<html>", 0, EEARegionStatus::Unknown, 0, false, unknown},
        {"member missing", 200, "{}", std::nullopt, EEARegionStatus::Unknown, 1, false, unknown},
        {"member not a boolean", 200, R"({"is_request_in_eea_or_unknown": "true"})", std::nullopt,
         EEARegionStatus::Unknown, 1, false, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Answer(c.status, c.answer);
        // Has to come after SetUp, which starts without a stored choice, and before StartConsent,
        // which reads it.
        if (c.stored) PlayerPrefs::SetInt("ConsentGiven", *c.stored);
        StartConsent();
        EXPECT_EQ(privacy()->Region, c.region);
        // The default -1 tells a missing preference from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), c.after);
        EXPECT_EQ(DialogueShown(), c.dialogue);
        EXPECT_EQ(ads->IsInitialized, !c.dialogue);
        EXPECT_FLOAT_EQ(world().time().timeScale, c.dialogue ? 0.001f : 1.0f);
        // While the dialogue is open the answer is still pending, so the flag is compared only
        // where mediation has started.
        if (!c.dialogue) {
            EXPECT_EQ(ads->ConsentGiven, c.after == 1);
        }
        // An empty logLine means the log is not checked for that case, not that nothing was
        // logged.
        if (!c.logLine.empty()) {
            EXPECT_TRUE(Logged(c.logLine));
        }
    }
}

TEST_F(AW_PrivacyConsentTest, ARefusalInTheDialogueSurvivesEveryLaterStartWhateverTheRegion) {
    Answer(200, kInEEA);
    StartConsent();
    ASSERT_TRUE(DialogueShown());
    view().ConsentToggle->SetIsOn(false);
    // Accept reacts only while the privacy box is ticked, so this must come before the click.
    view().PrivacyToggle->SetIsOn(true);
    ASSERT_TRUE(view().AcceptButton->Click());
    ASSERT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 0);

    struct Start {
        const char* name;
        int status;
        const char* answer;
    };
    for (const Start s : {Start{"outside the EEA", 200, kNotInEEA}, Start{"region check failing", 500, kInEEA},
                          Start{"inside the EEA", 200, kInEEA}, Start{"outside once more", 200, kNotInEEA}}) {
        SCOPED_TRACE(s.name);
        // A new start of the game: a fresh world, the preferences read back from the data folder.
        HeadlessWorld::TearDown();
        // Just the base steps run, called by name, so the refusal on disk stays. The fixture's
        // full TearDown and SetUp would begin without a stored choice, and there would be nothing
        // left to survive.
        HeadlessWorld::SetUp();
        PlayerPrefs::Reload();
        Answer(s.status, s.answer);
        StartConsent();
        EXPECT_FALSE(DialogueShown());
        EXPECT_TRUE(ads->IsInitialized);
        EXPECT_FALSE(ads->ConsentGiven);
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 0);
    }
}

TEST_F(AW_PrivacyConsentTest, ARefusedConnectionCountsAsUnknownRegion) {
    // Nothing listens on a closed port, so the request fails while connecting and no HTTP status
    // ever arrives.
    ASSERT_TRUE(TovaniInteractive::Shared::BackendAddresses::OverrideRegion(
        "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + kRegionPath));
    StartConsent();
    EXPECT_EQ(privacy()->Region, EEARegionStatus::Unknown);
    EXPECT_TRUE(ads->IsInitialized);
    // Only the start of the line is compared, because the rest is the text of the connection
    // error.
    EXPECT_TRUE(LoggedPart("Coinweave: Region Status : Validate EEA region status via Google service error: "));
}

TEST_F(AW_PrivacyConsentTest, TheDialogueCarriesTheBrandAndStartsWithConsentTicked) {
    AWSettings settings;
    settings.Brand = Brands::EmberlineStudio;
    // The brand must be in place before the dialogue appears, as its texts and its privacy link
    // depend on it.
    AWSettings::SetInstance(settings);
    Answer(200, kInEEA);
    StartConsent();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(view().PrivacyText->text(), "I accept <color=#000080ff>EmberlineStudio's</color> Privacy Policy.");
    EXPECT_EQ(view().ConsentText->text(),
              "I consent to EmberlineStudio's use of my data to optimize the services offered to me and to show me "
              "relevant ads.");
    EXPECT_TRUE(view().ConsentToggle->isOn());
    EXPECT_FALSE(view().PrivacyToggle->isOn());

    // Clears links recorded earlier, so the count of one belongs to the click below.
    engine::Links::ClearRecord();
    ASSERT_TRUE(view().PrivacyButton->Click());
    ASSERT_EQ(engine::Links::Opened().size(), 1u);
    EXPECT_EQ(engine::Links::Opened()[0], "https://www.emberlinestudio.com/privacy.html");
}

TEST_F(AW_PrivacyConsentTest, AcceptingStoresTheConsentBoxAndStartsMediationOnce) {
    struct Case {
        bool consentTicked;
        int stored;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.consentTicked);
        TearDown();
        SetUp();
        Answer(200, kInEEA);
        // 0.01 differs from both the normal 1 and the dialogue's 0.001, so the last check can tell
        // restoring the found scale from resetting it to 1 or leaving it slowed.
        world().time().timeScale = 0.01f;  // a paused game behind the dialogue
        StartConsent();
        ASSERT_TRUE(DialogueShown());
        EXPECT_FALSE(ads->IsInitialized);
        view().ConsentToggle->SetIsOn(c.consentTicked);
        view().PrivacyToggle->SetIsOn(true);
        ASSERT_TRUE(view().AcceptButton->Click());
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), c.stored);
        EXPECT_FALSE(DialogueShown());
        EXPECT_TRUE(ads->IsInitialized);
        EXPECT_EQ(ads->ConsentGiven, c.consentTicked);
        EXPECT_FLOAT_EQ(world().time().timeScale, 0.01f);  // the scale it found
    }
}

TEST_F(AW_PrivacyConsentTest, ReopenedTheDialogueShowsTheStoredChoice) {
    Answer(200, kInEEA);
    StartConsent();
    view().ConsentToggle->SetIsOn(false);
    view().PrivacyToggle->SetIsOn(true);
    ASSERT_TRUE(view().AcceptButton->Click());
    ASSERT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 0);

    // The menu's PRIVACY: a quick Accept must not turn the refusal into consent.
    ads->ShowConsentDialogue();
    ASSERT_TRUE(DialogueShown());
    // On a first run the box starts ticked; here it follows the stored 0.
    EXPECT_FALSE(view().ConsentToggle->isOn());
    // The privacy box is not ticked again: it kept its tick from the first showing, which is why
    // Accept can be clicked straight away.
    ASSERT_TRUE(view().AcceptButton->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 0);

    // Given later, it reads as given the next time.
    ads->ShowConsentDialogue();
    view().ConsentToggle->SetIsOn(true);
    ASSERT_TRUE(view().AcceptButton->Click());
    ads->ShowConsentDialogue();
    // The Accept before this stored 1, so the box now comes up ticked; together with the check
    // above, both stored values are covered.
    EXPECT_TRUE(view().ConsentToggle->isOn());
}

TEST_F(AW_PrivacyConsentTest, ClosingLeavesTheChoiceUndecidedForTheNextRun) {
    Answer(200, kInEEA);
    StartConsent();
    ASSERT_TRUE(view().CloseButton->Click());
    // Closing lets mediation start without consent but keeps the 2, so the next start inside the
    // EEA asks again, as the case "EEA, only closed before" shows.
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 2);
    EXPECT_TRUE(ads->IsInitialized);
    EXPECT_FALSE(ads->ConsentGiven);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(AW_PrivacyConsentTest, ThePrivacyBoxGatesAcceptEverywhereAndCloseInsideTheEEA) {
    struct Case {
        const char* answer;
        bool closeFollows;
    };
    // Inside the EEA, unticking the privacy box disables Accept and Close together; outside it,
    // Close stays usable and only Accept is blocked.
    for (const Case c : {Case{kInEEA, true}, Case{kNotInEEA, false}}) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        Answer(200, c.answer);
        StartConsent();
        ads->ShowConsentDialogue();  // outside the EEA the player reopens it from the menu
        ASSERT_TRUE(DialogueShown());
        // The box starts unticked, so it is ticked first to make the later unticking a real
        // change.
        view().PrivacyToggle->SetIsOn(true);
        EXPECT_TRUE(view().AcceptButton->interactable);
        EXPECT_TRUE(view().CloseButton->interactable);
        view().PrivacyToggle->SetIsOn(false);
        EXPECT_FALSE(view().AcceptButton->interactable);
        EXPECT_EQ(view().CloseButton->interactable, !c.closeFollows);
    }
}

TEST_F(AW_PrivacyConsentTest, HidingADialogueThatWasNeverShownLeavesTheTimeScale) {
    Answer(200, kNotInEEA);
    world().time().timeScale = 0.5f;
    StartConsent();
    EXPECT_TRUE(ads->IsInitialized);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.5f);
    // Nothing was shown, so there is no remembered scale to restore, and hiding must leave the 0.5
    // alone.
    ads->HideConsentDialogue();
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.5f);
    // Reopened from the menu and closed: the scale comes back as it was.
    ads->ShowConsentDialogue();
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.001f);
    // A second call while the dialogue is open must not remember the scale again: it would save
    // 0.001 in place of 0.5, and hiding would leave the game slowed.
    ads->ShowConsentDialogue();
    ads->HideConsentDialogue();
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.5f);
}

TEST_F(AW_PrivacyConsentTest, TheDialogueCannotBeShownBeforeTheRegionCheckEnds) {
    server.Set(kRegionPath, {200, kInEEA, "application/json", /*hold=*/true});
    ads = &AddAdLayer();
    ads->Initialize();
    // Waits until the held request has reached the server, so the call below surely falls inside
    // the running region check.
    ASSERT_TRUE(Until([&] { return !server.seen().empty(); }));
    world().RunFrames(3);
    ads->ShowConsentDialogue();
    // The early call has no effect at all: no object is created and the time scale stays at 1. The
    // dialogue appears only after Release lets the answer through.
    EXPECT_EQ(privacy()->dialogueObject(), nullptr);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_FALSE(ads->IsInitialized);
    server.Release();
    ASSERT_TRUE(Until([&] { return DialogueShown(); }));
}

TEST_F(AW_PrivacyConsentTest, AStoredUndecidedChoiceIsCreatedOnlyWhenMissing) {
    for (const std::optional<int> stored : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
        SCOPED_TRACE(stored.value_or(-1));
        TearDown();
        SetUp();
        // Holding the answer keeps the region check from finishing, so the value read below is
        // what Initialize alone left behind. With the answer delivered, the region rules could
        // have changed it.
        server.Set(kRegionPath, {200, kInEEA, "application/json", /*hold=*/true});
        if (stored) PlayerPrefs::SetInt("ConsentGiven", *stored);
        ads = &AddAdLayer();
        ads->Initialize();
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), stored.value_or(2));
    }
}

TEST_F(AW_PrivacyConsentTest, EachOrientationHasItsDialogueWithEveryWidget) {
    struct Case {
        engine::ScreenOrientation screen;
        bool wide;  // the landscape window is wider than it is tall, the portrait one not
    };
    // The orientation is process-wide and is put back after the loop.
    const engine::ScreenOrientation before = engine::Application::orientation();
    for (const Case c :
         {Case{engine::ScreenOrientation::LandscapeLeft, true}, Case{engine::ScreenOrientation::Portrait, false},
          Case{engine::ScreenOrientation::PortraitUpsideDown, false}}) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        TearDown();
        SetUp();
        // Must be set before StartConsent, since the dialogue is picked for the orientation in
        // force when it is created.
        engine::Application::SetOrientation(c.screen);
        Answer(200, kInEEA);
        StartConsent();
        ConsentDialogue& d = view();
        for (bool present :
             {d.PrivacyToggle.IsAlive(), d.PrivacyText.IsAlive(), d.PrivacyButton.IsAlive(), d.ConsentToggle.IsAlive(),
              d.ConsentText.IsAlive(), d.AcceptButton.IsAlive(), d.CloseButton.IsAlive()})
            EXPECT_TRUE(present);
        EXPECT_FALSE(LoggedPart("Consent dialogue has no"));
        engine::GameObject* window = privacy()->dialogueObject()->FindChild("Window");
        ASSERT_NE(window, nullptr);
        const auto* frame = window->GetComponent<engine::Image>();
        ASSERT_NE(frame, nullptr);
        // A square window counts as not wide, so only the landscape dialogue has to be strictly
        // wider than tall.
        EXPECT_EQ(frame->size.x > frame->size.y, c.wide);
    }
    engine::Application::SetOrientation(before);
}

}  // namespace
