/*
 * Runs the consent screens from their start-up to the next scene. In the popup flow,
 * TOSSceneManager shows the popup, and accepting it passes the consent on, reports the choice and
 * asks QuellmoorSceneManager for the main scenes. GPDRManager works apart from that: it remembers
 * its answer in Prefs and moves on through timed routines. MetaMasterSceneManager only publishes
 * itself and flags that it has started.
 */
#include "shell/scenes/ConsentScreens.h"

#include "ads/app/QuellmoorAdManager.h"
#include "analytics/catalogue/AnalyticsConstants.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Services.h"
#include "engine/text/Invariant.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "shell/scenes/QuellmoorSceneManager.h"

using Quellmoor::Services::Analytics::AnalyticsConstants;

void TOSConsentPopup::ShowPopup()
{
    GameAnalytics::Get().SendEvent(AnalyticsConstants::kEventId_TOSShown);
    gameObject().SetActive(true);
}

void TOSConsentPopup::HidePopup()
{
    gameObject().SetActive(false);
}

// The profile, the advert service and the scene manager may each be absent; that step is then
// skipped, while the report and the hiding still happen.
void TOSConsentPopup::OnAcceptBtnPressed()
{
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->SetGDPRConsent(true);
    }
    // Adverts of this first run are personalised from now on, not only from the next start-up.
    if (Quellmoor::Services::Ads::QuellmoorAdManager* ads = Quellmoor::Services::Ads::QuellmoorAdManager::Get())
    {
        ads->GiveGDPRConsent(true);
    }
    // Set before SendEvent so that the choice is in place when the event goes out.
    GameAnalytics::Get().SetStringParameter(AnalyticsConstants::kMeasureId_TOS_TERMS_RESPONSE_CHOICE, "accept");
    GameAnalytics::Get().SendEvent(AnalyticsConstants::kEventId_TOSResponded);
    if (QuellmoorSceneManager* scenes = QuellmoorSceneManager::Get())
    {
        scenes->GoToInGameLocation(EInGameLocation::MainScene);
    }
    HidePopup();
}

void TOSConsentPopup::OnViewPolicyBtnPressed()
{
    // An address of spaces alone counts as blank. Returning here also keeps the event from
    // reporting a view that never opened.
    if (engine::text::TrimWhiteSpace(PrivacyUrl).empty())
    {
        return;
    }
    GameAnalytics::Get().SendEvent(AnalyticsConstants::kEventId_TOSViewed);
    engine::Application::OpenURL(PrivacyUrl);
}

void TOSSceneManager::Start()
{
    if (TOSConsentPopup* popup = TOSConsentPopupInst.Get())
    {
        popup->ShowPopup();
    }
}

MetaMasterSceneManager* MetaMasterSceneManager::Get()
{
    return engine::Published<MetaMasterSceneManager>();
}

void MetaMasterSceneManager::Awake()
{
    m_publication = engine::Publish<MetaMasterSceneManager>(this);
    // Under FirstWins a later instance gets no publication, so it removes itself and Get keeps
    // answering the first.
    if (!m_publication.IsPublished())
    {
        Brisko::Toolbox::Logging::BriskoLogger::LogWarning(this, "Multiple MetaMasterSceneManager instances?");
        engine::Destroy(this);
    }
}

void MetaMasterSceneManager::Start()
{
    Init();
}

void MetaMasterSceneManager::Init()
{
    m_bInitialised = true;
}

void GPDRManager::Start()
{
    // Only the key's presence counts, not its value. A returning player goes through the same path
    // as a press of the button, which writes the same 1 again.
    if (engine::Prefs::HasKey(kPrefKey))
    {
        AcceptPressed();
    }
    else
    {
        StartCoroutine(DelayGDPR());
    }
}

void GPDRManager::AcceptPressed()
{
    // The panel is switched on before the one-second wait in DelayLoad, so it shows for that time.
    if (engine::GameObject* panel = FadePanel.Get())
    {
        panel->SetActive(true);
    }
    engine::Prefs::SetInt(kPrefKey, 1);
    StartCoroutine(DelayLoad());
}

void GPDRManager::ViewPolicyPressed()
{
    engine::Application::OpenURL(PrivacyUrl);
}

engine::Routine GPDRManager::DelayGDPR()
{
    co_await engine::WaitForSeconds(1.0f);
    // Looked up after the wait, so no raw pointer is held while the routine is suspended.
    if (engine::GameObject* panel = FadePanel.Get())
    {
        panel->SetActive(false);
    }
}

engine::Routine GPDRManager::DelayLoad()
{
    co_await engine::WaitForSeconds(1.0f);
    engine::SceneManager::LoadScene(kMainScene);
}
