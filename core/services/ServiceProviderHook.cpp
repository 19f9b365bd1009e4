/*
 * Drops editor-only hooks from a service's hook list in two passes, first collecting their indices
 * and then erasing them.
 */
#include "core/services/ServiceProviderHook.h"

#include "engine/device/Application.h"

#include <cstddef>

namespace Brisko::Services::ServicesFoundation
{
void ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(const BriskoServiceID& i_serviceID,
                                                                  ServiceProviderHookList* io_hooks)
{
    if (io_hooks == nullptr || engine::Application::IsEditor())
    {
        return;
    }

    std::vector<std::size_t> editorOnly;
    for (std::size_t i = 0; i < io_hooks->size(); ++i)
    {
        IServiceProviderHook* hook = (*io_hooks)[i].Get();
        // An empty entry or a destroyed scene hook gives null here and is left in the list.
        if (hook != nullptr && hook->IsEditorOnly(i_serviceID))
        {
            editorOnly.push_back(i);
        }
    }
    // Last index first, so the earlier indices stay valid.
    for (auto it = editorOnly.rbegin(); it != editorOnly.rend(); ++it)
    {
        // With indices 1 and 3 collected, 3 goes first; erasing 1 first would shift the other hook
        // to index 2.
        io_hooks->erase(io_hooks->begin() + static_cast<std::ptrdiff_t>(*it));
    }
}
} // namespace Brisko::Services::ServicesFoundation
