/*
 * Checks two provider hooks through the shared IServiceProviderHook interface. Both sit in one
 * table and are asked about the service they offer and about the one the other row offers. The
 * same loop thus shows that the offer depends on the service id, while the provider id, the empty
 * adapter and settings and the editor-only answer do not.
 */
#include "platform/dummyservice/EditorTestProviderHooks.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
namespace Foundation = Brisko::Services::ServicesFoundation;
using namespace Brisko::ServiceProviders::TavrikDummyService;
using Ids = Foundation::BriskoServiceIDConstants;

class EditorTestProviderHooksTest : public test::EngineFixture
{
};

TEST_F(EditorTestProviderHooksTest, EachHookNamesItsProviderForOneServiceAndHandsOutNothing)
{
    engine::GameObject& object = engine::GameObject::Create("Hooks");
    struct Case
    {
        Foundation::IServiceProviderHook* m_hook;
        std::string m_provider;
        Foundation::BriskoServiceID m_offered;
        Foundation::BriskoServiceID m_other;
    };
    const std::vector<Case> cases{
        {&object.AddComponent<LocalDesktopTestCloudSaveServiceHook>(), "LocalDesktopTestCloudSaveService",
         Ids::CLOUD_SAVING, Ids::NATIVE_SHARING},
        {&object.AddComponent<TavrikEngineEditorNativeSharingServiceHook>(), "TavrikEngineEditorNativeSharingService",
         Ids::NATIVE_SHARING, Ids::CLOUD_SAVING},
    };
    for (const Case& c : cases)
    {
        for (const Foundation::BriskoServiceID& id : {c.m_offered, c.m_other})
        {
            EXPECT_EQ(c.m_hook->GetProviderID(id).GetIDValue(), c.m_provider);
            // The cloud saving row expects true for CLOUD_SAVING and false for NATIVE_SHARING; the
            // sharing row expects the reverse.
            EXPECT_EQ(c.m_hook->DoesProviderOfferThisService(id), id == c.m_offered) << c.m_provider;
            EXPECT_FALSE(c.m_hook->GetProviderAdapterInstance(id));
            EXPECT_FALSE(c.m_hook->GetProviderAdapterSettings(id));
            EXPECT_TRUE(c.m_hook->IsEditorOnly(id));
        }
        EXPECT_FALSE(c.m_hook->DoesProviderOfferThisService(Ids::INVALID));
    }
}
} // namespace
