#pragma once

#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "platform/cloudsaving/CloudSaveManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A game's cloud saving for the tests: its state is one file, a cloud copy must start with
// "SKS1" and be at most 1 KiB, and the newest state wins.
namespace cloudtest
{
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace Cloud = Brisko::Services::CloudSaving;

inline const std::vector<uint8_t> kMagic{'S', 'K', 'S', '1'};

// Worked out on each call instead of stored, so it follows the data folder in force at that
// moment.
inline std::string GameFilePath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "Game", "game.sav");
}

inline engine::DateTime At(int i_hour)
{
    // The result is dereferenced without a test, so i_hour has to be from 0 to 23.
    return *engine::DateTime::FromComponents(2026, 1, 2, i_hour, 0, 0, 0, engine::DateTimeKind::Utc);
}

// Packs the game file through a copy in the working folder; applies a copy only when it has
// the format, replacing the game file in one step.
class FilePrepper : public Cloud::ICloudSaveDataPrepper
{
public:
    // The limit is inclusive: 1024 bytes are accepted, 1025 are refused.
    static constexpr std::size_t kMaxSaveBytes = 1024;

    // Becomes the date of the next upload's metadata. A test moves it to make the local state
    // older or newer than a cloud copy, for example At(9) against a copy of At(11).
    engine::DateTime m_localLastModified = At(10);

    std::shared_ptr<const Cloud::CloudSaveData> GameStateToCloudSaveData() override
    {
        const auto bytes = engine::Files::ReadAllBytes(GameFilePath());
        const std::string copy = engine::Files::Combine(m_workingDir, "upload.sav");
        // The order counts: without a readable game file no folder is made, and the folder has to
        // exist before the copy is written. A failure at any of the three steps gives null instead
        // of a partial result.
        if (!bytes || !engine::Files::CreateDirectories(m_workingDir) || !engine::Files::WriteAllBytes(copy, *bytes))
        {
            return nullptr;
        }
        Cloud::CloudSaveMetaData meta;
        meta.m_title = "local";
        meta.SetDateLastModifiedUTC(m_localLastModified);
        // The data names the copy and not the game file, so a game that saves again in the
        // meantime does not change what is uploaded.
        return std::make_shared<Cloud::CloudSaveData>(std::make_shared<Cloud::FilePathCloudSaveDataSource>(copy), meta);
    }
    bool CloudSaveDataToGameState(const Cloud::CloudSaveData& i_data) override
    {
        const auto bytes = i_data.GetAllBytesFromSource();
        // The lower size limit is tested before std::equal, which reads four bytes from the start
        // of the data and would run past the end of a shorter copy. On a refusal the game file is
        // left as it was.
        if (!bytes || bytes->size() < kMagic.size() || bytes->size() > kMaxSaveBytes ||
            !std::equal(kMagic.begin(), kMagic.end(), bytes->begin()))
        {
            return false;
        }
        // The folder may be missing when a copy arrives before the game has ever saved. The write
        // is tried only once the folder is there, and its result is the answer.
        return engine::Files::CreateDirectories(engine::Files::DirectoryName(GameFilePath())) &&
               engine::Files::WriteAtomic(GameFilePath(), *bytes);
    }
    // Has to be called before the first upload is packed, since m_workingDir is empty until then.
    void SetWorkingDirRootPath(const std::string& i_path) override { m_workingDir = i_path; }
    // Takes the upload copy along, so a data object packed earlier no longer has a file to read.
    void DestroyWorkingDirectory() override { engine::Files::DeleteRecursive(m_workingDir); }

    std::string m_workingDir;
};

class TitleBuilder : public Cloud::ICloudSaveMetaDataBuilder
{
public:
    Cloud::CloudSaveMetaData BuildCloudSaveMetaDataFromLocalGameState() override
    {
        // Has the same title as the prepper's metadata but sets no last-modified time.
        Cloud::CloudSaveMetaData meta;
        meta.m_title = "local";
        return meta;
    }
};

// The latest last-modified time wins; on a tie the earlier entry. With m_bSilent it never answers.
class NewestWinsResolver : public Cloud::ICloudSaveConflictResolver
{
public:
    bool m_bSilent = false;
    Cloud::OnCloudSaveConflictResolverChoiceObtainedCallback m_pending;
    std::vector<Cloud::CloudSaveMetaData> m_lastChoices;

    void SelectCloudSaveToUse(const std::vector<Cloud::CloudSaveMetaData>& i_choices,
                              Cloud::ILocalCloudSaveMetaDataMarker&, engine::DateTime,
                              Cloud::OnCloudSaveConflictResolverChoiceObtainedCallback i_callback) override
    {
        // The choices are copied first and best points into that copy, so the pointer handed to
        // the callback does not depend on the caller's list. It holds until the next call replaces
        // the copy.
        m_lastChoices = i_choices;
        if (m_bSilent)
        {
            // Kept so that a test can give the answer later, or leave it open for good.
            m_pending = std::move(i_callback);
            return;
        }
        const Cloud::CloudSaveMetaData* best = nullptr;
        for (const Cloud::CloudSaveMetaData& choice : m_lastChoices)
        {
            // A strict comparison keeps the earlier entry on a tie: with hours 10, 11 and 11 the
            // second one wins.
            if (best == nullptr || choice.GetDateLastModifiedUTC() > best->GetDateLastModifiedUTC())
            {
                best = &choice;
            }
        }
        // Answers before returning to the caller. An empty list leaves best null, which the
        // callback then receives.
        i_callback(best);
    }
};

