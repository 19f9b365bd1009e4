#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::DeviceStorage
{

enum class EStorageOperationType : std::int32_t
{
    Unknown = -1,
    Read = 0,
    Write = 1,
    Create = 2,
    Delete = 3,
    // Every kind at once: a ban under All bans every kind.
    All = 4,
};

// The enumerator's name.
std::string_view ToString(EStorageOperationType i_eOperation);

// Anything that reads or writes device files and reports to the gate.
class IDeviceStorageUser
{
public:
    virtual ~IDeviceStorageUser() = default;
    virtual std::string GetID() const = 0;
};

class IDeviceStorageManagerListener
{
public:
    virtual ~IDeviceStorageManagerListener() = default;
    virtual std::string GetID() const = 0;
    virtual void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                     const std::optional<std::string>& i_reason,
                                     const std::optional<std::string>& i_fileName) = 0;
};

class IGameDataReloader
{
public:
    virtual ~IGameDataReloader() = default;
    virtual void ReloadGameData() = 0;
};

} // namespace Brisko::Toolbox::DeviceStorage
