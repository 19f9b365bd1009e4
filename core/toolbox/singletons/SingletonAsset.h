#pragma once

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/Resources.h"

#include <memory>
#include <string>

namespace Brisko::Toolbox::Singletons
{
// One data asset of type T, loaded on first use from the resources folder under T's short
// class name (T::StaticTypeName()) and kept. A failed load logs an error and is tried again
// on the next use.
template <typename T>
class SingletonAsset
{
public:
    virtual ~SingletonAsset() = default;

    static std::shared_ptr<T> Instance()
    {
        std::shared_ptr<T>& instance = Stored();
        if (!instance)
        {
            instance = engine::Resources::GetSettingsAsset<T>(InstanceName());
            if (!instance)
            {
                Logging::BriskoLogger::LogErrorFmt(
                    "SingletonAsset", "Could not find the {0} within the Resources folder!", InstanceName());
            }
        }
        return instance;
    }

    // Drops the kept asset; the next use loads it again (a fresh start for tests).
    static void ForgetInstance() { Stored().reset(); }

private:
    static std::shared_ptr<T>& Stored()
    {
        static std::shared_ptr<T> ms_instance;
        return ms_instance;
    }
    // Taken once, when the class is first used.
    static const std::string& InstanceName()
    {
        static const std::string ms_instanceName(T::StaticTypeName());
        return ms_instanceName;
    }
};
} // namespace Brisko::Toolbox::Singletons
