/*
 * Puts fakes where the Firebase kits would be, so that a test decides when a dependency check is
 * answered and can read back what was asked of the kit. The constructor installs the fakes,
 * AddManager and AddProvider put the components under test on one shared root object, and
 * AnswerDependencies drives the frames from start to delivered status. RecordingFirebaseSubscriber
 * sits at the receiving end and keeps the statuses it is given, in order.
 */
#pragma once

#include "analytics/firebase/FirebaseManager.h"
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "engine/kits/firebase/FirebaseCoreKit.h"
#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"
#include "engine/object/GameObject.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace test
{
// A headless engine with fake Firebase kits installed (restored to the local kits afterwards), a temp
// data folder and a root object to put the Firebase components on.
class FirebaseKitsFixture : public EngineFixture
{
protected:
    FirebaseKitsFixture()
    {
        // Members are initialised before this body runs, so m_core and m_remote already hold their
        // fakes. The analytics fakes were installed by the initialiser of m_analytics.
        engine::kits::firebase::FirebaseCoreKit::Set(m_core);
        engine::kits::firebase::FirebaseRemoteConfigKit::Set(m_remote);
    }
    ~FirebaseKitsFixture() override
    {
        // The kits are set through static functions, so a fake left in place would carry over into
        // the next test.
        engine::kits::firebase::FirebaseCoreKit::Set(nullptr);
        engine::kits::firebase::FirebaseAnalyticsKit::Set(nullptr);
        engine::kits::firebase::CrashReporterKit::Set(nullptr);
        engine::kits::firebase::FirebaseRemoteConfigKit::Set(nullptr);
    }

    Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager& AddManager()
    {
        return m_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager>();
    }
    Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider& AddProvider(const std::string& i_sku = "")
    {
        auto& provider = m_root.AddComponent<Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider>();
        provider.m_remoteConfigConnectionSettings.SKU = i_sku;
        return provider;
    }

    // Start runs, the kit answers, the continuation runs on the following frame.
    void AnswerDependencies(engine::kits::firebase::DependencyStatus i_eStatus)
    {
        // Needs a manager added beforehand, because its Start opens the check that is answered
        // here.
        Step();
        m_core->AnswerDependencyCheck(i_eStatus);
        Step();
    }

    ConsoleCapture m_console{true};
    TempDataFolder m_folder;
    std::shared_ptr<engine::kits::firebase::FakeFirebaseCoreKit> m_core =
        std::make_shared<engine::kits::firebase::FakeFirebaseCoreKit>();
    std::shared_ptr<engine::kits::firebase::FakeFirebaseAnalyticsKit> m_analytics =
        engine::kits::firebase::InstallFakeAnalyticsKits();
    std::shared_ptr<engine::kits::firebase::FakeFirebaseRemoteConfigKit> m_remote =
        std::make_shared<engine::kits::firebase::FakeFirebaseRemoteConfigKit>();
    engine::GameObject& m_root = engine::GameObject::Create("Root");
};

// Records what it is told; throws instead when asked to.
class RecordingFirebaseSubscriber final : public Brisko::ServiceProviders::TavrikAdaptersFirebase::IFirebaseSubscriber
{
public:
    void FirebaseSubscriber_Init() override {}
    void OnFirebaseReady(engine::kits::firebase::DependencyStatus i_eStatus) override
    {
        // Recorded before the throw, so a throwing subscriber still shows that it was told.
        m_told.push_back(i_eStatus);
        if (m_bThrow)
        {
            throw std::runtime_error("subscriber broke");
        }
    }

    std::vector<engine::kits::firebase::DependencyStatus> m_told;
    bool m_bThrow = false;
};
} // namespace test
