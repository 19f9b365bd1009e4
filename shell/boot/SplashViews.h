#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "shell/ui/UILoadingSpinner.h"

#include <string>

// The splash view: camera, logo and the loading spinner. Only the task-graph boot fades the logo.
class SplashPanel : public engine::Component
{
    ENGINE_COMPONENT(SplashPanel, "Quellmoor.Features.Splash.SplashPanel")

public:
    // Set on the scene.
    engine::ObjectRef<engine::GameObject> m_splashSceneCamera;
    engine::ObjectRef<engine::CanvasGroup> m_splashLogoCanvasGroup;
    float m_splashLogoFadeDelay = 3.0f;
    float m_splashLogoFadeSpeed = 1.0f;
    engine::ObjectRef<Quellmoor::Toolbox::UI::UILoadingSpinner> m_splashLoadingSpinner;

    engine::GameObject* GetSplashSceneCameraSceneObject() const { return m_splashSceneCamera.Get(); }
    engine::CanvasGroup* GetSplashLogoCanvasGroup() const { return m_splashLogoCanvasGroup.Get(); }
    void DoSplashLogoFadeOut();
    bool IsFadedOut() const { return m_bFadedOutLogo; }
    // Each does nothing without a spinner.
    void ShowSplashLoadingSpinner();
    void HideSplashLoadingSpinner();
    void SetSplashLoadingSpinnerProgress(float i_progressNormalised);

private:
    engine::Routine FadeOutSplashLogo();

    bool m_bFadedOutLogo = false;
};

class ForceAppUpdatePopup : public engine::Component
{
    ENGINE_COMPONENT(ForceAppUpdatePopup, "Quellmoor.Features.Splash.ForceAppUpdatePopup")

public:
    // Nothing assigns it in this app, so the button only hides the popup.
    std::string AndroidAppPageAppStoreLink;

    void Show();
    void Hide();
    void OnForceUpdateButtonTapped();
};

// Shown when the content bundles could not be fetched; its button hides it and starts the content-bundle
// system again.
class ConnectionRetryPopup : public engine::Component
{
    ENGINE_COMPONENT(ConnectionRetryPopup, "Quellmoor.Features.Splash.ConnectionRetryPopup")

public:
    void Show();
    void Hide();
    void OnNoConnectionRetryButtonTapped();
};
