#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

#include <optional>
#include <string>
#include <string_view>

// The settings popup, on the popup's own object (hidden until opened): the music and sound-effect
// toggles stored in the player profile, the credits and the contact-support mail link. Each toggle flips
// its profile flag and raises OnSettingsChanged.
class SettingsController : public engine::Component
{
    ENGINE_COMPONENT(SettingsController, "SettingsController")

public:
    static engine::Event<> OnSettingsChanged;

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> MusicToggleOn;
    engine::ObjectRef<engine::GameObject> MusicToggleOff;
    engine::ObjectRef<engine::GameObject> SFXToggleOn;
    engine::ObjectRef<engine::GameObject> SFXToggleOff;
    engine::ObjectRef<engine::GameObject> CreditsPopup;
    std::string SupportAddress;

    void OpenSettings();
    void CloseSettings();
    void MusicToggled();
    void SFXToggled();
    void OpenCredits();
    void CloseCredits();
    void ContactSupport();
    void UpdateButtons();

    // "mailto:" + the address + the escaped subject and body, every space as %20; none when the address
    // holds a character that would end it or start another header ("?", "&", CR, LF).
    static std::optional<std::string> SupportMailLink(std::string_view i_address);

protected:
    void OnEnable() override { UpdateButtons(); }
};
