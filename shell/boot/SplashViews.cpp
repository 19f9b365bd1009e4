/*
 * Implements the splash panel and its two popups. The panel passes spinner calls on to a scene
 * object that may be absent, and fades the logo in a coroutine whose end is seen through
 * IsFadedOut. The popups show and hide themselves by switching their game object on and off, and
 * each button handler hides its popup before it acts.
 */
#include "shell/boot/SplashViews.h"

#include "core/toolbox/singletons/SingletonAsset.h"
#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "engine/text/Invariant.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "shell/ui/UILoadingSpinner.h"

void SplashPanel::DoSplashLogoFadeOut()
{
    StartCoroutine(FadeOutSplashLogo());
}

void SplashPanel::ShowSplashLoadingSpinner()
{
    if (Quellmoor::Toolbox::UI::UILoadingSpinner* spinner = m_splashLoadingSpinner.Get())
    {
        spinner->Show("");
    }
}

void SplashPanel::HideSplashLoadingSpinner()
{
    if (Quellmoor::Toolbox::UI::UILoadingSpinner* spinner = m_splashLoadingSpinner.Get())
    {
        spinner->Hide();
    }
}

void SplashPanel::SetSplashLoadingSpinnerProgress(float i_progressNormalised)
{
    if (Quellmoor::Toolbox::UI::UILoadingSpinner* spinner = m_splashLoadingSpinner.Get())
    {
        spinner->SetProgress(i_progressNormalised, false);
    }
}

engine::Routine SplashPanel::FadeOutSplashLogo()
{
    co_await engine::WaitForSeconds(m_splashLogoFadeDelay);
    // The group is fetched again on each pass, as it may be gone after a wait. At the default
    // speed of 1 the alpha falls by 1 per second, so a fully opaque logo takes about one second
    // after the 3 s delay. The speed must be positive for the alpha to reach the threshold.
    while (engine::CanvasGroup* group = m_splashLogoCanvasGroup.Get())
    {
        if (group->alpha() <= 0.001f)
        {
            break;
        }
        group->SetAlpha(group->alpha() - engine::Time::deltaTime() * m_splashLogoFadeSpeed);
        co_await engine::WaitForEndOfFrame();
    }
    if (engine::CanvasGroup* group = m_splashLogoCanvasGroup.Get())
    {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    // Set without a group too, so code that waits on IsFadedOut is not held up by a missing logo.
    m_bFadedOutLogo = true;
}

void ForceAppUpdatePopup::Show()
{
    gameObject().SetActive(true);
}

void ForceAppUpdatePopup::Hide()
{
    gameObject().SetActive(false);
}

void ForceAppUpdatePopup::OnForceUpdateButtonTapped()
{
    Hide();
    AndroidAppPageAppStoreLink = std::string(engine::text::TrimWhiteSpace(AndroidAppPageAppStoreLink));
    // A link made of white space alone is empty after the trim and opens nothing.
    if (!AndroidAppPageAppStoreLink.empty())
    {
        engine::Application::OpenURL(AndroidAppPageAppStoreLink);
    }
}

void ConnectionRetryPopup::Show()
{
    gameObject().SetActive(true);
}

void ConnectionRetryPopup::Hide()
{
    gameObject().SetActive(false);
}

void ConnectionRetryPopup::OnNoConnectionRetryButtonTapped()
{
    Hide();
    using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem;
    if (const auto system = Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::Instance())
    {
        system->RuntimeInit();
    }
}
