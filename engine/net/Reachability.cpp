/*
 * Answers reachability queries from a replaceable source function, or from an atomic value while
 * none is installed.
 */
#include "engine/net/Reachability.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace engine::net
{
namespace
{
constexpr ENetworkReachability kDefault = ENetworkReachability::ReachableViaLocalAreaNetwork;

std::atomic<ENetworkReachability> s_value{kDefault};
std::mutex s_sourceMutex;
Reachability::Source s_source;
} // namespace

ENetworkReachability Reachability::InternetReachability()
{
    // The source is copied under the lock but called after its release, so a slow source holds up
    // no other caller and one that calls SetSource cannot deadlock.
    Source source;
    {
        std::lock_guard lock(s_sourceMutex);
        source = s_source;
    }
    return source ? source() : s_value.load();
}

void Reachability::SetInternetReachability(ENetworkReachability i_value)
{
    s_value.store(i_value);
}

void Reachability::SetSource(Source i_source)
{
    std::lock_guard lock(s_sourceMutex);
    s_source = std::move(i_source);
}

void Reachability::Reset()
{
    SetSource(nullptr);
    s_value.store(kDefault);
}
} // namespace engine::net
