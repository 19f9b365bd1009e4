/*
 * Runs the terms popup as a scene of its own on top of the others. RegisterScene has to come
 * before ShowPopup, because the function it hands over builds the popup's object for that scene.
 * Accepting passes the answer to TOSManager and unloads the scene, while the privacy button checks
 * its address before opening it. Showing, viewing and accepting each send an analytics event.
 */
#include "shell/tos/UITOSPopup.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Invariant.h"
#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/tos/TOSManager.h"

namespace Quellmoor::Features::TOS
{
namespace
{
void SendEvent(const std::string& i_name)
{
    // MakeEvent can answer with nothing; the event is then dropped silently and the popup carries
    // on.
    if (const auto event = Analytics::AnalyticsWrapper::MakeEvent(i_name))
    {
        event->Send();
    }
}

bool IsHttpsAddress(std::string_view i_url)
{
    constexpr std::string_view kScheme = "https://";
    // The longer-than test refuses the bare scheme of 8 characters, as something must follow it.
    // Only the prefix is lower-cased for the comparison, so a scheme in capitals passes.
    return i_url.size() > kScheme.size() && engine::text::ToLowerAscii(i_url.substr(0, kScheme.size())) == kScheme;
}
} // namespace

void UITOSPopup::RegisterScene()
{
    engine::SceneManager::RegisterScene(std::string(kPopupName),
                                        [](engine::Scene)
                                        {
                                            auto& root = engine::GameObject::Create("UITOSPopup");
                                            auto& animator = root.AddComponent<engine::Animator>();
                                            root.AddComponent<UITOSPopup>().m_animator = &animator;
                                        });
}

void UITOSPopup::ShowPopup()
{
    engine::SceneManager::LoadSceneAsync(kPopupName, engine::LoadSceneMode::Additive);
    SendEvent("terms_shown");
}

void UITOSPopup::HidePopup()
{
    engine::SceneManager::UnloadSceneAsync(kPopupName);
}

void UITOSPopup::OnEnable()
{
    if (engine::Animator* animator = m_animator.Get())
    {
        animator->SetTrigger("OpenInstant");
    }
}

void UITOSPopup::OnPrivacyButtonClicked()
{
    // Sent before the address check, so a tap counts as viewed even when the address is refused.
    SendEvent("terms_viewed");
    if (!IsHttpsAddress(m_privacyUrl))
    {
        Brisko::Toolbox::Logging::BriskoLogger::LogWarningFmt(kLogTag, "Not opening the privacy address '{0}'.",
                                                              m_privacyUrl);
        return;
    }
    engine::Application::OpenURL(m_privacyUrl);
}

void UITOSPopup::OnAcceptButtonClicked()
{
    SendEvent("terms_responded");
    // The acceptance is recorded before the scene is unloaded; without a manager the popup only
    // closes.
    if (TOSManager* manager = TOSManager::Instance().Get())
    {
        manager->OnUserAcceptedTOS();
    }
    HidePopup();
}

} // namespace Quellmoor::Features::TOS
