/*
 * Turns local state changes into cloud uploads without sending one for each change. A change
 * starts a short delay timer; when it fires, Process marks an upload as scheduled, and a later
 * Process call hands it to the manager once the scene is relevant, the player is logged in and
 * nothing is busy. Until the manager reports the save back, m_bSelfBusy keeps a second one from
 * starting. Process does nothing before Init.
 */
#include "platform/cloudsaving/CloudSaveAutoUploader.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Format.h"
#include "platform/cloudsaving/CloudSaveManager.h"

#include <utility>

namespace Brisko::Services::CloudSaving
{
CloudSaveAutoUploader::CloudSaveAutoUploader(CloudSaveManager& i_manager, std::set<std::string> i_validScenes)
    : m_cloudMangRef(i_manager), m_validScenesForAutoUpload(std::move(i_validScenes))
{
}

void CloudSaveAutoUploader::OnLocalGameStateChanged()
{
    if (!m_triggerDelayTimer)
    {
        m_triggerDelayTimer.emplace();
    }
    // A running timer is left alone, so the delay counts from the first change: changes at 0.0,
    // 0.4 and 0.9 s make one upload due at about 1.0 s.
    if (!m_triggerDelayTimer->IsTimerOn())
    {
        m_triggerDelayTimer->Reset();
        m_triggerDelayTimer->StartTimer_WithTickDelay(TRIGGER_DELAY_IN_SEC, 0.0f, 0);
    }
}

bool CloudSaveAutoUploader::IsBusy() const
{
    const bool bManagerBusy = m_cloudMangRef.IsBusy();
    const bool bBusy = m_bSelfBusy || bManagerBusy;
    if (bBusy && CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        Toolbox::Logging::BriskoLogger::Log(
            "CloudSaveAutoUploader",
            engine::text::Format("BusyCheck: Result='{0}' - Params[m_bSelfBusy='{1}', m_cloudMangRef.IsBusy()='{2}']",
                                 "True", m_bSelfBusy ? "True" : "False", bManagerBusy ? "True" : "False"));
    }
    return bBusy;
}

void CloudSaveAutoUploader::Process(float i_seconds)
{
    if (!m_bInitialised || !m_bAutoUploadEnabled)
    {
        return;
    }
    if (m_bHasScheduledAutoUpload && m_bIsInRelevantScene && m_cloudMangRef.IsLoggedIn() && !IsBusy())
    {
        m_bSelfBusy = true;
        m_bHasScheduledAutoUpload = false;
        // Registered before the request, because the manager can report a refusal from inside
        // SaveToCloudIfNewer.
        m_cloudMangRef.RegisterListener(this);
        m_cloudMangRef.SaveToCloudIfNewer();
        // A refused request, or one that already ended, leaves nothing to wait for.
        if (!m_cloudMangRef.IsBusy())
        {
            m_bSelfBusy = false;
        }
    }
    if (m_triggerDelayTimer)
    {
        m_triggerDelayTimer->Process(i_seconds);
        if (m_triggerDelayTimer->IsTriggered())
        {
            m_bHasScheduledAutoUpload = true;
            m_triggerDelayTimer->Reset();
            m_triggerDelayTimer->SwitchTimerOff();
        }
    }
}

void CloudSaveAutoUploader::OnCloudSaveSaveToCloudReturned(bool)
{
    m_bSelfBusy = false;
}
} // namespace Brisko::Services::CloudSaving
