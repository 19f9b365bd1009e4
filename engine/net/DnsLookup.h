#pragma once

#include "engine/net/IpAddress.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net
{
// One asynchronous name lookup (getaddrinfo on a worker thread), returning both IPv4 and IPv6
// addresses in the resolver's order, without duplicates. Poll IsDone from the main thread, or pass a
// completion, which runs on the worker thread once the results are set. The results are readable only
// after IsDone is true.
class DnsLookup
{
public:
    using Completion = std::function<void(const DnsLookup&)>;

    // A numeric address is answered at once: done, and its completion run on the calling thread, before Start
    // returns.
    [[nodiscard]] static std::shared_ptr<DnsLookup> Start(std::string i_sHost, Completion i_onDone = {});

    // Blocking form, for workers and tools.
    static std::vector<IpAddress> Resolve(const std::string& i_sHost, std::string& o_sError);

    const std::string& GetHost() const { return m_sHost; }
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }
    bool Succeeded() const { return IsDone() && m_sError.empty(); }
    const std::vector<IpAddress>& GetAddresses() const { return m_addresses; }
    const std::string& GetError() const { return m_sError; }

    explicit DnsLookup(std::string i_sHost) : m_sHost(std::move(i_sHost)) {}

private:
    std::string m_sHost;
    std::vector<IpAddress> m_addresses;
    std::string m_sError;
    std::atomic<bool> m_bDone{false};
};
} // namespace engine::net
