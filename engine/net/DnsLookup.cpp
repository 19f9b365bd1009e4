/*
 * Resolves host names with getaddrinfo, either blocking in Resolve or through Start. Start first
 * tries the text as a numeric address and finishes on the spot if that works; otherwise a worker
 * runs Resolve and fills the shared lookup object. Results are written before the done flag is
 * set, and that flag is what makes them readable from another thread.
 */
#include "engine/net/DnsLookup.h"

#include "engine/thread/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace engine::net
{
namespace
{
// getaddrinfo for both families; AI_NUMERICHOST answers only a numeric address, without asking any resolver.
int LookUp(const std::string& i_sHost, int i_flags, addrinfo** o_results)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type; no
    // socket is opened here.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = i_flags;
    return getaddrinfo(i_sHost.c_str(), nullptr, &hints, o_results);
}

std::vector<IpAddress> Addresses(const addrinfo* i_results)
{
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = i_results; entry != nullptr; entry = entry->ai_next)
    {
        // The size check keeps the copy below within sockaddr_storage.
        if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof(sockaddr_storage))
        {
            continue;
        }
        sockaddr_storage storage{};
        std::memcpy(&storage, entry->ai_addr, entry->ai_addrlen);
        // Only the address part is compared and kept. The linear search preserves the resolver's
        // order, so A, B, A becomes A, B.
        if (std::optional<IpEndPoint> endPoint = detail::FromSockAddr(storage);
            endPoint.has_value() &&
            std::find(addresses.begin(), addresses.end(), endPoint->m_address) == addresses.end())
        {
            addresses.push_back(endPoint->m_address);
        }
    }
    return addresses;
}
} // namespace

std::vector<IpAddress> DnsLookup::Resolve(const std::string& i_sHost, std::string& o_sError)
{
    o_sError.clear();
    std::vector<IpAddress> addresses;
    if (i_sHost.empty())
    {
        o_sError = "empty host name";
        return addresses;
    }
    addrinfo* results = nullptr;
    const int status = LookUp(i_sHost, 0, &results);
    if (status != 0)
    {
        // EAI_SYSTEM means the real cause is in errno, so it is read right after the lookup,
        // before another call can overwrite it.
        o_sError = status == EAI_SYSTEM ? detail::ErrnoText(errno) : std::string(gai_strerror(status));
        return addresses;
    }
    addresses = Addresses(results);
    freeaddrinfo(results);
    if (addresses.empty())
    {
        o_sError = "no address found for '" + i_sHost + "'";
    }
    return addresses;
}

std::shared_ptr<DnsLookup> DnsLookup::Start(std::string i_sHost, Completion i_onDone)
{
    auto lookup = std::make_shared<DnsLookup>(std::move(i_sHost));
    addrinfo* numeric = nullptr;
    // An empty host skips this test and goes to the worker, where Resolve reports "empty host
    // name".
    if (!lookup->m_sHost.empty() && LookUp(lookup->m_sHost, AI_NUMERICHOST, &numeric) == 0)
    {
        lookup->m_addresses = Addresses(numeric);
        freeaddrinfo(numeric);
    }
    if (!lookup->m_addresses.empty())
    {
        // Nothing to wait for: answered here, without a hand-off to a worker.
        lookup->m_bDone.store(true, std::memory_order_release);
        if (i_onDone)
        {
            i_onDone(*lookup);
        }
        return lookup;
    }
    // The captured shared_ptr keeps the lookup alive until the job ends, even if the caller drops
    // its own.
    auto job = [lookup, onDone = std::move(i_onDone)]
    {
        lookup->m_addresses = Resolve(lookup->m_sHost, lookup->m_sError);
        // The release store pairs with the acquire load in IsDone: a thread that sees true also
        // sees the addresses and the error written above.
        lookup->m_bDone.store(true, std::memory_order_release);
        if (onDone)
        {
            onDone(*lookup);
        }
    };
    if (!WorkerPool::Shared().Run(job))
    {
        lookup->m_sError = "worker pool is shutting down";
        lookup->m_bDone.store(true, std::memory_order_release);
    }
    return lookup;
}
} // namespace engine::net
