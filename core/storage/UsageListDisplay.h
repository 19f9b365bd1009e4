#pragma once

#include "core/storage/UsageEntry.h"
#include "core/toolbox/datastructures/OrderedMap.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"

#include <optional>
#include <string>
#include <vector>

namespace Brisko::Toolbox::DeviceStorage
{
// One UsageEntry line per id (the file name), each fading out over its lifetime and then
// removed. The containers exist from construction, so updates work before Init.
class UsageListDisplay : public engine::Component
{
    ENGINE_COMPONENT(UsageListDisplay, "Brisko.Toolbox.DeviceStorage.UsageListDisplay")

public:
    static constexpr float kEntryLifetimeInSec = 3.0f;

    // Set on the scene: where entries are created, and the template of one entry (a prefab whose
    // root carries a UsageEntry wired to its labels).
    engine::ObjectRef<engine::GameObject> ScrollListItemHolder;
    engine::Prefab EntryTemplate;

    void Init();
    // A null id is ignored; a known id refreshes its labels and lifetime.
    void UpdateEntry(const std::optional<std::string>& i_id, const std::string& i_user, const std::string& i_op,
                     const std::string& i_fileName, const std::string& i_message);
    void UpdateEntry(const std::optional<std::string>& i_id, const std::string& i_message);
    void DeleteEntry(const std::string& i_id);

    [[nodiscard]] const std::vector<std::string>& GetOrderedEntryIDs() const { return m_orderedEntryList; }
    [[nodiscard]] UsageEntry* GetEntry(const std::string& i_id) const;

protected:
    void Update() override;

private:
    std::vector<std::string> m_orderedEntryList;
    DataStructures::OrderedMap<std::string, engine::ObjectRef<UsageEntry>> m_entriesByID;
    std::vector<std::string> m_entriesToDelete;
};
} // namespace Brisko::Toolbox::DeviceStorage
