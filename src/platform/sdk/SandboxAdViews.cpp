/*
 * Builds the test ads as trees of UI objects and keeps refs to the parts that are changed or asked
 * for later. Each ad's Show method first destroys the earlier one, then creates a root object,
 * fills it with images and labels and stores the refs; the matching Destroy method drops the root
 * and clears them. While a rewarded video shows, UpdateRewardedVideo rewrites its countdown and
 * bar. The three ads share no refs, so showing or destroying one leaves the others alone.
 */
#include "platform/sdk/SandboxAdViews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine::sdk {
namespace {

constexpr Color kShade{0, 0, 0, 0.82f};
constexpr Color kCard{0.97f, 0.97f, 0.94f, 1};
constexpr Color kBanner{0.16f, 0.36f, 0.72f, 1};
constexpr Color kAccent{0.98f, 0.76f, 0.18f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The anchors are shares of the parent's rectangle; with size and offset at zero the widget covers
// exactly the part between them, by default the whole parent.
void Stretch(Widget& w, Vector2 min = {0, 0}, Vector2 max = {1, 1}) {
    w.anchorMin = min;
    w.anchorMax = max;
    w.size = {0, 0};
    w.offset = {0, 0};
}

Text& Label(GameObject& parent, const char* name, std::string text, int fontSize, Color color, Vector2 min,
            Vector2 max) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    Text& t = o.AddComponent<Text>();
    Stretch(t, min, max);
    t.SetText(std::move(text));
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    // Labels let presses through, or the text on a close button would take the press meant for the
    // button.
    t.raycastTarget = false;
    return t;
}

Button& CloseButton(GameObject& parent, const char* label, Vector2 min, Vector2 max, std::function<void()> action) {
    GameObject& o = parent.world().CreateObject("Close", &parent);
    Button& b = o.AddComponent<Button>();
    Stretch(b, min, max);
    b.color = kAccent;
    // The button's own address serves as the listener id, so no other object has to lend one.
    b.AddListener(&b, std::move(action));
    Label(o, "Label", label, 22, kInk, {0, 0}, {1, 1});
    return b;
}

/// Banner sizes in points; the smart banner spans the screen.
Vector2 BannerPoints(BannerSize size, int screenWidth) {
    switch (size) {
        case BannerSize::Banner: return {320, 50};
        case BannerSize::Large: return {320, 90};
        case BannerSize::Rectangle: return {300, 250};
        case BannerSize::Smart: break;
    }
    // The smart height depends on the width: 90 from 720 up, 50 below, so a screen 1280 wide gives
    // 1280 x 90.
    return {static_cast<float>(screenWidth), screenWidth >= 720 ? 90.0f : 50.0f};
}

void Destroy(World& world, Ref<GameObject>& object) {
    // The ref may be empty, as on the first Show call; then there is nothing to destroy.
    if (GameObject* o = object.get()) world.Destroy(o);
    object.reset();
}

}  // namespace

SandboxAdViews::SandboxAdViews(World& world, std::function<void()> closeInterstitial,
                               std::function<void()> closeRewarded)
    : world_(world), closeInterstitial_(std::move(closeInterstitial)), closeRewarded_(std::move(closeRewarded)) {}

GameObject& SandboxAdViews::Root(const char* name) {
    GameObject& o = world_.CreateObject(name);
    o.DontDestroyOnLoad();
    return o;
}

void SandboxAdViews::ShowBanner(BannerSize size, BannerPosition position, bool visible) {
    DestroyBanner();
    GameObject& o = Root("Sandbox Banner");
    Image& strip = o.AddComponent<Image>();
    strip.color = kBanner;
    strip.sortingOrder = kOverlayOrder;
    const bool top = position == BannerPosition::Top;
    const Vector2 points = BannerPoints(size, world_.Service<Screen>().width());
    const float y = top ? 1.0f : 0.0f;
    // A smart banner spans the screen's width, also after the window is resized.
    const bool spans = size == BannerSize::Smart;
    // With the anchors at 0 and 1, a width of 0 means the full width; the fixed formats put both
    // anchors at 0.5 and bring their own width, so they sit centred. The pivot takes the same y as
    // the anchors, which keeps the strip inside the screen: at y = 1 it hangs down from the top
    // edge.
    strip.anchorMin = {spans ? 0.0f : 0.5f, y};
    strip.anchorMax = {spans ? 1.0f : 0.5f, y};
    strip.pivot = {0.5f, y};
    strip.size = {spans ? 0.0f : points.x, points.y};
    Label(o, "Label", std::string("Test Ad - ") + ToString(size) + " banner", 24, kWhite, {0, 0}, {1, 1});
    // The ref has to be set before SetBannerVisible, which works through it and does nothing while
    // it is empty.
    banner_ = &o;
    SetBannerVisible(visible);
}

