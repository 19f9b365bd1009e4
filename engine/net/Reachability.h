#pragma once

#include <functional>

namespace engine::net
{
enum class ENetworkReachability
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The platform's internet reachability. Headless there is no real probe: the value is a
// setting (default: reachable via local area network) that tests switch, or a source
// function installed in its place.
class Reachability
{
public:
    using Source = std::function<ENetworkReachability()>;

    // The live value: the installed source's answer, else the set value.
    static ENetworkReachability InternetReachability();

    static void SetInternetReachability(ENetworkReachability i_value);

    // Installs a source asked on every read; an empty function restores the set value.
    static void SetSource(Source i_source);

    // Back to the default value and no source.
    static void Reset();
};
} // namespace engine::net
