/*
 * Connects two volume sliders and two buttons to the sound controller and the save record. Awake
 * finds the widgets and attaches the listeners, each activation refills the sliders from the
 * record, and OnDestroy detaches the listeners. A moved slider reaches only the sound controller;
 * the record changes in SaveSettings alone. Saving and discarding both end in Close.
 */
#include "framework/LMF_GameSettings.h"

#include "ads/AdsManager.h"
#include "framework/LMF_SFXController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

template <class T>
T* Find(engine::GameObject& root, const std::string& path, const char* field) {
    // An empty path counts as a widget left out on purpose and gives null without a warning. A
    // path that leads to no object, or to one without the wanted component, gives null with one.
    if (path.empty()) return nullptr;
    engine::GameObject* o = root.FindChildPath(path);
    T* t = o ? o->GetComponent<T>() : nullptr;
    if (!t) engine::Log::Warning(std::string("LMF_GameSettings: ") + field + " \"" + path + "\" names nothing usable");
    return t;
}

}  // namespace

void LMF_GameSettings::Configure(const engine::Json& j) {
    engine::Read(j, "MusicSlider", musicPath_);
    engine::Read(j, "SFXSlider", sfxPath_);
    engine::Read(j, "SaveButton", savePath_);
    engine::Read(j, "DiscardButton", discardPath_);
}

void LMF_GameSettings::Awake() {
    // A slider that was assigned beforehand is kept, and its path is then not looked up.
    if (!MusicSlider) MusicSlider = Find<engine::Slider>(gameObject(), musicPath_, "MusicSlider");
    if (!SFXSlider) SFXSlider = Find<engine::Slider>(gameObject(), sfxPath_, "SFXSlider");
    saveButton_ = Find<engine::Button>(gameObject(), savePath_, "SaveButton");
    discardButton_ = Find<engine::Button>(gameObject(), discardPath_, "DiscardButton");
    // Passing this as the listener's owner is what lets OnDestroy remove it again; the callbacks
    // capture this and must not outlive the component.
    if (engine::Slider* s = MusicSlider.get()) s->AddListener(this, [this](float) { SetMusicVolume(); });
    if (engine::Slider* s = SFXSlider.get()) s->AddListener(this, [this](float) { SetSFXVolume(); });
    if (engine::Button* b = saveButton_.get()) b->AddListener(this, [this] { SaveSettings(); });
    if (engine::Button* b = discardButton_.get()) b->AddListener(this, [this] { DiscardSettings(); });
}

void LMF_GameSettings::OnEnable() { LoadStoredValues(); }

void LMF_GameSettings::OnDestroy() {
    if (engine::Slider* s = MusicSlider.get()) s->RemoveListener(this);
    if (engine::Slider* s = SFXSlider.get()) s->RemoveListener(this);
    if (engine::Button* b = saveButton_.get()) b->RemoveListener(this);
    if (engine::Button* b = discardButton_.get()) b->RemoveListener(this);
}

void LMF_GameSettings::LoadStoredValues() {
    const SaveData* save = SaveData::Instance();
    // Without a record the sliders keep whatever they show.
    if (!save) return;
    if (engine::Slider* s = MusicSlider.get()) s->SetValue(save->MusicVolume);
    if (engine::Slider* s = SFXSlider.get()) s->SetValue(save->SFXVolume);
}

void LMF_GameSettings::SetMusicVolume() {
    engine::Slider* s = MusicSlider.get();
    if (s && GameManager::Instance().IsSFXControllerAvailable())
        LMF_SFXController::Instance()->SetMusicVolume(s->value());
}

void LMF_GameSettings::SetSFXVolume() {
    engine::Slider* s = SFXSlider.get();
    if (s && GameManager::Instance().IsSFXControllerAvailable())
        LMF_SFXController::Instance()->SetSFXVolume(s->value());
}

void LMF_GameSettings::SaveSettings() {
    if (SaveData* save = SaveData::Instance()) {
        if (engine::Slider* s = MusicSlider.get()) save->MusicVolume = s->value();
        if (engine::Slider* s = SFXSlider.get()) save->SFXVolume = s->value();
        // Both volumes go into the record before the one save. A missing slider leaves its stored
        // volume unchanged.
        LMF_SaveSystem::SaveProgress();
    } else {
        engine::Log::Warning("LMF_GameSettings: no save record; the volumes are not stored");
    }
    Close();
}

void LMF_GameSettings::DiscardSettings() {
    LoadStoredValues();
    // Told separately from the sliders, so the controller reloads its volumes even when a slider
    // is missing.
    if (GameManager::Instance().IsSFXControllerAvailable()) LMF_SFXController::Instance()->LoadDefaultVolumes();
    Close();
}

void LMF_GameSettings::Close() {
    gameObject().SetActive(false);
    AdsManager::ShowCrosspromoVideo();
}
