#include "engine/object/ServiceRegistry.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine
{

namespace detail
{
struct ServiceEntry
{
    ObjectHandle m_handle;
    void* m_pPointer = nullptr;
    std::uint64_t m_serial = 0;

    bool IsLive() const { return m_pPointer != nullptr || Object::Resolve(m_handle) != nullptr; }
};

// A type's hash is a hash of its name text, and managers are looked up many times a frame: the last few answers,
// "none" among them (a manager that has gone is still asked for), are remembered by the address of the type's
// name (one text per type), and forgotten on every change.
struct ServiceTable
{
    std::unordered_map<std::type_index, ServiceEntry> m_entries;
    std::uint64_t m_nextSerial = 1;

    struct RecentHit
    {
        const char* m_pTypeName = nullptr;
        const ServiceEntry* m_pEntry = nullptr;
    };
    // Enough places for the types a frame asks for; the address is spread (Fibonacci hashing) so that names
    // laid out at regular distances do not share a place.
    static constexpr unsigned kRecentBits = 6;
    static constexpr std::size_t kRecentHits = std::size_t{1} << kRecentBits;
    mutable std::array<RecentHit, kRecentHits> m_recent{};

    static std::size_t Slot(const char* i_pTypeName)
    {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(i_pTypeName);
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64u - kRecentBits));
    }

    const ServiceEntry* Find(std::type_index i_type) const
    {
        RecentHit& recent = m_recent[Slot(i_type.name())];
        if (recent.m_pTypeName == i_type.name())
        {
            return recent.m_pEntry;
        }
        const auto found = m_entries.find(i_type);
        recent = {i_type.name(), found != m_entries.end() ? &found->second : nullptr};
        return recent.m_pEntry;
    }

    ServiceEntry& Insert(std::type_index i_type)
    {
        m_recent = {};
        return m_entries[i_type];
    }

    template <class Key>
    void Erase(const Key& i_key)
    {
        m_recent = {};
        m_entries.erase(i_key);
    }
};
} // namespace detail

ServiceToken::ServiceToken(ServiceToken&& io_other) noexcept
    : m_table(std::move(io_other.m_table)), m_type(io_other.m_type), m_serial(io_other.m_serial)
{
    io_other.m_table.reset();
    io_other.m_serial = 0;
}

ServiceToken& ServiceToken::operator=(ServiceToken&& io_other) noexcept
{
    if (this != &io_other)
    {
        Reset();
        m_table = std::move(io_other.m_table);
        m_type = io_other.m_type;
        m_serial = io_other.m_serial;
        io_other.m_table.reset();
        io_other.m_serial = 0;
    }
    return *this;
}

bool ServiceToken::IsPublished() const
{
    const auto table = m_table.lock();
    if (!table)
    {
        return false;
    }
    const detail::ServiceEntry* entry = table->Find(m_type);
    return entry != nullptr && entry->m_serial == m_serial;
}

void ServiceToken::Reset()
{
    if (const auto table = m_table.lock())
    {
        const auto found = table->m_entries.find(m_type);
        if (found != table->m_entries.end() && found->second.m_serial == m_serial)
        {
            table->Erase(found);
        }
    }
    m_table.reset();
    m_serial = 0;
}

ServiceRegistry::ServiceRegistry() : m_table(std::make_shared<detail::ServiceTable>()) {}

ServiceRegistry::~ServiceRegistry() = default;

ServiceToken ServiceRegistry::PublishEntry(std::type_index i_type, ObjectHandle i_handle, void* i_pPointer,
                                           ERegistryPolicy i_ePolicy)
{
    detail::ServiceEntry& entry = m_table->Insert(i_type);
    // A destroyed component holds no place.
    if (i_ePolicy == ERegistryPolicy::FirstWins && entry.IsLive())
    {
        return {};
    }
    entry = detail::ServiceEntry{i_handle, i_pPointer, m_table->m_nextSerial++};
    return ServiceToken(m_table, i_type, entry.m_serial);
}

ObjectHandle ServiceRegistry::FindHandle(std::type_index i_type) const
{
    const detail::ServiceEntry* entry = m_table->Find(i_type);
    return entry != nullptr ? entry->m_handle : ObjectHandle{};
}

void* ServiceRegistry::FindPointer(std::type_index i_type) const
{
    const detail::ServiceEntry* entry = m_table->Find(i_type);
    return entry != nullptr ? entry->m_pPointer : nullptr;
}

void ServiceRegistry::Remove(std::type_index i_type)
{
    m_table->Erase(i_type);
}

} // namespace engine