class TestCloudSaveManager : public Cloud::CloudSaveManager
{
public:
    // Built with the manager and returned by the factory below, so the test and the manager work
    // on the same object.
    std::shared_ptr<FilePrepper> m_prepper = std::make_shared<FilePrepper>();
    std::shared_ptr<NewestWinsResolver> m_resolver = std::make_shared<NewestWinsResolver>();
    // Read when the manager asks for its uploader, so a test sets it before that.
    bool m_bMakeAutoUploader = false;

    using CloudSaveManager::GetAutoUploaderIfAvailable;

protected:
    std::shared_ptr<Cloud::ICloudSaveDataPrepper> CreateCloudSaveDataPrepper() override { return m_prepper; }
    std::shared_ptr<Cloud::ICloudSaveMetaDataBuilder> CreateMetaDataBuilder() override
    {
        return std::make_shared<TitleBuilder>();
    }
    std::shared_ptr<Cloud::ICloudSaveConflictResolver> CreateConflictResolver() override { return m_resolver; }
    std::shared_ptr<Cloud::ICloudSaveMetaDataExtractor> CreateMetaDataExtractor() override { return nullptr; }
    std::shared_ptr<Cloud::CloudSaveAutoUploader> CreateAutoUploader() override
    {
        return m_bMakeAutoUploader ? std::make_shared<Cloud::CloudSaveAutoUploader>(*this) : nullptr;
    }
    std::shared_ptr<Cloud::ICloudSaveAutoDownloader> CreateAutoDownloader() override { return nullptr; }
    std::shared_ptr<Cloud::ICloudSaveIDSwapDetector> CreateIDSwapDetector() override { return nullptr; }
};

// Records every manager report as "<what>:<detail>", in order.
class RecordingManagerListener : public Cloud::ICloudSaveManagerListener
{
public:
    std::vector<std::string> m_events;

    std::string GetID() override { return "Recorder"; }
    void OnCloudSaveLogInReturned(bool i_bSuccess) override { Record("LogIn", i_bSuccess); }
    void OnCloudSaveLogOutReturned(bool i_bSuccess) override { Record("LogOut", i_bSuccess); }
    void OnCloudSaveSaveToCloudReturned(bool i_bSuccess) override { Record("Save", i_bSuccess); }
    void OnCloudSaveLoadFromCloudReturned(bool i_bSuccess) override { Record("Load", i_bSuccess); }
    void OnCloudSaveUploadReturned(bool i_bSuccess) override { Record("Upload", i_bSuccess); }
    void OnCloudSaveDownloadReturned(bool i_bSuccess) override { Record("Download", i_bSuccess); }
    void OnCloudSaveAppliedReturned(bool i_bSuccess) override { Record("Applied", i_bSuccess); }
    void OnGetMetaDataListForAllCloudSavesReturned(const std::vector<Cloud::CloudSaveMetaData>* i_list) override
    {
        // A missing list and an empty one stay apart: null gives "List:none", no entries give
        // "List:0".
        m_events.push_back(i_list != nullptr ? "List:" + std::to_string(i_list->size()) : "List:none");
    }
    void OnCloudSave_LocalGameStateFreshnessQueryReturned(Cloud::EGameStateFreshness i_eFreshness) override
    {
        // Written as the number of the enumerator, so reordering the enum changes the expected
        // strings.
        m_events.push_back("Freshness:" + std::to_string(static_cast<int>(i_eFreshness)));
    }

private:
    void Record(const std::string& i_what, bool i_bSuccess)
    {
        m_events.push_back(i_what + ":" + (i_bSuccess ? "true" : "false"));
    }
};

// Hands out one adapter for cloud saving: a component or a plain object.
class CloudHook : public Foundation::IServiceProviderHook
{
public:
    explicit CloudHook(Foundation::ServiceObjectRef i_adapter) : m_adapter(std::move(i_adapter)) {}

    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        return Foundation::ServiceProviderID("TestCloud");
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID& i_id) override
    {
        return i_id == Foundation::BriskoServiceIDConstants::CLOUD_SAVING;
    }
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID& i_id) override
    {
        // Other services get null. For cloud saving the same reference is handed out on each call,
        // so a test can keep hold of the adapter that is in use.
        return DoesProviderOfferThisService(i_id) ? m_adapter : nullptr;
    }
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return false; }

private:
    Foundation::ServiceObjectRef m_adapter;
};
} // namespace cloudtest
