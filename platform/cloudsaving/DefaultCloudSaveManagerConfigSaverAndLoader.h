/*
 * Gives the shared platform saver and loader a fixed object id and a relative file path; the base
 * class does the reading and writing.
 */
#pragma once

#include "platform/services/PlatformDefaultSaverAndLoader.h"

namespace Brisko::Services::CloudSaving
{
// Keeps the manager's record in "<persistent>/CloudSaving/CloudSavingManager.dat".
class DefaultCloudSaveManagerConfigSaverAndLoader : public Platform::PlatformDefaultSaverAndLoader
{
public:
    static constexpr const char* kObjectID = "CloudSaveManagerSavedData";

    DefaultCloudSaveManagerConfigSaverAndLoader()
        : PlatformDefaultSaverAndLoader(kObjectID, "CloudSaving/CloudSavingManager.dat")
    {
    }
};
} // namespace Brisko::Services::CloudSaving
