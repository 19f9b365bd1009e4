/*
 * Provides sharing services whose only effect is a log warning. The base class does all the work
 * from two strings, and the concrete classes differ just in the name and warning text they pass to
 * its constructor.
 */
#pragma once

#include "core/services/ServiceMetaData.h"
#include "platform/nativesharing/INativeSharingService.h"

#include <memory>
#include <string>
#include <utility>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// A sharing provider that shares nothing: every share writes one warning under its name.
class WarnOnlyNativeSharingService : public Services::Platform::NativeSharing::INativeSharingService
{
public:
    // Both strings are taken by value and moved into the members, so the object owns its texts and
    // the caller's need not live on.
    WarnOnlyNativeSharingService(std::string i_name, std::string i_warning)
        : m_name(std::move(i_name)), m_warning(std::move(i_warning))
    {
    }

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetNativeShareServiceID() override;
    void NativeSharingService_Init(const Services::ServicesFoundation::ServiceObjectRef&) override {}
    // True from construction on, since init has nothing to do and a share needs only the two
    // strings.
    [[nodiscard]] bool NativeSharingService_IsInitialised() override { return true; }
    void NativeSharingService_Share(const Services::Platform::NativeSharing::NativeShareSpec& i_spec) override;

    // Returns a reference to the member, valid as long as this object lives.
    [[nodiscard]] const std::string& GetNativeShareServiceName() const { return m_name; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetNativeShareServiceMetaData() const;

private:
    // Serves as provider ID, metadata name and log tag at once, so changing it changes the ID as
    // well.
    std::string m_name;
    std::string m_warning;
};

// Sharing when no provider is wanted.
class TavrikDummyNativeSharingService final : public WarnOnlyNativeSharingService
{
public:
    // The name passed here is also the provider ID that the base class reports.
    TavrikDummyNativeSharingService()
        : WarnOnlyNativeSharingService("DummyNativeSharingService",
                                       "You are trying to use NativeSharing via the DummyService (i.e. no service)!")
    {
    }
};

// Sharing for tests inside the engine's editor.
class TavrikEngineEditorNativeSharingService final : public WarnOnlyNativeSharingService
{
public:
    TavrikEngineEditorNativeSharingService()
        : WarnOnlyNativeSharingService("TavrikEngineEditorNativeSharingService",
                                       "You are trying to use NativeSharing via the EngineEditor Service (i.e. limited "
                                       "service and only for testing purposes)!")
    {
    }
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
