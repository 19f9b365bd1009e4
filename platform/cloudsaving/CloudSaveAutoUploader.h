#pragma once

#include "core/toolbox/timeutils/GenericTimer.h"
#include "platform/cloudsaving/ICloudSaveManagerParts.h"

#include <optional>
#include <set>
#include <string>

namespace Brisko::Services::CloudSaving
{
class CloudSaveManager;

// Uploads the local state a short while after the game reports a change, while the player is
// logged in and in one of the relevant scenes. Driven by its manager's frame step.
class CloudSaveAutoUploader : public ICloudSaveManagerListener
{
public:
    static constexpr float TRIGGER_DELAY_IN_SEC = 1.0f;

    explicit CloudSaveAutoUploader(CloudSaveManager& i_manager, std::set<std::string> i_validScenes = {});

    void Init(bool i_bAutoUploadEnabled)
    {
        m_bAutoUploadEnabled = i_bAutoUploadEnabled;
        m_bInitialised = true;
    }
    void SetIsInRelevantScene(bool i_bRelevant) { m_bIsInRelevantScene = i_bRelevant; }
    // Starts the trigger delay; an upload becomes due once it has passed.
    void OnLocalGameStateChanged();

    void Process(float i_seconds);
    // The manager is busy or an upload this uploader started is under way.
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] bool HasScheduledAutoUpload() const { return m_bHasScheduledAutoUpload; }

    [[nodiscard]] std::string GetID() override { return "CloudSaveAutoUploader"; }
    void OnCloudSaveSaveToCloudReturned(bool i_bSuccess) override;

private:
    CloudSaveManager& m_cloudMangRef;
    bool m_bAutoUploadEnabled = false;
    bool m_bHasScheduledAutoUpload = false;
    std::set<std::string> m_validScenesForAutoUpload;
    bool m_bIsInRelevantScene = false;
    std::optional<Toolbox::TimeUtils::GenericTimer> m_triggerDelayTimer;
    bool m_bSelfBusy = false;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::CloudSaving
