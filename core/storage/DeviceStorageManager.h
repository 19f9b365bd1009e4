#pragma once

#include "core/storage/DeviceStorageTypes.h"
#include "core/toolbox/datastructures/OrderedMap.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Brisko::Toolbox::DeviceStorage
{

// The gate storage users ask before reading or writing and report each use to. Keeps, per kind
// of operation, the reasons it is banned under; bans take effect only once Init has run (the
// system never runs it, so it never bans). Publishes itself on creation. Main thread only.
class DeviceStorageManager : public engine::Component
{
    ENGINE_COMPONENT(DeviceStorageManager, "Brisko.Toolbox.DeviceStorage.DeviceStorageManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published instance, or null (also once it was destroyed).
    static DeviceStorageManager* Get();

    static bool IsOpBanned(EStorageOperationType i_eOperation);
    static bool AreReadsBanned() { return IsOpBanned(EStorageOperationType::Read); }
    static bool AreWritesBanned() { return IsOpBanned(EStorageOperationType::Write); }
    static bool AreReadWritesBanned() { return AreReadsBanned() || AreWritesBanned(); }
    static bool IsOpAllowed(EStorageOperationType i_eOperation) { return !IsOpBanned(i_eOperation); }
    static bool AreReadsAllowed() { return !AreReadsBanned(); }
    static bool AreWritesAllowed() { return !AreWritesBanned(); }
    static bool AreReadWritesAllowed() { return !AreReadWritesBanned(); }

    // Passes the report to the published instance, if any.
    static void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                    const std::optional<std::string>& i_reason = std::nullopt,
                                    const std::optional<std::string>& i_fileName = std::nullopt);

    // Once only: a later call keeps the first reloader.
    void Init(IGameDataReloader* i_reloader);
    bool IsInitialised() const { return m_bInitialised; }
    virtual std::string GetID() const { return "DeviceStorageManager"; }

    bool IsInternalOpBanned(EStorageOperationType i_eOperation) const;
    bool IsInternalOpAllowed(EStorageOperationType i_eOperation) const { return !IsInternalOpBanned(i_eOperation); }

    void BanOps(const std::string& i_reasonKey, std::span<const EStorageOperationType> i_operations);
    void UnBanOps(const std::string& i_reasonKey, std::span<const EStorageOperationType> i_operations);
    std::string GetBannedOpsDescription() const;

    void ReloadGameData();

    void RegisterListener(IDeviceStorageManagerListener* i_listener);
    void UnregisterListener(IDeviceStorageManagerListener* i_listener);

    virtual void On_DeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                      const std::optional<std::string>& i_reason,
                                      const std::optional<std::string>& i_fileName);

protected:
    void Awake() override;

private:
    using Listeners = DesignPatterns::ObserverDesignPattern::ListenerCollection<IDeviceStorageManagerListener>;
    using Bans = DataStructures::OrderedMap<EStorageOperationType, std::vector<std::string>>;

    engine::ServiceToken m_publication;

    std::optional<Listeners> m_listenerStore;
    std::optional<Bans> m_bannedOpInfoByOpType;
    IGameDataReloader* m_gameDataReloader = nullptr;
    bool m_bInitialised = false;
};

} // namespace Brisko::Toolbox::DeviceStorage
