#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiScript.h"

namespace engine {

class Widget;

/// Follows a UI script (UiScript) while the world runs: one step at a time, during Update, with
/// presses fed to Input as a pointer would (so they go through UiPointer, the real press path).
/// Put it on an object of its own; it keeps the object across scene loads.
///
/// A step that fails ends the script: failed() is true and failure() names the line and what
/// was wrong (for a press: also what could have been pressed). When every step has passed,
/// finished() is true and failed() false. With `quitWhenDone` the runner asks the application
/// to quit once it has finished (the window's loop then ends).
class UiScriptRunner : public Component {
public:
    /// Switches the bot on or off for the player's side; returns an error text, empty when done.
    using AutopilotSwitch = std::function<std::string(bool on)>;

    void Load(std::vector<UiScript::Step> steps, std::string scriptName);
    AutopilotSwitch autopilot;
    /// Where `dump` writes its lines; null drops them.
    std::ostream* dumpOut = nullptr;
    bool quitWhenDone = false;

    bool finished() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    /// A visible widget, as `dump` reports it.
    struct Seen {
        std::string path;
        std::string type;
        std::string text;
        bool interactable = false;
        Rect rect;
        bool hasValue = false;
        double value = 0;
    };
    /// Every visible widget in drawing order.
    std::vector<Seen> Visible() const;
    /// The '/'-joined names from the root object down to `object`.
    static std::string PathOf(const GameObject& object);

protected:
    void Awake() override;
    void Update() override;

private:
    /// Runs the current step for this frame; true when it is over (passed or failed).
    bool Run(const UiScript::Step& step);
    bool Fail(const UiScript::Step& step, const std::string& message);
    bool Press(const UiScript::Step& step, Widget* handler);
    Widget* FindWidget(const std::string& name, bool wantHandler) const;
    Widget* FindButtonByLabel(const std::string& label) const;
    std::string PressableList() const;
    void Finish();

    std::vector<UiScript::Step> steps_;
    std::string scriptName_;
    std::size_t next_ = 0;
    bool done_ = false;
    std::string failure_;
    double waited_ = 0;
    int settleFrames_ = 0;  ///< frames left for a fed press to reach its handler
    bool stepStarted_ = false;
};

}  // namespace engine
