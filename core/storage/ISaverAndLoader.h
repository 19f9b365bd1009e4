#pragma once

#include "core/storage/StoredObject.h"

#include <any>
#include <map>
#include <string>

namespace Brisko::Toolbox::SaverAndLoaderWrapper
{

// Extra keys some savers need (the achievements saver reads "OnlineUserName").
using SaveContext = std::map<std::string, std::any>;

// How a service manager stores its objects, one object per id. A save is always SavePenDown,
// one SaveObject per object, then SavePush. The typed calls forward to the type-erased hooks
// that each saver implements.
class ISaverAndLoader
{
public:
    virtual ~ISaverAndLoader() = default;

    virtual void SavePenDown() = 0;

    template <class T>
    bool SaveObject(const std::string& i_ownerId, const std::string& i_objectId, const T& i_object,
                    const SaveContext* i_context = nullptr)
    {
        return SaveStoredObject(i_ownerId, i_objectId, Serialization::StoredObject::Of(i_object), i_context);
    }

    // The default of T and o_bSuccess false when the object is absent or unreadable.
    template <class T>
    T LoadObject(const std::string& i_ownerId, const std::string& i_objectId, const SaveContext* i_context,
                 bool& o_bSuccess)
    {
        T value{};
        Serialization::StoredTarget target = Serialization::StoredTarget::Of(value);
        o_bSuccess = LoadStoredObject(i_ownerId, i_objectId, i_context, target);
        return o_bSuccess ? value : T{};
    }

    virtual void SavePush() = 0;
    virtual bool IsValid() = 0;

    virtual bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                                  const Serialization::StoredObject& i_object, const SaveContext* i_context) = 0;
    virtual bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                                  const SaveContext* i_context, Serialization::StoredTarget& io_target) = 0;
};

// Base of the default savers: remembers that a save began (nothing reads it).
class AbstractSaverAndLoader : public ISaverAndLoader
{
public:
    void SavePenDown() override { m_bSavePenDown = true; }

protected:
    bool m_bSavePenDown = false;
};

} // namespace Brisko::Toolbox::SaverAndLoaderWrapper
