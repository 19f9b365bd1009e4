/*
 * Fans a provider's outcomes out to its registered listeners, each kind of outcome through its own
 * callback. Login and logout outcomes share one private path that tells them apart by a text tag,
 * uploads and downloads share another that goes by operation type, and a fetched list goes out
 * with no test of its own. The paths meet in a walk over the same id-keyed store, so a listener
 * has to be registered before the outcome it wants is reported.
 */
#include "platform/cloudsaving/CloudSaveServiceNotifierHelper.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Format.h"

namespace Brisko::Services::CloudSaving
{
void CloudSaveServiceNotifierHelper::RegisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener)
{
    // The null test comes first because the id under which the listener is stored is asked of the
    // listener itself.
    if (i_listener != nullptr)
    {
        m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
    }
}

void CloudSaveServiceNotifierHelper::UnregisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener)
{
    if (i_listener != nullptr)
    {
        m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
    }
}

void CloudSaveServiceNotifierHelper::NotifyListeners_LoginStateChange(std::string_view i_text, bool i_bSuccess)
{
    DebugLog(engine::text::Format("NotifyListeners: {0}, {1}", i_text, i_bSuccess ? "True" : "False"));
    if (!m_listenerStore.HasListeners())
    {
        DebugLog("No Listeners.");
        return;
    }
    DebugLog("Has Listeners.");
    // The tag must match the text passed by the Notify methods in the header letter for letter,
    // since any other tag is dropped below. NotifyLoginFailure passes "LoginReturned" and false,
    // so bLogin is true and listeners get OnCloudSavePlatformLogIn(false).
    const bool bLogin = i_text == "LoginReturned";
    if (!bLogin && i_text != "LogoutReturned")
    {
        return;
    }
    m_listenerStore.ForEachListener(
        [bLogin, i_bSuccess](ICloudSaveServiceListener& i_listener)
        {
            if (bLogin)
            {
                i_listener.OnCloudSavePlatformLogIn(i_bSuccess);
            }
            else
            {
                i_listener.OnCloudSavePlatformLogOut(i_bSuccess);
            }
        });
}

void CloudSaveServiceNotifierHelper::NotifyListeners(ECloudSaveOpType i_eOpType, const CloudSavingOpResult& i_result)
{
    if (i_eOpType != ECloudSaveOpType::UploadingSave && i_eOpType != ECloudSaveOpType::DownloadingSave)
    {
        return;
    }
    m_listenerStore.ForEachListener(
        [i_eOpType, &i_result](ICloudSaveServiceListener& i_listener)
        {
            // The test above let only two types through, so the else branch can only be a
            // download.
            if (i_eOpType == ECloudSaveOpType::UploadingSave)
            {
                i_listener.OnCloudSaveUploaded(i_result);
            }
            else
            {
                i_listener.OnCloudSaveDownloaded(i_result);
            }
        });
}

void CloudSaveServiceNotifierHelper::NotifyListeners_OnObtainedMetaDataList(
    const std::vector<CloudSaveMetaData>& i_list, bool i_bSuccess)
{
    m_listenerStore.ForEachListener([&i_list, i_bSuccess](ICloudSaveServiceListener& i_listener)
                                    { i_listener.OnObtainedMetaDataListForAllCloudSaves(i_list, i_bSuccess); });
}

void CloudSaveServiceNotifierHelper::DebugLog(std::string_view i_message) const
{
    if (CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        Toolbox::Logging::BriskoLogger::Log(m_ownerID, i_message);
    }
}
} // namespace Brisko::Services::CloudSaving
