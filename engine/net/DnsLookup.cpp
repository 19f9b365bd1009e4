#include "engine/net/DnsLookup.h"

#include "engine/thread/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace engine::net
{
std::vector<IpAddress> DnsLookup::Resolve(const std::string& i_sHost, std::string& o_sError)
{
    o_sError.clear();
    std::vector<IpAddress> addresses;
    if (i_sHost.empty())
    {
        o_sError = "empty host name";
        return addresses;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    const int status = getaddrinfo(i_sHost.c_str(), nullptr, &hints, &results);
    if (status != 0)
    {
        o_sError = status == EAI_SYSTEM ? detail::ErrnoText(errno) : std::string(gai_strerror(status));
        return addresses;
    }
    for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof(sockaddr_storage))
        {
            continue;
        }
        sockaddr_storage storage{};
        std::memcpy(&storage, entry->ai_addr, entry->ai_addrlen);
        if (std::optional<IpEndPoint> endPoint = detail::FromSockAddr(storage);
            endPoint.has_value() &&
            std::find(addresses.begin(), addresses.end(), endPoint->m_address) == addresses.end())
        {
            addresses.push_back(endPoint->m_address);
        }
    }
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
    auto job = [lookup, onDone = std::move(i_onDone)]
    {
        lookup->m_addresses = Resolve(lookup->m_sHost, lookup->m_sError);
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
