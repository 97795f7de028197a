/*
 * Plays a parsed script against the running game, feeding presses and keys through Input and
 * Keyboard and checking what is laid out on the screen. Load sets the steps; Update then runs as
 * many as fit in a frame, calling Run on the current step until it reports that the step is over.
 * stepStarted_, waited_ and settleFrames_ carry a step across frames. A failed step stores its
 * message through Fail, and Update ends the script there.
 */
#include "platform/ui/UiScriptRunner.h"

#include <algorithm>
#include <cctype>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/json/JsonFields.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayRequests.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace engine {

namespace {

/// Frames a fed press needs: down shows in the next frame, up in the one after, then the click.
constexpr int kPressFrames = 3;

Vector2 ScreenSize(World& world) {
    const Screen& screen = world.Service<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the control's own flag only; whether it is active is checked separately in Press. Widgets
// of other types count as not interactable.
bool Interactable(const Widget* w) {
    if (auto* b = dynamic_cast<const Button*>(w)) return b->interactable;
    if (auto* s = dynamic_cast<const Slider*>(w)) return s->interactable;
    if (auto* t = dynamic_cast<const Toggle*>(w)) return t->interactable;
    return false;
}

/// The first active Text on `object` or below it.
const Text* LabelOf(const GameObject& object) {
    // An object's own Text comes before its children's, and children are searched depth first in
    // order. An inactive child is skipped with everything below it.
    if (const Text* t = object.GetComponent<Text>(); t && t->isActiveAndEnabled()) return t;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (const GameObject* c = object.GetChild(i); c && c->activeInHierarchy())
            if (const Text* t = LabelOf(*c)) return t;
    return nullptr;
}

std::string TypeOf(const Widget* w) {
    if (dynamic_cast<const Button*>(w)) return "Button";
    if (dynamic_cast<const Slider*>(w)) return "Slider";
    if (dynamic_cast<const Toggle*>(w)) return "Toggle";
    if (dynamic_cast<const Text*>(w)) return "Text";
    if (dynamic_cast<const Image*>(w)) return "Image";
    if (dynamic_cast<const RawImage*>(w)) return "RawImage";
    return "Widget";
}

/// Whether `name` names `o`: its own name, its whole path, or the end of its path from some
/// ancestor on ("PauseDialogue/Window/MenuButton").
bool Names(const GameObject& o, const std::string& name) {
    if (o.name() == name) return true;
    // The character before the match must be '/', so "Button" does not match a path ending in
    // "MenuButton". For "Window/MenuButton" (17 characters) in "PauseDialogue/Window/MenuButton"
    // (31), index 13 is checked. The size test before it keeps that index from wrapping below
    // zero.
    const std::string path = UiScriptRunner::PathOf(o);
    return path == name ||
           (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/');
}

// A widget partly on the screen counts; one with no area, or one that only touches the screen's
// edge from outside, does not.
bool OnScreen(const Rect& r, Vector2 size) {
    return r.width > 0 && r.height > 0 && r.xMax() > 0 && r.yMax() > 0 && r.x < size.x && r.y < size.y;
}

}  // namespace

// Rewinds to the first step and drops the outcome of an earlier script, so Update starts working
// again after a Finish.
void UiScriptRunner::Load(std::vector<UiScript::Step> steps, std::string scriptName) {
    steps_ = std::move(steps);
    scriptName_ = std::move(scriptName);
    next_ = 0;
    done_ = false;
    failure_.clear();
    stepStarted_ = false;
}

void UiScriptRunner::Awake() {
    gameObject().DontDestroyOnLoad();
    world().Service<UiPointer>();  // presses go through the pointer, headless too
    world().Service<UiFocus>();    // and keys through the focus
}

std::string UiScriptRunner::PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Lists the on-screen widgets in layout order, for dump lines and failure messages. A button's
// text is that of its label; sliders and toggles report a value, a toggle as 1 or 0.
std::vector<UiScriptRunner::Seen> UiScriptRunner::Visible() const {
    std::vector<Seen> out;
    const Vector2 size = ScreenSize(world());
    for (const ScreenLayout::Placed& p : ScreenLayout::Collect(world(), size)) {
        if (!OnScreen(p.rect, size)) continue;
        Seen s;
        s.path = PathOf(p.widget->gameObject());
        s.type = TypeOf(p.widget);
        s.rect = p.rect;
        s.interactable = Interactable(p.widget);
        if (auto* t = dynamic_cast<const Text*>(p.widget)) s.text = t->text();
        else if (dynamic_cast<const Button*>(p.widget))
            if (const Text* label = LabelOf(p.widget->gameObject())) s.text = label->text();
        if (auto* slider = dynamic_cast<const Slider*>(p.widget)) {
            s.hasValue = true;
            s.value = slider->value();
        } else if (auto* toggle = dynamic_cast<const Toggle*>(p.widget)) {
            s.hasValue = true;
            s.value = toggle->isOn() ? 1 : 0;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// With `wantHandler` the result is a control that can take a press, otherwise any widget that
// matches. Null when nothing on the screen matches.
Widget* UiScriptRunner::FindWidget(const std::string& name, bool wantHandler) const {
    Widget* found = nullptr;
    const Vector2 size = ScreenSize(world());
    // The topmost match wins: later entries are drawn over earlier ones.
    for (const ScreenLayout::Placed& p : ScreenLayout::Collect(world(), size)) {
        if (!OnScreen(p.rect, size)) continue;
        const GameObject& o = p.widget->gameObject();
        if (!Names(o, name)) continue;
        if (wantHandler) {
            Widget* handler = UiPointer::HandlerFor(p.widget);
            // The handler must sit on the named object itself. Naming a label inside a button
            // therefore finds nothing, though a real press there would reach the button; naming
            // the button finds it through any widget on its object.
            if (handler && &handler->gameObject() == &o) found = handler;
        } else {
            found = p.widget;
        }
    }
    return found;
}

Widget* UiScriptRunner::FindButtonByLabel(const std::string& label) const {
    Widget* found = nullptr;
    const Vector2 size = ScreenSize(world());
    for (const ScreenLayout::Placed& p : ScreenLayout::Collect(world(), size)) {
        auto* text = dynamic_cast<Text*>(p.widget);
        if (!text || !OnScreen(p.rect, size) || !SameIgnoringCase(text->text(), label)) continue;
        // Climbs from the text to its handler and keeps it only if that is a Button, so the label
        // of a toggle or slider does not match. As in FindWidget, the last match is the topmost.
        if (Widget* handler = UiPointer::HandlerFor(text); dynamic_cast<Button*>(handler)) found = handler;
    }
    return found;
}

std::string UiScriptRunner::PressableList() const {
    std::string list;
    for (const Seen& s : Visible()) {
        if (!s.interactable) continue;
        list += list.empty() ? "" : ", ";
        list += s.path;
        if (!s.text.empty()) list += " \"" + s.text + "\"";
    }
    return list.empty() ? "nothing" : list;
}

// Returns true, meaning the step is over, so callers can return its result directly. Update asks
// failed() before it looks at that value.
bool UiScriptRunner::Fail(const UiScript::Step& step, const std::string& message) {
    failure_ = scriptName_ + ":" + std::to_string(step.line) + ": " + step.source + ": " + message;
    return true;
}

// Checks that a press would reach `handler`, then feeds it to Input. Returns true only through
// Fail; a press that was fed returns false, and Run counts down the frames until it has taken
// effect.
bool UiScriptRunner::Press(const UiScript::Step& step, Widget* handler) {
    if (!handler) return Fail(step, "no visible widget to press; visible: " + PressableList());
    if (!Interactable(handler) || !handler->isActiveAndEnabled())
        return Fail(step, PathOf(handler->gameObject()) + " is not interactable");
    const Vector2 size = ScreenSize(world());
    const Rect r = ScreenLayout::RectOf(*handler, size);
    Vector2 at = r.center();
    // Only a slide step aims at a value; a plain press on a slider goes to its centre.
    if (auto* slider = dynamic_cast<Slider*>(handler); slider && step.verb == UiScript::Verb::Slide) {
        const float lo = std::min(slider->minValue(), slider->maxValue());
        const float hi = std::max(slider->minValue(), slider->maxValue());
        // Refused here because UiPointer::Drag clamps to the slider's ends, which would hide a
        // wrong number in the script.
        if (step.number < lo || step.number > hi)
            return Fail(step, "the slider takes values from " + std::to_string(lo) + " to " + std::to_string(hi));
        // For a range of 0 to 10 and a rect at x 100 with width 200, the value 2.5 gives t 0.25
        // and x 150, while 10 gives x 299.99. A slider whose ends are equal gets t 0 instead of a
        // division by zero.
        const float t = hi > lo ? (static_cast<float>(step.number) - lo) / (hi - lo) : 0;
        // Just inside the right edge for the maximum: a point on the edge is outside the rect.
        at.x = r.x + std::min(t * r.width, r.width - 0.01f);
    }
    // Uses the same lookup as a real press, at the same point. Handlers are compared, not widgets,
    // so a label or image on the button does not count as covering it.
    Widget* hit = UiPointer::HandlerFor(UiPointer::HitTest(world(), at, size));
    if (hit != handler) {
        const std::string cover = hit ? PathOf(hit->gameObject()) : "something that takes no presses";
        return Fail(step, PathOf(handler->gameObject()) + " is covered by " + cover);
    }
    Input& input = world().Service<Input>();
    input.PointerDown(at);
    input.PointerUp(at);
    settleFrames_ = kPressFrames;
    return false;
}

// Runs the step for one frame and returns true once it is over, whether it passed or failed.
// Called again each frame until then; `first` marks the call that starts the step.
bool UiScriptRunner::Run(const UiScript::Step& step) {
    using Verb = UiScript::Verb;
    const bool first = !stepStarted_;
    stepStarted_ = true;
    // A press or key step acts once and then only counts down here. Fed in frame N with
    // settleFrames_ at 3, it is over in frame N+3, and the switch below is not entered again.
    if (!first && settleFrames_ > 0) return --settleFrames_ == 0;
    switch (step.verb) {
        case Verb::Wait:
            // The frame that starts the wait adds no time; counting begins with the next one. With
            // frames of 0.1 s, "wait 1" ends on the tenth frame after the start.
            if (first) waited_ = 0;
            else waited_ += world().time().unscaledDeltaTime;
            // Half a frame of slack: the frames' lengths in float add up to a hair under.
            return waited_ + 0.5 * world().time().unscaledDeltaTime >= step.number;
        case Verb::Press: return Press(step, FindWidget(step.name, true));
        case Verb::Slide: {
            Widget* w = FindWidget(step.name, true);
            // A null widget is let through, because Press reports it together with the list of
            // what could be pressed.
            if (w && !dynamic_cast<Slider*>(w)) return Fail(step, step.name + " is not a slider");
            return Press(step, w);
        }
        case Verb::PressText: return Press(step, FindButtonByLabel(step.name));
        case Verb::Key: {
            Keyboard& keyboard = world().Service<Keyboard>();
            // Keys go down in the order written and come up in reverse, so for "Shift+Tab" Shift
            // is still held when Tab goes up.
            for (int k : step.keys) keyboard.KeyDown(static_cast<Key>(k));
            for (auto k = step.keys.rbegin(); k != step.keys.rend(); ++k) keyboard.KeyUp(static_cast<Key>(*k));
            settleFrames_ = kPressFrames;
            return false;
        }
        case Verb::ExpectFocus: {
            Widget* w = world().Service<UiFocus>().focused();
            if (!w) return Fail(step, "nothing has the focus; visible: " + PressableList());
            if (!Names(w->gameObject(), step.name)) return Fail(step, "the focus is on " + PathOf(w->gameObject()));
            return true;
        }
        // Looks once and does not poll: a widget that takes time to appear needs a wait step
        // before this one.
        case Verb::Expect:
            if (!FindWidget(step.name, false)) return Fail(step, "not visible; visible: " + PressableList());
            return true;
        case Verb::ExpectNone:
            if (Widget* w = FindWidget(step.name, false)) return Fail(step, PathOf(w->gameObject()) + " is visible");
            return true;
        case Verb::ExpectText: {
            Widget* w = FindWidget(step.name, false);
            if (!w) return Fail(step, "not visible");
            // Reads the first active Text on the widget's object or below it, so naming a button
            // checks its label. The match is exact, case included, unlike press-text. A widget
            // without any Text reads as empty and fails, since the parser demands a text.
            const Text* text = LabelOf(w->gameObject());
            const std::string actual = text ? text->text() : std::string();
            if (actual != step.text) return Fail(step, "reads \"" + actual + "\"");
            return true;
        }
        case Verb::Answer: {
            std::string error;
            // Only adds the line to the native answers and is over at once, so it belongs before
            // the step that raises the alert.
            if (!world().Service<native::NativeServices>().answers().ParseLine(step.name, error))
                return Fail(step, error);
            return true;
        }
        case Verb::Autopilot: {
            // The callback returns an empty string on success and the reason otherwise. When none
            // is set, the step fails instead of passing without effect.
            const std::string error = autopilot ? autopilot(step.on) : "no autopilot in this run";
            if (!error.empty()) return Fail(step, error);
            return true;
        }
        case Verb::Resize:
            // The new size is drawn from the next frame; the step after it sees it laid out.
            if (first) world().Service<DisplayRequests>().RequestSize(step.width, step.height);
            return !first;
        case Verb::Fullscreen:
            // Like a resize, the step after it sees the window at its new size.
            if (first && !world().Service<DisplayRequests>().RequestFullscreen(step.on))
                return Fail(step, "fullscreen needs the window (this run is headless)");
            return !first;
        case Verb::Screenshot:
            // Over as soon as the request is accepted; the step does not wait for the picture to
            // be written.
            if (!world().Service<DisplayRequests>().RequestScreenshot(step.name))
                return Fail(step, "screenshots need the window (this run is headless)");
            return true;
        case Verb::Dump:
            // Without an output stream the step passes and writes nothing.
            if (dumpOut) {
                for (const Seen& s : Visible()) {
                    OrderedJson j;
                    j["path"] = s.path;
                    j["type"] = s.type;
                    j["text"] = s.text;
                    j["interactable"] = s.interactable;
                    j["rect"] = {s.rect.x, s.rect.y, s.rect.width, s.rect.height};
                    // Only sliders and toggles have a value, so other lines lack the key. The dump
                    // call below keeps each object on one line and replaces invalid UTF-8 in names
                    // or texts, where the library would otherwise throw.
                    if (s.hasValue) j["value"] = s.value;
                    *dumpOut << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
                }
                // Flushed at once so that a program reading the output sees the lines while the
                // game is still running.
                dumpOut->flush();
            }
            return true;
    }
    return true;
}

// Runs steps until one needs another frame, one fails or the script ends. For "expect A", "expect
// B", "press C" both checks run in one frame and the press starts in the next.
void UiScriptRunner::Update() {
    while (!done_) {
        // Reached with an empty script, which finishes on its first Update without a failure.
        if (next_ >= steps_.size()) return Finish();
        const UiScript::Step& step = steps_[next_];
        const bool over = Run(step);
        // Must come before the test of `over`: a failed step also counts as over, and the script
        // would otherwise move on to the next one.
        if (failed()) return Finish();
        if (!over) return;
        // The per-step state is reset together with the move to the next step, so that its first
        // call to Run sees `first` as true and no frames left to settle.
        ++next_;
        stepStarted_ = false;
        settleFrames_ = 0;
        if (next_ >= steps_.size()) return Finish();
        // Waits and presses begin in the next frame; instant steps run on in this one.
        const UiScript::Verb v = steps_[next_].verb;
        if (v == UiScript::Verb::Wait || v == UiScript::Verb::Press || v == UiScript::Verb::PressText ||
            v == UiScript::Verb::Slide || v == UiScript::Verb::Key)
            return;
    }
}

// Ends the script after success and failure alike; failed() tells the two apart. With done_ set,
// later Updates do nothing until Load is called again.
void UiScriptRunner::Finish() {
    done_ = true;
    if (quitWhenDone) Application::RequestQuit();
}

}  // namespace engine
