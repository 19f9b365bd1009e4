/*
 * Turns an object id into a file path and runs a save or a load on that file. SaveStoredObject and
 * LoadStoredObject differ only in the lambda they hand to UseFile, which checks the id, asks
 * ResolveFilePath for the path, builds the scrambler if there is a key, and turns a thrown
 * std::exception into false. The file table and the key are set by the constructor and only read
 * afterwards.
 */
#include "core/storage/ObjectFileSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

#include <exception>

namespace Brisko::Toolbox::SaverAndLoaderWrapper
{
using Logging::BriskoLogger;
using Serialization::BinSerializationUtils;
using Serialization::EzEncDec;

ObjectFileSaverAndLoader::ObjectFileSaverAndLoader(std::vector<ObjectFile> i_files,
                                                   std::optional<std::int64_t> i_scrambleKey)
    : m_files(std::move(i_files)), m_scrambleKey(i_scrambleKey)
{
}

const ObjectFileSaverAndLoader::ObjectFile* ObjectFileSaverAndLoader::Find(const std::string& i_objectId) const
{
    // An empty id is never served, even if an entry in the table has an empty id itself.
    if (i_objectId.empty())
    {
        return nullptr;
    }
    for (const ObjectFile& file : m_files)
    {
        if (file.m_objectID == i_objectId)
        {
            // With duplicate ids the first entry wins. The pointer refers into m_files, so it
            // holds only while that vector is unchanged.
            return &file;
        }
    }
    return nullptr;
}

std::string ObjectFileSaverAndLoader::GetFilePath(const std::string& i_objectId) const
{
    const ObjectFile* file = Find(i_objectId);
    return file != nullptr ? engine::Files::Combine(engine::DataFolder::Path(), file->m_relativePath) : std::string();
}

std::optional<std::string> ObjectFileSaverAndLoader::ResolveFilePath(const std::string& i_objectId,
                                                                     const SaveContext*) const
{
    // For an unknown id this is an optional holding an empty string, not nullopt, so a refusal can
    // only come from an override.
    return GetFilePath(i_objectId);
}

template <class TUse>
bool ObjectFileSaverAndLoader::UseFile(const std::string& i_objectId, const SaveContext* i_context, TUse i_use)
{
    // Must come before ResolveFilePath, whose default would answer an unknown id with an empty
    // path that passes the check for nullopt below.
    if (Find(i_objectId) == nullptr)
    {
        return false;
    }
    try
    {
        const std::optional<std::string> path = ResolveFilePath(i_objectId, i_context);
        if (!path)
        {
            return false;
        }
        std::optional<EzEncDec> scrambler;
        // Tests whether a key was given, not its value: a key of 0 still builds a scrambler. It is
        // built anew for each call and dies with it, so i_use must not keep the pointer.
        if (m_scrambleKey)
        {
            scrambler.emplace(*m_scrambleKey);
        }
        return i_use(*path, scrambler ? &*scrambler : nullptr);
    }
    catch (const std::exception& e)
    {
        // Only a thrown std::exception is logged here; a plain false from i_use passes through as
        // it is.
        BriskoLogger::LogError(this, e.what());
        return false;
    }
}

// BinSerializationUtils logs its own failures as errors and answers false.
bool ObjectFileSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                const Serialization::StoredObject& i_object,
                                                const SaveContext* i_context)
{
    return UseFile(i_objectId, i_context,
                   [&](const std::string& i_path, Serialization::IBytesManipulator* i_scrambler)
                   { return BinSerializationUtils::SaveToFile(i_object, i_path, i_scrambler); });
}

bool ObjectFileSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                const SaveContext* i_context, Serialization::StoredTarget& io_target)
{
    return UseFile(i_objectId, i_context,
                   [&](const std::string& i_path, Serialization::IBytesManipulator* i_scrambler)
                   { return BinSerializationUtils::LoadFromFile(i_path, io_target, i_scrambler); });
}
} // namespace Brisko::Toolbox::SaverAndLoaderWrapper
