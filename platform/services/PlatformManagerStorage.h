#pragma once

#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/ISaverAndLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Brisko::Services::Platform
{
// The saver and loader of a platform manager that keeps files, and the guarded save and load
// every such manager runs: each first checks the saver and, without a valid one, writes the
// panic lines under the manager's id and reports failure.
class PlatformManagerStorage
{
public:
    using SaverPtr = std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader>;
    using SaveContext = Toolbox::SaverAndLoaderWrapper::SaveContext;

    PlatformManagerStorage(std::string i_managerID, std::function<SaverPtr()> i_makeDefault)
        : m_managerID(std::move(i_managerID)), m_makeDefault(std::move(i_makeDefault))
    {
    }

    // A saver supplied by the game; it takes precedence over the default.
    void SetSaverAndLoader(SaverPtr i_saver) { m_saverAndLoader = std::move(i_saver); }
    [[nodiscard]] const SaverPtr& GetSaverAndLoader() const { return m_saverAndLoader; }

    // The saver already held; else the default one when i_bUseDefault; else the panic and null.
    const SaverPtr& CreateSaverAndLoader(bool i_bUseDefault)
    {
        m_saverAndLoader = ServicesFoundation::ServiceManagerLifecycle::CreateSaverAndLoader<
            Toolbox::SaverAndLoaderWrapper::ISaverAndLoader>(m_saverAndLoader, i_bUseDefault, m_makeDefault,
                                                             m_managerID);
        return m_saverAndLoader;
    }

    [[nodiscard]] bool HasValidSaverAndLoader() const
    {
        return ServicesFoundation::ServiceManagerLifecycle::HasValidSaverAndLoader(m_saverAndLoader.get());
    }

    // One save of one object: SavePenDown, SaveObject, SavePush; false without a valid saver.
    template <class T>
    bool Save(const std::string& i_objectID, const T& i_object, const SaveContext* i_context = nullptr)
    {
        if (!CheckSaverAndLoader())
        {
            return false;
        }
        m_saverAndLoader->SavePenDown();
        const bool bSaved = m_saverAndLoader->SaveObject(m_managerID, i_objectID, i_object, i_context);
        m_saverAndLoader->SavePush();
        return bSaved;
    }

    // The object read back, or the default of T with o_bSuccess false.
    template <class T>
    T Load(const std::string& i_objectID, const SaveContext* i_context, bool& o_bSuccess)
    {
        o_bSuccess = false;
        if (!CheckSaverAndLoader())
        {
            return T{};
        }
        return m_saverAndLoader->LoadObject<T>(m_managerID, i_objectID, i_context, o_bSuccess);
    }

private:
    bool CheckSaverAndLoader() const
    {
        if (HasValidSaverAndLoader())
        {
            return true;
        }
        ServicesFoundation::ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(m_managerID);
        return false;
    }

    std::string m_managerID;
    std::function<SaverPtr()> m_makeDefault;
    SaverPtr m_saverAndLoader;
};
} // namespace Brisko::Services::Platform
