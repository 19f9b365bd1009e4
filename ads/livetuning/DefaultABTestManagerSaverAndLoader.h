#pragma once

#include "core/storage/ObjectFileSaverAndLoader.h"

#include <string>

namespace Brisko::Services::ABTesting
{
// Writes the A/B data store, object id "ABTestManagerDataStore" only, as one unscrambled binary
// object file "ABTesting/ABTestManagerDataStore.ser" under the persistent data folder. Other ids
// answer false (save) or failure (load); a failure is logged as an error.
class DefaultABTestManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::ObjectFileSaverAndLoader
{
public:
    static constexpr const char* kObjectID = "ABTestManagerDataStore";

    DefaultABTestManagerSaverAndLoader() : ObjectFileSaverAndLoader({ObjectFile{kObjectID, kRelativePath}}) {}

    static std::string GetFilePathForABTestManagerDataStore();

private:
    static constexpr const char* kRelativePath = "ABTesting/ABTestManagerDataStore.ser";
};
} // namespace Brisko::Services::ABTesting
