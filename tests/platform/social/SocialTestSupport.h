/*
 * Gives tests a social platform adapter that contacts no service: calls made on it are noted down,
 * and the test decides when a login or logout result comes back. Init, boot start, login, logout
 * and listener registration leave journal entries, while frame times go to a list of their own.
 * Results travel the other way, from ReportLogin or ReportLogout through the listener collection
 * to the registered listeners, for instance a ResultRecorder, which flattens each result to one
 * string. SocialHook wraps an adapter in the sharing tests' code hook under the native social
 * platform's service ID.
 */
#pragma once

#include "platform/social/ISocialGamingPlatform.h"
#include "platform/social/SocialGamingPlatformListenerCollection.h"
#include "tests/platform/nativesharing/SharingTestSupport.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A social platform adapter that records what reaches it and reports results when told, and
// a hook made in code that supplies it.
namespace socialtest
{
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace Social = Brisko::Services::Platform::SocialGamingPlatform;

class RecordingPlatform : public Social::ISocialGamingPlatform, public Foundation::ServiceObject
{
public:
    explicit RecordingPlatform(std::string i_id, bool i_bLogInOnBoot = false)
        : m_id(std::move(i_id)), m_bLogInOnBoot(i_bLogInOnBoot)
    {
    }

    Foundation::ServiceProviderID GetSocialGamingPlatformTypeID() override
    {
        return Foundation::ServiceProviderID(m_id);
    }
    std::shared_ptr<Foundation::IServiceMetaData> GetSocialGamingPlatformMetaData() override { return nullptr; }
    void SocialGamingPlatform_Init(const Foundation::ServiceObjectRef& i_settings) override
    {
        // Settings that are not HookSettings give null here, and the entry is then a bare "Init:".
        // With m_hook "A" it is "Init:A".
        const auto* settings = i_settings.As<sharingtest::HookSettings>();
        m_journal.push_back("Init:" + (settings != nullptr ? settings->m_hook : std::string()));
        // Set before the optional login report, so a listener that asks
        // SocialGamingPlatform_IsInitialised during that report already gets true.
        m_bInitialised = true;
        if (m_bReportLoginDuringInit)
        {
            // The result is reported while the caller is still inside Init. A listener has to be
            // registered before Init to be in the collection at this point.
            ReportLogin(true);
        }
    }
    bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() override { return true; }
    bool SocialGamingPlatform_ShouldThisLogInOnBoot() override { return m_bLogInOnBoot; }
    bool SocialGamingPlatform_IsInitialised() override { return m_bInitialised; }
    void SocialGamingPlatform_OnAppBootStart() override { m_journal.emplace_back("OnAppBootStart"); }
    bool SocialGamingPlatform_IsBusy() override { return m_bBusy; }
    void SocialGamingPlatform_Process(float i_seconds) override { m_processed.push_back(i_seconds); }
    // Only the request is noted. The logged-in state stays as it was until the test calls
    // ReportLogin, so a test can hold a login pending for as long as it likes.
    void SocialGamingPlatform_LogIn() override { m_journal.emplace_back("LogIn"); }
    bool SocialGamingPlatform_IsLoggedIn() override { return m_bLoggedIn; }
    std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() override
    {
        return m_bLoggedIn ? std::optional<std::string>("Player") : std::nullopt;
    }
    // As with login, the player still counts as logged in until ReportLogout runs.
    void SocialGamingPlatform_LogOut() override { m_journal.emplace_back("LogOut"); }
    void SocialGamingPlatform_RegisterListener(Social::ISocialGamingPlatformListener* i_listener) override
    {
        // The ID is read at once, so the listener must not be null. The entry shares the journal
        // with "Init:", which lets a test check which of the two came first.
        m_journal.push_back("RegisterListener:" + i_listener->GetID());
        m_listeners.RegisterListener(i_listener);
        m_listenerIDs.insert(i_listener->GetID());
    }
    void SocialGamingPlatform_UnregisterListener(Social::ISocialGamingPlatformListener* i_listener) override
    {
        // Unregistering leaves no journal entry; a test sees it by the ID disappearing from
        // m_listenerIDs. The listener must still be alive, since its ID is read after the removal.
        m_listeners.UnregisterListener(i_listener);
        m_listenerIDs.erase(i_listener->GetID());
    }

    void ReportLogin(bool i_bSuccess)
    {
        // The state changes before the listeners are told, so one that queries the adapter from
        // its callback sees the new value. A failed report also ends an earlier login.
        m_bLoggedIn = i_bSuccess;
        m_listeners.NotifyAll_LoginReturned(GetSocialGamingPlatformTypeID(), i_bSuccess,
                                            i_bSuccess ? Social::ESocialGamingPlatformOpResult::OK
                                                       : Social::ESocialGamingPlatformOpResult::ErrorPlatformIsBusy);
    }
    void ReportLogout()
    {
        m_bLoggedIn = false;
        m_listeners.NotifyAll_LogoutReturned(GetSocialGamingPlatformTypeID(), true,
                                             Social::ESocialGamingPlatformOpResult::OK);
    }

    std::string m_id;
    bool m_bLogInOnBoot;
    bool m_bReportLoginDuringInit = false;
    bool m_bInitialised = false;
    bool m_bLoggedIn = false;
    bool m_bBusy = false;
    std::vector<std::string> m_journal;
    std::vector<float> m_processed;
    // Keyed by ID, not by pointer: two listeners with the same ID share one entry, and
    // unregistering either removes it.
    std::set<std::string> m_listenerIDs;

private:
    Social::SocialGamingPlatformListenerCollection m_listeners;
};

// Records every result as "<op>:<source>:<success>:<result>".
class ResultRecorder : public Social::ISocialGamingPlatformListener
{
public:
    std::string GetID() override { return "ResultRecorder"; }
    void SocialGamingPlatform_OnLoginReturned(const Foundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                              Social::ESocialGamingPlatformOpResult i_eResult) override
    {
        Record("Login", i_sourceID, i_bSuccess, i_eResult);
    }
    void SocialGamingPlatform_OnLogoutReturned(const Foundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                               Social::ESocialGamingPlatformOpResult i_eResult) override
    {
        Record("Logout", i_sourceID, i_bSuccess, i_eResult);
    }

    std::vector<std::string> m_results;

private:
    void Record(const char* i_op, const Foundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                Social::ESocialGamingPlatformOpResult i_eResult)
    {
        // A successful login from source "A" starts with "Login:A:1:". The result follows as its
        // enum number, so expected strings depend on the numbering of
        // ESocialGamingPlatformOpResult.
        m_results.push_back(std::string(i_op) + ":" + i_sourceID.GetIDValue() + ":" + (i_bSuccess ? "1" : "0") + ":" +
                            std::to_string(static_cast<int>(i_eResult)));
    }
};

// The adapter is moved into the hook, so a test that wants to drive it later must keep its own
// shared pointer.
inline std::shared_ptr<sharingtest::CodeHook>
SocialHook(const std::string& i_name, std::shared_ptr<Foundation::ServiceObject> i_adapter, bool i_bEditorOnly = false)
{
    return std::make_shared<sharingtest::CodeHook>(i_name, std::move(i_adapter), i_bEditorOnly,
                                                   Foundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM);
}
} // namespace socialtest
