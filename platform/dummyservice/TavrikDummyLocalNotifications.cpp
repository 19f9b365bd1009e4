/*
 * Answers local notification calls by logging. The operations pass their own name to
 * PrintOutNotSupportedWarning, which writes one warning, and then return without keeping any
 * state. No order of calls is needed, since init and shutdown only log as well.
 */
#include "platform/dummyservice/TavrikDummyLocalNotifications.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "platform/dummyservice/TavrikDummyServiceConstants.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
Services::ServicesFoundation::ServiceProviderID TavrikDummyLocalNotifications::GetLocalNotifServiceID()
{
    return TavrikDummyServiceConstants::PROVIDER_ID_TAVRIK_DUMMY_SERVICE;
}

void TavrikDummyLocalNotifications::LocalNotifService_Init(const Services::ServicesFoundation::ServiceObjectRef&)
{
    PrintOutNotSupportedWarning("LocalNotifService_Init");
}

void TavrikDummyLocalNotifications::LocalNotifService_Shutdown()
{
    PrintOutNotSupportedWarning("LocalNotifService_Shutdown");
}

void TavrikDummyLocalNotifications::SendLocalNotification(const Services::LocalNotifications::LocalNotification&)
{
    PrintOutNotSupportedWarning("SendLocalNotification");
}

void TavrikDummyLocalNotifications::SendRepeatingLocalNotification(
    const Services::LocalNotifications::RepeatingLocalNotification&)
{
    PrintOutNotSupportedWarning("SendRepeatingLocalNotification");
}

// The ID is not looked at: no notification was ever scheduled, so there is none to match.
void TavrikDummyLocalNotifications::CancelLocalNotification(int32_t)
{
    PrintOutNotSupportedWarning("CancelLocalNotification");
}

void TavrikDummyLocalNotifications::CancelAllLocalNotifications()
{
    PrintOutNotSupportedWarning("CancelAllLocalNotifications");
}

bool TavrikDummyLocalNotifications::DoesUserAllowLocalNotifications()
{
    PrintOutNotSupportedWarning("DoesUserAllowLocalNotifications");
    // Reported as not allowed, so a caller that asks first has no reason to go on to send.
    return false;
}

void TavrikDummyLocalNotifications::RegisterUserForLocalNotifications()
{
    PrintOutNotSupportedWarning("RegisterUserForLocalNotifications");
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
TavrikDummyLocalNotifications::GetLocalNotifServiceMetaData() const
{
    // Reads the ID constant directly, because GetLocalNotifServiceID is not const and cannot be
    // called from this const method.
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        TavrikDummyServiceConstants::PROVIDER_ID_TAVRIK_DUMMY_SERVICE, GetLocalNotifServiceName(), "", "");
}

void TavrikDummyLocalNotifications::PrintOutNotSupportedWarning(std::string_view i_operation) const
{
    // The operation name replaces {0}, so a call to SendLocalNotification logs
    // "SendLocalNotification:: Local Notifications are not supported on the current platform."
    // under the service name.
    Toolbox::Logging::BriskoLogger::LogWarningFmt(
        GetLocalNotifServiceName(), "{0}:: Local Notifications are not supported on the current platform.",
        i_operation);
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
