#pragma once

#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"
#include "analytics/service/SessionManager.h"
#include "engine/backend/HeadlessRunner.h"
#include "tests/analytics/support/RecordingAnalyticsService.h"
#include "tests/support/TempDataFolder.h"

#include <memory>
#include <string>

namespace test
{
// The shipped catalogue texts from the resources folder.
std::string ShippedEventCatalogue();
std::string ShippedParameterCatalogue();

// A root object as the app builds it: the analytics manager (recording adapter, file saver) first, then
// the session manager and the two catalogues. The data folder outlives engine restarts, so a second
// launch reads what the first one wrote.
class AnalyticsWorld
{
public:
    struct Options
    {
        bool m_bUseFiles = true;
        bool m_bIncludeMeasureSets = false;
        bool m_bLoadCatalogues = true;
    };

    explicit AnalyticsWorld(Options i_options);
    AnalyticsWorld() : AnalyticsWorld(Options{}) {}
    ~AnalyticsWorld();

    // A fresh engine with the root object; the manager initialises at the first frame's Start.
    void Launch(engine::DateTime i_startUtc = engine::FakeDeviceClock::DefaultStart());
    // Ends the current engine (quit notices first).
    void QuitAndClose();

    engine::backend::HeadlessRunner& Runner() { return *m_runner; }
    Quellmoor::Services::Analytics::QuellmoorAnalyticsManager& Manager() { return *m_pManager; }
    Quellmoor::Features::SessionManagement::SessionManager& Sessions() { return *m_pSessions; }
    Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventData& Events() { return *m_pEvents; }
    Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsParameterData& Parameters() { return *m_pParameters; }
    RecordingAnalyticsService& Adapter() { return *m_adapter; }
    const TempDataFolder& Folder() const { return m_folder; }

private:
    Options m_options;
    TempDataFolder m_folder;
    std::shared_ptr<RecordingAnalyticsService> m_adapter;
    std::unique_ptr<engine::backend::HeadlessRunner> m_runner;
    Quellmoor::Services::Analytics::QuellmoorAnalyticsManager* m_pManager = nullptr;
    Quellmoor::Features::SessionManagement::SessionManager* m_pSessions = nullptr;
    Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventData* m_pEvents = nullptr;
    Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsParameterData* m_pParameters = nullptr;
};
} // namespace test
