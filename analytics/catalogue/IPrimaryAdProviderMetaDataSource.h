#pragma once

#include "core/services/ServiceMetaData.h"
#include "engine/object/Services.h"

#include <memory>

namespace Quellmoor::Services::Analytics
{
// Where the live values find the primary advert provider's metadata. The advert manager registers
// itself at start-up (analytics sits below the adverts and never includes them); until then, and
// whenever the source answers null or fails, the advert values count as not found.
class IPrimaryAdProviderMetaDataSource
{
public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    virtual ~IPrimaryAdProviderMetaDataSource() = default;
    [[nodiscard]] virtual std::shared_ptr<const Brisko::Services::ServicesFoundation::IServiceMetaData>
    GetServiceMetaDataForPrimaryProvider() = 0;

    // Registers the source in the current engine until the token ends; the source outlives the token.
    static engine::ServiceToken Register(IPrimaryAdProviderMetaDataSource* i_source)
    {
        return engine::Publish<IPrimaryAdProviderMetaDataSource>(i_source);
    }
    // The registered source (null: none).
    [[nodiscard]] static IPrimaryAdProviderMetaDataSource* Get()
    {
        return engine::Published<IPrimaryAdProviderMetaDataSource>();
    }
};
} // namespace Quellmoor::Services::Analytics
