#pragma once

#include "core/services/ServiceMetaData.h"

#include <memory>

namespace Quellmoor::Services::Analytics
{
// Where the live values find the primary advert provider's metadata. The advert manager registers
// itself at start-up (analytics sits below the adverts and never includes them); until then, and
// whenever the source answers null or fails, the advert values count as not found.
class IPrimaryAdProviderMetaDataSource
{
public:
    virtual ~IPrimaryAdProviderMetaDataSource() = default;
    [[nodiscard]] virtual std::shared_ptr<const Brisko::Services::ServicesFoundation::IServiceMetaData>
    GetServiceMetaDataForPrimaryProvider() = 0;

    // The registered source (null: none). The registrant clears it before it goes away.
    static void Register(IPrimaryAdProviderMetaDataSource* i_source) { s_pSource = i_source; }
    static void Unregister(IPrimaryAdProviderMetaDataSource* i_source)
    {
        if (s_pSource == i_source)
        {
            s_pSource = nullptr;
        }
    }
    [[nodiscard]] static IPrimaryAdProviderMetaDataSource* Get() { return s_pSource; }

private:
    static inline IPrimaryAdProviderMetaDataSource* s_pSource = nullptr;
};
} // namespace Quellmoor::Services::Analytics
