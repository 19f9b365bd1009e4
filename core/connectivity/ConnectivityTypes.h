#pragma once

#include <string>

namespace Brisko::Services::Connectivity
{
enum class EConnState : int
{
    Unknown = 0,
    NotConnected = 1,
    Connecting = 2,
    Connected = 3,
};

enum class EInternetState : int
{
    Unknown = 0,
    Offline = 1,
    InternetButNoTimeServer = 2,
    InternetAndTimeServer = 3,
};

// The owner of a connectable resource: told of debounced connection changes and of refresh results.
class IConnectableResourceListener
{
public:
    virtual ~IConnectableResourceListener() = default;
    virtual void ConnectableResource_OnConnStateChanged(EConnState i_eState) = 0;
    virtual void ConnectableResource_OnRefreshReturned(const std::string& i_resourceID, bool i_bConnected) = 0;
};

// Told of refresh results by the connectivity manager; registered under its GetID.
class IConnectivityManagerListener
{
public:
    virtual ~IConnectivityManagerListener() = default;
    virtual std::string GetID() const = 0;
    virtual void OnConnectableResourceRefreshReturned(const std::string& i_resourceID, bool i_bConnected) = 0;
};

// As IConnectivityManagerListener, with the resource named by the project's enum.
template <typename T>
class IGenericConnectivityManagerListener
{
public:
    virtual ~IGenericConnectivityManagerListener() = default;
    virtual std::string GetID() const = 0;
    virtual void OnConnectableResourceRefreshReturned(T i_resource, bool i_bConnected) = 0;
};
} // namespace Brisko::Services::Connectivity
