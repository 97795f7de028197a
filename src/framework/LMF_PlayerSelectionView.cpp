// LMF_PlayerSelection: reading the screen's template, wiring its widgets and controls, and the
// stand on which the characters turn.
#include <string_view>
#include <variant>

#include "framework/LMF_PlayerSelection.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace {

using ObjectField = engine::Ref<engine::GameObject> LMF_PlayerSelection::*;
using TextField = engine::Ref<engine::Text> LMF_PlayerSelection::*;
using ButtonField = engine::Ref<engine::Button> LMF_PlayerSelection::*;
using UiField = UiBindings::Field<std::variant<ObjectField, TextField, ButtonField>>;

// Pairs each name a template may use under "ui" with the member it fills. The variant lets one
// table hold objects, texts and buttons, and BindUi hands the whole table to ui_. A new widget
// needs a row here as well as its member, or this table gives it no binding.
const UiField kUiFields[] = {
    {"PlayerName", &LMF_PlayerSelection::PlayerName},
    {"PlayerInfoObject", &LMF_PlayerSelection::PlayerInfoObject},
    {"PlayerInfoText", &LMF_PlayerSelection::PlayerInfoText},
    {"CoinsAmount", &LMF_PlayerSelection::CoinsAmount},
    {"PurchaseButton_Virtual", &LMF_PlayerSelection::PurchaseButton_Virtual},
    {"PurchaseAmount_Virtual", &LMF_PlayerSelection::PurchaseAmount_Virtual},
    {"PurchaseButton_Currency", &LMF_PlayerSelection::PurchaseButton_Currency},
    {"PurchaseAmount_Currency", &LMF_PlayerSelection::PurchaseAmount_Currency},
    {"NextPlayer", &LMF_PlayerSelection::NextPlayer},
    {"PreviousPlayer", &LMF_PlayerSelection::PreviousPlayer},
    {"ChoosePlayer", &LMF_PlayerSelection::ChoosePlayer},
    {"watchVideoButton", &LMF_PlayerSelection::watchVideoButton},
};

/// Degrees a second the shown character turns, in real time (the screen may run paused).
constexpr float kTurnSpeed = 40;
/// Where the stand stands: this far along the camera's view, lowered by kStandDrop.
constexpr float kStandDistance = 4.5f;
// Subtracted from world height after the forward offset: a level camera at height 2 puts the stand
// 4.5 units ahead at height 1.3.
constexpr float kStandDrop = 0.7f;

const char* const kType = "Player selection";

// Takes a single string so that it can also be handed to ui_.Bind as its warning callback.
void Warn(const std::string& message) { engine::Log::Warning(std::string(kType) + ": " + message); }

// Builds one entry on top of the struct's defaults. A PurchaseType text that matches no enumerator
// is logged and the entry is still added, so the indexes of later characters do not shift.
LMF_PlayerSelection::PlayerAttributes ReadPlayer(const engine::Json& e) {
    LMF_PlayerSelection::PlayerAttributes p;
    engine::Read(e, "PlayerName", p.PlayerName);
    engine::Read(e, "PlayerInfo", p.PlayerInfo);
    std::string type;
    if (engine::Read(e, "PurchaseType", type)) {
        if (auto t = TovaniInteractive::Shared::Parse<ItemPurchaseTypes>(type)) p.PurchaseType = *t;
        else Warn("unknown PurchaseType \"" + type + "\" for " + p.PlayerName + "; keeping None");
    }
    engine::Read(e, "VirtualItemPrice", p.VirtualItemPrice);
    engine::Read(e, "CurrencyItemPrice", p.CurrencyItemPrice);
    engine::Read(e, "CurrencyItemIndex", p.CurrencyItemIndex);
    engine::Read(e, "LevelRequired", p.LevelRequired);
    engine::Read(e, "Template", p.Template);
    return p;
}

/// A copy of the template's object tree that carries only its renderers.
engine::GameObject& DisplayCopy(engine::World& world, const engine::Template& t, engine::GameObject& parent) {
    // Maps node index to created object. A parent must come before its children in nodes(),
    // because made[node.parent] is still null until the parent's own turn.
    std::vector<engine::GameObject*> made(t.nodes().size(), nullptr);
    for (std::size_t i = 0; i < t.nodes().size(); ++i) {
        const engine::Template::Node& node = t.nodes()[i];
        // SIZE_MAX marks a node without a parent; it is hung under the stand instead.
        engine::GameObject* under = node.parent == SIZE_MAX ? &parent : made[node.parent];
        engine::GameObject& o = world.CreateObject(node.name, under);
        // The root drops its authored position and rotation so that every character stands at the
        // stand's origin and turns about it. Its scale is kept, and child nodes keep their full
        // pose.
        o.SetLocalPosition(i == 0 ? engine::Vector3{} : node.position);
        o.SetLocalRotation(i == 0 ? engine::Quaternion::Identity() : node.rotation);
        o.SetLocalScale(node.scale);
        o.SetActive(node.active);
        for (const engine::ComponentFactory& make : node.components) {
            // A factory does not tell what it makes, so the component is built first and then
            // tested. One that is not a renderer is released at the end of this pass without ever
            // being attached.
            std::shared_ptr<engine::Component> c = make();
            if (dynamic_cast<engine::Renderer*>(c.get())) o.Attach(std::move(c));
        }
        made[i] = &o;
    }
    // Node 0 is taken as the root, so the template must have at least one node.
    return *made.front();
}

}  // namespace

