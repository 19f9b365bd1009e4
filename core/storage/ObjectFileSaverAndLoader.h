#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Toolbox::SaverAndLoaderWrapper
{
// A saver and loader that keeps each object it serves in its own MS-NRBF file under the
// persistent data folder, optionally scrambled with EzEncDec under one key; the folder is made
// on the first save. Other object ids answer false (save) or nothing (load); the owner id is
// ignored. A failure is logged as an error and answers false. A manager's default saver derives
// from it and names its objects and files.
class ObjectFileSaverAndLoader : public AbstractSaverAndLoader, public Logging::IBriskoLoggerUser
{
public:
    struct ObjectFile
    {
        std::string m_objectID;
        // Below the persistent data folder, e.g. "Analytics/analyticsData.dat".
        std::string m_relativePath;
    };

    explicit ObjectFileSaverAndLoader(std::vector<ObjectFile> i_files,
                                      std::optional<std::int64_t> i_scrambleKey = std::nullopt);

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Serialization::StoredObject& i_object, const SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId, const SaveContext* i_context,
                          Serialization::StoredTarget& io_target) override;

    // The file of a served object under the current persistent data folder; "" for other ids.
    [[nodiscard]] std::string GetFilePath(const std::string& i_objectId) const;

protected:
    // The file of one save or load of a served object; nullopt refuses it. The object's fixed
    // file unless a saver places it by the context.
    [[nodiscard]] virtual std::optional<std::string> ResolveFilePath(const std::string& i_objectId,
                                                                     const SaveContext* i_context) const;

private:
    [[nodiscard]] const ObjectFile* Find(const std::string& i_objectId) const;
    // Runs i_use(path, scrambler or null) for a served object's file, catching what it throws.
    template <class TUse>
    bool UseFile(const std::string& i_objectId, const SaveContext* i_context, TUse i_use);

    std::vector<ObjectFile> m_files;
    std::optional<std::int64_t> m_scrambleKey;
};
} // namespace Brisko::Toolbox::SaverAndLoaderWrapper
