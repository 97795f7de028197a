#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

/// The settings overlay: a music slider and an effects slider that preview their volumes live
/// on the sound controller, then save them into the save record or discard them.
///
/// The sliders' range is the mixer's: linear gains 0..1, stored unchanged as MusicVolume and
/// SFXVolume of the save record. Each time the overlay becomes active the sliders show the
/// stored volumes. Without a sound controller the overlay still saves and discards.
///
/// Template form (component "LMF_GameSettings"): "MusicSlider", "SFXSlider", "SaveButton" and
/// "DiscardButton" as paths of child objects; the buttons call SaveSettings and DiscardSettings.
class LMF_GameSettings : public engine::Component {
public:
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SFXSlider;

    /// The sliders from MusicVolume and SFXVolume of the live save record.
    void LoadStoredValues();
    /// Live preview of the music slider's value on the controller's mixer.
    void SetMusicVolume();
    /// Live preview of the effects slider's value on the controller's mixer.
    void SetSFXVolume();
    /// Stores both slider values, saves the file, closes the overlay, shows the house video.
    void SaveSettings();
    /// Puts back the stored volumes on the sliders and the mixer, closes the overlay, shows the
    /// house video.
    void DiscardSettings();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Close();

    std::string musicPath_, sfxPath_, savePath_, discardPath_;
    engine::Ref<engine::Button> saveButton_, discardButton_;
};