void SandboxAdViews::SetBannerVisible(bool visible) {
    if (GameObject* o = banner_.get()) o->SetActive(visible);
}

void SandboxAdViews::DestroyBanner() { Destroy(world_, banner_); }

void SandboxAdViews::ShowInterstitial() {
    DestroyInterstitial();
    GameObject& o = Root("Sandbox Interstitial");
    Image& shade = o.AddComponent<Image>();
    Stretch(shade);
    shade.color = kShade;
    shade.sortingOrder = kOverlayOrder;
    GameObject& card = world_.CreateObject("Card", &o);
    Image& face = card.AddComponent<Image>();
    Stretch(face, {0.15f, 0.12f}, {0.85f, 0.88f});
    face.color = kCard;
    Label(card, "Title", "Test Interstitial", 44, kInk, {0.05f, 0.55f}, {0.95f, 0.8f});
    Label(card, "Body", "A full-screen test ad from the mediation sandbox. Close it to go back to the game.", 24, kInk,
          {0.1f, 0.25f}, {0.9f, 0.5f});
    // The button gets a copy of the action, so the member stays usable for the next ad.
    interstitialClose_ = &CloseButton(card, "Close  X", {0.8f, 0.86f}, {0.97f, 0.97f}, closeInterstitial_);
    interstitial_ = &o;
}

void SandboxAdViews::DestroyInterstitial() {
    Destroy(world_, interstitial_);
    // The button goes with the root's tree, so its ref is cleared together with the root's.
    interstitialClose_.reset();
}

void SandboxAdViews::ShowRewardedVideo(float durationSeconds) {
    DestroyRewardedVideo();
    GameObject& o = Root("Sandbox Rewarded Video");
    Image& screen = o.AddComponent<Image>();
    Stretch(screen);
    screen.color = {0.05f, 0.05f, 0.08f, 1};
    screen.sortingOrder = kOverlayOrder;
    Label(o, "Title", "Test Rewarded Video", 44, kWhite, {0.1f, 0.62f}, {0.9f, 0.78f});
    countdown_ = &Label(o, "Countdown", {}, 32, kAccent, {0.1f, 0.45f}, {0.9f, 0.58f});
    GameObject& bar = world_.CreateObject("Progress", &o);
    Image& track = bar.AddComponent<Image>();
    Stretch(track, {0.2f, 0.36f}, {0.8f, 0.40f});
    track.color = {0.3f, 0.3f, 0.34f, 1};
    track.raycastTarget = false;
    GameObject& fillObject = world_.CreateObject("Fill", &bar);
    Image& fill = fillObject.AddComponent<Image>();
    Stretch(fill);
    fill.color = kAccent;
    fill.type = Image::Type::Filled;
    fill.raycastTarget = false;
    progress_ = &fill;
    rewardedClose_ = &CloseButton(o, "Close  X", {0.86f, 0.9f}, {0.98f, 0.98f}, closeRewarded_);
    rewarded_ = &o;
    // Comes last because it writes through countdown_ and progress_. With 5 of 5 seconds left it
    // gives "Reward in 5 s" and an empty bar.
    UpdateRewardedVideo(durationSeconds, durationSeconds, false);
}

void SandboxAdViews::UpdateRewardedVideo(float secondsLeft, float durationSeconds, bool earned) {
    if (Text* t = countdown_.get()) {
        // Rounding up keeps the text from reaching 0 while time is left: 2.2 s shows as 3. A
        // negative rest counts as 0.
        const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
        t->SetText(earned ? std::string("Reward earned - close the video")
                          : "Reward in " + std::to_string(whole) + " s (closing now forfeits it)");
    }
    // A duration of 0 cannot be divided by, so the bar is full then. With 2 of 5 seconds left it
    // stands at 1 - 2/5 = 0.6.
    if (Image* fill = progress_.get())
        fill->SetFillAmount(durationSeconds > 0 ? 1.0f - secondsLeft / durationSeconds : 1.0f);
}

void SandboxAdViews::DestroyRewardedVideo() {
    Destroy(world_, rewarded_);
    rewardedClose_.reset();
    countdown_.reset();
    progress_.reset();
}

}  // namespace engine::sdk
