/*
 * Reports a manager that has no usable saver, as a failed assert and then an error line; control
 * returns to the caller afterwards.
 */
#include "core/services/ServiceManagerLifecycle.h"

#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::ServicesFoundation
{
using Brisko::Toolbox::Logging::BriskoLogger;

void ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(const std::string& i_managerID)
{
    BriskoLogger::Assert(false, i_managerID, kSaverAndLoaderNotSetMessage);
    BriskoLogger::LogError(i_managerID, kSaverAndLoaderNotSetMessage);
}
} // namespace Brisko::Services::ServicesFoundation
