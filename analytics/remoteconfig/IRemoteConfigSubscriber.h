#pragma once

#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"
#include "engine/text/EnumTable.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::RemoteConfig
{
// The outcome of the one remote-configuration fetch per app start.
enum class RemoteConfigStatus
{
    Uninitialised = 0,
    Failure = 1,
    Pending = 2,
    Success = 3,
};
const engine::text::EnumTable<RemoteConfigStatus>& GetEnumTable(RemoteConfigStatus);

class IRemoteConfigSubscriber
{
public:
    virtual ~IRemoteConfigSubscriber() = default;
    // The subscriber's own moment to subscribe.
    virtual void RemoteConfigSubscriber_Init() = 0;
    virtual void OnRemoteConfigUpdated(RemoteConfigStatus i_eStatus) = 0;
};

struct RemoteConfigSubscription
{
    IRemoteConfigSubscriber* subscriber = nullptr;
    std::string subscriberTag;
    int subscriberVersion = 0;
};

using RemoteConfigValue = engine::kits::firebase::ConfigDefaultValue;
// Parameter name -> default value, in the subscriber's order.
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigValue>>;
} // namespace Brisko::Services::RemoteConfig
