#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "shared/SharedEnums.h"

namespace TovaniInteractive::TovaniAds {

/// The widgets of an icon view, found by name on its template.
struct IconData {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::RawImage> Icon;
    engine::Ref<engine::Button> DownloadBtn;
};

/// The widgets of a banner, interstitial or native view, found by name on its template.
struct InterstitialData {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> PromoText;
    engine::Ref<engine::RawImage> Icon;
    engine::Ref<engine::RawImage> AdBG;
    engine::Ref<engine::RawImage> AdImage;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Image> CloseFill;
    engine::Ref<engine::Button> DownloadBtn;
};

/// What every house-ad view shares: the promoted app's store link and name, and the reports
/// to the analytics bridge (through the ad layer) when it is shown and when it is tapped.
class TovaniAdsView : public engine::Component {
public:
    std::string appURL;
    std::string appName;

    /// Opens appURL through engine::Links (http, https and store links only) and reports a click.
    void OpenURL();

    /// The object named `name` in `root`'s tree (root included), depth first, or null.
    static engine::GameObject* FindInTree(engine::GameObject& root, const std::string& name);
    template <class T>
    static engine::Ref<T> Find(engine::GameObject& root, const char* name) {
        engine::GameObject* o = FindInTree(root, name);
        return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
    }
    static IconData FindIconData(engine::GameObject& root);
    static InterstitialData FindInterstitialData(engine::GameObject& root);

protected:
    explicit TovaniAdsView(Shared::AdTypes format) : format_(format) {}
    TovaniAdsView(const TovaniAdsView& o) : Component(o), format_(o.format_) {}
    /// Stores the link and name and reports the display.
    void Fill(const std::string& name, const std::string& url);
    /// Adds OpenURL as a click listener of `button` (once per view: the view is the listener's id).
    void ListenForClicks(engine::Button* button);
    static void Show(const engine::Ref<engine::RawImage>& image, std::shared_ptr<const engine::Texture2D> texture);
    static void Show(const engine::Ref<engine::Text>& label, const std::string& text);

private:
    Shared::AdTypes format_;
};

}  // namespace TovaniInteractive::TovaniAds