// Stores settings and paths only; Awake looks the paths up and builds the displays. It therefore
// has to run before Awake: characters read later would get no display on the stand.
void LMF_PlayerSelection::Configure(const engine::Json& j) {
    engine::Read(j, "EnablePlayerInfo", EnablePlayerInfo);
    // Read into a copy, so a refused value never reaches AdCounter: 0 is logged and the default 3
    // stays.
    int counter = AdCounter;
    if (engine::Read(j, "AdCounter", counter)) {
        if (counter >= 1) AdCounter = counter;
        else Warn("AdCounter " + std::to_string(counter) + " is below 1; keeping " + std::to_string(AdCounter));
    }
    // An array replaces the whole list; anything else leaves it as it was. Entries that are not
    // objects are skipped without leaving a gap, so in [A, 5, B] character B gets index 1.
    if (auto it = j.find("Players"); it != j.end() && it->is_array()) {
        Players.clear();
        for (const auto& e : *it)
            if (e.is_object()) Players.push_back(ReadPlayer(e));
    }
    ui_.Configure(j);
    engine::Read(j, "playerHolders", holderPaths_);
    engine::Read(j, "menuButtons", menuButtonPaths_);
    controls_.Configure(j, kType);
}

// Returns nullptr after logging the path; callers store that as an empty reference.
engine::GameObject* LMF_PlayerSelection::FindPath(const std::string& path) {
    engine::GameObject* o = gameObject().FindChildPath(path);
    if (!o) Warn("nothing at " + path);
    return o;
}

void LMF_PlayerSelection::Awake() {
    BindUi();
    BindControls();
    BuildStand();
}

// The stand is a root object, not a child of the screen, so destroying the screen would leave it
// behind.
void LMF_PlayerSelection::OnDestroy() {
    controls_.Unbind(gameObject(), this);
    if (engine::GameObject* stand = stand_.get()) world().Destroy(stand);
}

void LMF_PlayerSelection::BindUi() {
    ui_.Bind(*this, kUiFields, Warn);
    playerHolders.clear();
    // A path that finds nothing still adds an empty entry, which keeps each index equal to its
    // index in holderPaths_. The same holds for menuButtons below.
    for (const std::string& path : holderPaths_) playerHolders.emplace_back(FindPath(path));
    menuButtons.clear();
    for (const std::string& path : menuButtonPaths_) menuButtons.emplace_back(FindPath(path));
}

void LMF_PlayerSelection::BindControls() {
    // Turns an action name from the template into a call on this screen; a name not listed gives
    // an empty action. The actions capture this, which is why OnDestroy unbinds them.
    controls_.Bind(gameObject(), this, [this](const std::string& name) -> ButtonBindings::Action {
        if (name == "ToggleMenu 0") return [this] { ToggleMenu(0); };
        if (name == "ToggleMenu 1") return [this] { ToggleMenu(1); };
        if (name == "SelectPrevious") return [this] { SelectPrevious(); };
        if (name == "SelectNext") return [this] { SelectNext(); };
        if (name == "SelectPlayer") return [this] { SelectPlayer(); };
        if (name == "ShowRewardedVideo") return [this] { ShowRewardedVideo(); };
        if (name == "BackButton") return [this] { BackButton(); };
        return {};
    });
}

void LMF_PlayerSelection::BuildStand() {
    engine::GameObject& stand = world().CreateObject("CharacterStand");
    stand_ = &stand;
    for (PlayerAttributes& p : Players) {
        // A character without a usable template keeps an empty PlayerObject; it stays selectable
        // and ShowDisplay passes over it.
        if (p.Template.empty()) continue;
        const engine::Template* t = engine::Resources::LoadTemplate(p.Template);
        if (!t) {
            Warn("no character template at " + p.Template);
            continue;
        }
        engine::GameObject& display = DisplayCopy(world(), *t, stand);
        // Hidden until ShowDisplay picks one, otherwise all the characters would stand in the same
        // spot.
        display.SetActive(false);
        p.PlayerObject = &display;
    }
}

// Activates the display at index and hides the others; an index that matches no entry, such as -1,
// hides them all.
void LMF_PlayerSelection::ShowDisplay(int index) {
    for (std::size_t i = 0; i < Players.size(); ++i)
        if (engine::GameObject* o = Players[i].PlayerObject.get()) o->SetActive(static_cast<int>(i) == index);
    // Placed at once rather than at the next Update, so the character does not first appear where
    // the camera used to be.
    PlaceStand();
}

// Sets the position only, so the turn built up in Update is kept. Without a main camera the stand
// stays where it last was.
void LMF_PlayerSelection::PlaceStand() {
    engine::GameObject* stand = stand_.get();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!stand || !camera) return;
    const engine::GameObject& eye = camera->gameObject();
    stand->SetPosition(eye.position() + eye.forward() * kStandDistance + engine::Vector3{0, -kStandDrop, 0});
}

void LMF_PlayerSelection::Update() {
    PlaceStand();
    if (engine::GameObject* stand = stand_.get())
        stand->Rotate({0, 1, 0}, kTurnSpeed * world().time().unscaledDeltaTime);
}
