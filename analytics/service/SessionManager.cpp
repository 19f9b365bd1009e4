/*
 * Turns the session's start, pause, resume and quit into catalogue events. The application
 * callbacks and MarkSessionStart drive the OnGameSession methods, which set the session state
 * where it changes and then send the event by its id. The parameter data, the event data and the
 * manager are looked up at each use, and a step whose target is absent is skipped.
 */
#include "analytics/service/SessionManager.h"

#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "engine/device/Application.h"

namespace Quellmoor::Features::SessionManagement
{
using Services::Analytics::AnalyticsConstants;
using Services::Analytics::QuellmoorAnalyticsManager;
using Services::Analytics::AnalyticsWrap2::AnalyticsEventData;
using Services::Analytics::AnalyticsWrap2::AnalyticsParameterData;

namespace
{
void SetSessionState(const char* i_state)
{
    if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
    {
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_SESSION_STATE, i_state);
    }
}

void SendCatalogueEvent(const char* i_eventID)
{
    if (AnalyticsEventData* events = AnalyticsEventData::Instance())
    {
        events->SendEvent(i_eventID);
    }
}
} // namespace

void SessionManager::Awake()
{
    m_publication = engine::Publish<SessionManager>(this);
}

void SessionManager::MarkSessionStart()
{
    // Set before the start is reported; until then, pause callbacks are ignored.
    m_bSessionInProgress = true;
    OnGameSessionStarted();
}

void SessionManager::OnGameSessionStarted()
{
    // The state goes in before the event is sent, because SendEvent receives nothing but the id.
    SetSessionState(kSessionStateStarted);
    SendCatalogueEvent(AnalyticsConstants::kEventId_SessionStart);
    if (QuellmoorAnalyticsManager* manager = QuellmoorAnalyticsManager::Get())
    {
        manager->SetUserProperty(AnalyticsConstants::kUserProperty_BUILD_NUMBER, engine::Application::Version());
        manager->SetUserProperty(AnalyticsConstants::kUserProperty_REMOTE_DATA_VERSION, kRemoteDataVersion);
    }
}

void SessionManager::OnGameSessionSuspended()
{
    SendCatalogueEvent(AnalyticsConstants::kEventId_GameSuspended);
}

void SessionManager::OnGameSessionResumed()
{
    // Resuming sends the same event id as a first start, so the state "restarted" is what tells
    // the two apart.
    SetSessionState(kSessionStateRestarted);
    SendCatalogueEvent(AnalyticsConstants::kEventId_SessionStart);
}

void SessionManager::OnGameSessionEnded()
{
    // Once this is cleared, a later pause callback sends nothing.
    m_bSessionInProgress = false;
    SendCatalogueEvent(AnalyticsConstants::kEventId_GameEnded);
    if (QuellmoorAnalyticsManager* manager = QuellmoorAnalyticsManager::Get())
    {
        // The upload is requested after the end event has been sent, so that event is not left
        // behind.
        manager->Upload();
    }
}

void SessionManager::OnApplicationPause(bool i_bPaused)
{
    if (!m_bSessionInProgress)
    {
        return;
    }
    if (i_bPaused)
    {
        OnGameSessionSuspended();
    }
    else
    {
        OnGameSessionResumed();
    }
}

void SessionManager::OnApplicationQuit()
{
    OnGameSessionEnded();
}
} // namespace Quellmoor::Features::SessionManagement
