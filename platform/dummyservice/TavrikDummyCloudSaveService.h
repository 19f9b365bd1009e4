#pragma once

#include "platform/cloudsaving/DummyCloudSaveService.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
// The no-service provider's cloud saving: the fallback provider's answers, under its id.
class TavrikDummyCloudSaveService final : public Services::CloudSaving::DummyCloudSaveServiceBase
{
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
