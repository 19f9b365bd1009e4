#pragma once

#include "engine/time/DateTime.h"
#include "platform/cloudsaving/CloudSaveTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Services::CloudSaving
{
enum class ECloudSaveManagerOpType : int32_t
{
    Unknown = -1,
    LoggingIn = 0,
    LoggingOut = 1,
    SaveToCloud = 2,
    LoadFromCloud = 3,
    UploadingSave = 4,
    DownloadingSave = 5,
    ApplyingSaveLocally = 6,
    FetchingMetaDataListForAllCloudSaves = 7,
    LocalGameStateFreshnessQuery = 8,
};

// The enumerator's name, "Unknown" for a value outside them.
std::string_view ToString(ECloudSaveManagerOpType i_eOpType);

enum class EGameStateFreshness : int32_t
{
    Unknown = -1,
    UpToDate = 0,
    Stale = 1,
};

// What the manager tells the game; each operation it starts ends in one of these.
class ICloudSaveManagerListener
{
public:
    virtual ~ICloudSaveManagerListener() = default;
    [[nodiscard]] virtual std::string GetID() = 0;
    virtual void OnCloudSaveLogInReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveLogOutReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveSaveToCloudReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveLoadFromCloudReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveUploadReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveDownloadReturned(bool /*i_bSuccess*/) {}
    virtual void OnCloudSaveAppliedReturned(bool /*i_bSuccess*/) {}
    // None after a failed plain list fetch.
    virtual void OnGetMetaDataListForAllCloudSavesReturned(const std::vector<CloudSaveMetaData>* /*i_list*/) {}
    virtual void OnCloudSave_LocalGameStateFreshnessQueryReturned(EGameStateFreshness /*i_eFreshness*/) {}
};

// Packs the local game state for upload and applies a downloaded one. A product's prepper must
// check a downloaded save's size and format before applying it, and apply it as one step (a
// temporary file renamed over the old one), keeping the old state until that succeeds.
class ICloudSaveDataPrepper
{
public:
    virtual ~ICloudSaveDataPrepper() = default;
    [[nodiscard]] virtual std::shared_ptr<const CloudSaveData> GameStateToCloudSaveData() = 0;
    // True when the save was applied.
    virtual bool CloudSaveDataToGameState(const CloudSaveData& i_data) = 0;
    // The folder the prepper may work in; the manager deletes it after every upload and apply.
    virtual void SetWorkingDirRootPath(const std::string& i_path) = 0;
    virtual void DestroyWorkingDirectory() = 0;
};

class ICloudSaveMetaDataBuilder
{
public:
    virtual ~ICloudSaveMetaDataBuilder() = default;
    [[nodiscard]] virtual CloudSaveMetaData BuildCloudSaveMetaDataFromLocalGameState() = 0;
};

// Marks the local game state among cloud saves, and recognises it.
class ILocalCloudSaveMetaDataMarker
{
public:
    virtual ~ILocalCloudSaveMetaDataMarker() = default;
    virtual void MarkThisAsLocalCloudSaveMetaData(CloudSaveMetaData* io_meta) = 0;
    [[nodiscard]] virtual bool IsThisTheLocalGameState(const CloudSaveMetaData* i_meta) = 0;
};

// Receives the chosen entry; none counts as the local state.
using OnCloudSaveConflictResolverChoiceObtainedCallback = std::function<void(const CloudSaveMetaData* i_chosen)>;

// Picks one of the choices (the local state among them), at once or on a later frame.
class ICloudSaveConflictResolver
{
public:
    virtual ~ICloudSaveConflictResolver() = default;
    virtual void SelectCloudSaveToUse(const std::vector<CloudSaveMetaData>& i_choices,
                                      ILocalCloudSaveMetaDataMarker& i_marker, engine::DateTime i_currentUTCNow,
                                      OnCloudSaveConflictResolverChoiceObtainedCallback i_callback) = 0;
};

class ICloudSaveAutoDownloader
{
public:
    virtual ~ICloudSaveAutoDownloader() = default;
    virtual void Process(float i_seconds) = 0;
    virtual void OnAppResume() = 0;
};

// Tells whether the player's cloud account changed under the local state.
class ICloudSaveIDSwapDetector
{
public:
    virtual ~ICloudSaveIDSwapDetector() = default;
    virtual void Process(float i_seconds) = 0;
    [[nodiscard]] virtual bool DidIDSwapOccur() = 0;
    virtual void CheckIfIDSwapOccurred() = 0;
};

// Marks the local state with the custom parameter "LOCALGAMESTATE".
class DefaultLocalCloudSaveMetaDataMarker final : public ILocalCloudSaveMetaDataMarker
{
public:
    static constexpr const char* kLocalGameStateKey = "LOCALGAMESTATE";

    void MarkThisAsLocalCloudSaveMetaData(CloudSaveMetaData* io_meta) override
    {
        if (io_meta != nullptr)
        {
            io_meta->SetCustomParam(kLocalGameStateKey, kLocalGameStateKey);
        }
    }
    [[nodiscard]] bool IsThisTheLocalGameState(const CloudSaveMetaData* i_meta) override
    {
        return i_meta != nullptr && i_meta->HasCustomParam(kLocalGameStateKey);
    }
};
} // namespace Brisko::Services::CloudSaving
