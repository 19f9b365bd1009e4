#pragma once

#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "platform/cloudsaving/ICloudSaveService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Services::CloudSaving
{
// The store of a provider's listeners and the reporter of its results to them. Listeners may
// register or unregister any listener while they are being told.
class CloudSaveServiceNotifierHelper
{
public:
    explicit CloudSaveServiceNotifierHelper(std::string i_ownerID) : m_ownerID(std::move(i_ownerID)) {}

    // A null listener is ignored; one with a registered id replaces it.
    void RegisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener);
    void UnregisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener);

    void NotifyLoginSuccess() { NotifyListeners_LoginStateChange("LoginReturned", true); }
    void NotifyLoginFailure() { NotifyListeners_LoginStateChange("LoginReturned", false); }
    void NotifyLogoutSuccess() { NotifyListeners_LoginStateChange("LogoutReturned", true); }
    // Uploads and downloads reach their listener operation; other types reach no one.
    void NotifyListeners(ECloudSaveOpType i_eOpType, const CloudSavingOpResult& i_result);
    void NotifyListeners_OnObtainedMetaDataList(const std::vector<CloudSaveMetaData>& i_list, bool i_bSuccess);

private:
    void NotifyListeners_LoginStateChange(std::string_view i_text, bool i_bSuccess);
    void DebugLog(std::string_view i_message) const;

    std::string m_ownerID;
    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<ICloudSaveServiceListener> m_listenerStore;
};
} // namespace Brisko::Services::CloudSaving
