#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Animator.h"

#include <string>
#include <string_view>

namespace Quellmoor::Features::TOS
{

// The terms popup of the additive scene "TOS".
class UITOSPopup : public engine::Component
{
    ENGINE_COMPONENT(UITOSPopup, "Quellmoor.Features.TOS.UITOSPopup")

public:
    static constexpr std::string_view kPopupName = "TOS";
    static constexpr std::string_view kLogTag = "UITOSPopup";

    // Registers the scene "TOS": one object holding an animator and the popup.
    static void RegisterScene();
    static void ShowPopup();
    static void HidePopup();

    void OnEnable() override;
    void OnPrivacyButtonClicked();
    void OnAcceptButtonClicked();

    engine::ObjectRef<engine::Animator> m_animator;
    // Opened only when it is an https address.
    std::string m_privacyUrl;
};

} // namespace Quellmoor::Features::TOS
