#include "core/storage/DeviceStorageManager.h"

#include "engine/object/Services.h"

#include <algorithm>

namespace Brisko::Toolbox::DeviceStorage
{

std::string_view ToString(EStorageOperationType i_eOperation)
{
    switch (i_eOperation)
    {
    case EStorageOperationType::Read:
        return "Read";
    case EStorageOperationType::Write:
        return "Write";
    case EStorageOperationType::Create:
        return "Create";
    case EStorageOperationType::Delete:
        return "Delete";
    case EStorageOperationType::All:
        return "All";
    case EStorageOperationType::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

DeviceStorageManager* DeviceStorageManager::Get()
{
    return engine::Published<DeviceStorageManager>();
}

void DeviceStorageManager::Awake()
{
    m_publication = engine::Publish<DeviceStorageManager>(this);
}

bool DeviceStorageManager::IsOpBanned(EStorageOperationType i_eOperation)
{
    const DeviceStorageManager* instance = Get();
    return instance != nullptr && instance->m_bInitialised && instance->IsInternalOpBanned(i_eOperation);
}

void DeviceStorageManager::OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                               const std::optional<std::string>& i_reason,
                                               const std::optional<std::string>& i_fileName)
{
    if (DeviceStorageManager* instance = Get())
    {
        instance->On_DeviceStorageUsed(i_user, i_eOperation, i_reason, i_fileName);
    }
}

void DeviceStorageManager::Init(IGameDataReloader* i_reloader)
{
    if (m_bInitialised)
    {
        return;
    }
    if (!m_listenerStore)
    {
        m_listenerStore.emplace();
    }
    m_bInitialised = true;
    m_gameDataReloader = i_reloader;
}

bool DeviceStorageManager::IsInternalOpBanned(EStorageOperationType i_eOperation) const
{
    if (!m_bInitialised || !m_bannedOpInfoByOpType)
    {
        return false;
    }
    return m_bannedOpInfoByOpType->Find(EStorageOperationType::All) != nullptr ||
           m_bannedOpInfoByOpType->Find(i_eOperation) != nullptr;
}

void DeviceStorageManager::BanOps(const std::string& i_reasonKey, std::span<const EStorageOperationType> i_operations)
{
    if (!m_bannedOpInfoByOpType)
    {
        m_bannedOpInfoByOpType.emplace();
    }
    for (const EStorageOperationType operation : i_operations)
    {
        std::vector<std::string>* reasons = m_bannedOpInfoByOpType->Find(operation);
        if (reasons == nullptr)
        {
            m_bannedOpInfoByOpType->Set(operation, {i_reasonKey});
        }
        else if (std::find(reasons->begin(), reasons->end(), i_reasonKey) == reasons->end())
        {
            reasons->push_back(i_reasonKey);
        }
    }
}

void DeviceStorageManager::UnBanOps(const std::string& i_reasonKey, std::span<const EStorageOperationType> i_operations)
{
    if (!m_bannedOpInfoByOpType)
    {
        return;
    }
    for (const EStorageOperationType operation : i_operations)
    {
        std::vector<std::string>* reasons = m_bannedOpInfoByOpType->Find(operation);
        if (reasons == nullptr)
        {
            continue;
        }
        reasons->erase(std::remove(reasons->begin(), reasons->end(), i_reasonKey), reasons->end());
        if (reasons->empty())
        {
            m_bannedOpInfoByOpType->Erase(operation);
        }
    }
}

std::string DeviceStorageManager::GetBannedOpsDescription() const
{
    std::string description = "DeviceStorageManager: BannedOpsDescription: ";
    if (!m_bannedOpInfoByOpType)
    {
        return description;
    }
    for (const auto& [operation, reasons] : m_bannedOpInfoByOpType->Entries())
    {
        description += " Op: ";
        description += ToString(operation);
        description += " Reasons: ";
        for (const std::string& reason : reasons)
        {
            description += " " + reason + ",";
        }
        description += ";";
    }
    return description;
}

void DeviceStorageManager::ReloadGameData()
{
    if (m_gameDataReloader != nullptr)
    {
        m_gameDataReloader->ReloadGameData();
    }
}

void DeviceStorageManager::RegisterListener(IDeviceStorageManagerListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    if (!m_listenerStore)
    {
        m_listenerStore.emplace();
    }
    m_listenerStore->RegisterListener(i_listener->GetID(), i_listener);
}

void DeviceStorageManager::UnregisterListener(IDeviceStorageManagerListener* i_listener)
{
    if (i_listener == nullptr || !m_listenerStore)
    {
        return;
    }
    m_listenerStore->UnregisterListener(i_listener->GetID(), i_listener);
}

void DeviceStorageManager::On_DeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                                const std::optional<std::string>& i_reason,
                                                const std::optional<std::string>& i_fileName)
{
    if (!m_listenerStore || !m_listenerStore->HasListeners())
    {
        return;
    }
    m_listenerStore->ForEachListener([&](IDeviceStorageManagerListener& i_listener)
                                     { i_listener.OnDeviceStorageUsed(i_user, i_eOperation, i_reason, i_fileName); });
}

} // namespace Brisko::Toolbox::DeviceStorage
