#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceProviderHook.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Brisko::Services::ServicesFoundation
{
// The steps every service manager shares: the saver-and-loader check and the hook clean-up.
// Each manager publishes its own static instance on creation, builds its own
// ServiceAggregator in Init and picks the init form its service uses.
class ServiceManagerLifecycle
{
public:
    static constexpr const char* kSaverAndLoaderNotSetMessage =
        "ISaverAndLoader is not set! This manager cannot operate!";

    // A failed assert and an error line, both under the manager's id.
    static void PanicDueToInvalidSaverAndLoader(const std::string& i_managerID);

    // The saver already set on the manager; else, with the scene flag for the default set, a
    // new default one; else the panic and null.
    template <typename TSaver>
    static std::shared_ptr<TSaver> CreateSaverAndLoader(std::shared_ptr<TSaver> i_current, bool i_useDefault,
                                                        const std::function<std::shared_ptr<TSaver>()>& i_makeDefault,
                                                        const std::string& i_managerID)
    {
        if (i_current)
        {
            return i_current;
        }
        if (i_useDefault && i_makeDefault)
        {
            return i_makeDefault();
        }
        PanicDueToInvalidSaverAndLoader(i_managerID);
        return nullptr;
    }

    // A saver is held and reports itself valid.
    template <typename TSaver>
    static bool HasValidSaverAndLoader(TSaver* i_saver)
    {
        return i_saver != nullptr && i_saver->IsValid();
    }

    // The base form of every manager's PreprocessTheSuppliedServiceProviderHookListBeforeUse.
    static void PreprocessTheSuppliedServiceProviderHookListBeforeUse(const BriskoServiceID& i_serviceID,
                                                                      ServiceProviderHookList* io_hooks)
    {
        ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(i_serviceID, io_hooks);
    }
};
} // namespace Brisko::Services::ServicesFoundation
