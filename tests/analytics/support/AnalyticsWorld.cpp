/*
 * Builds, restarts and tears down a headless engine holding the analytics manager, the session
 * manager and both catalogues. Launch replaces the engine and the recording adapter but leaves the
 * data folder in place, which lets a test check what survives a restart. The component pointers
 * are valid only between Launch and QuitAndClose.
 */
#include "tests/analytics/support/AnalyticsWorld.h"

#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"

namespace test
{
using namespace Quellmoor::Services::Analytics;
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;

// Yields an empty string when the resource can't be loaded, so a missing catalogue shows up later
// as empty XML.
std::string ShippedEventCatalogue()
{
    const auto asset = engine::Resources::Load(AnalyticsEventData::kDefaultResourceName);
    return asset ? asset->Text() : std::string();
}

std::string ShippedParameterCatalogue()
{
    const auto asset = engine::Resources::Load(AnalyticsParameterData::kDefaultResourceName);
    return asset ? asset->Text() : std::string();
}

AnalyticsWorld::AnalyticsWorld(Options i_options) : m_options(i_options) {}

AnalyticsWorld::~AnalyticsWorld()
{
    m_runner.reset();
}

void AnalyticsWorld::Launch(engine::DateTime i_startUtc)
{
    // The old engine must be gone before the next is built; assigning over it would construct the
    // new runner while the old one still lived.
    m_runner.reset();
    engine::backend::HeadlessSettings settings;
    settings.m_startUtc = i_startUtc;
    m_runner = std::make_unique<engine::backend::HeadlessRunner>(settings);
    m_adapter = std::make_shared<RecordingAnalyticsService>();

    engine::GameObject& root = engine::GameObject::Create("GlobalManager");
    // The provider and flags are set before the first Step, since the manager initialises in that
    // frame.
    m_pManager = &root.AddComponent<QuellmoorAnalyticsManager>();
    m_pManager->m_analyticsServiceProviders.push_back(std::make_shared<RecordingAnalyticsHook>(m_adapter));
    m_pManager->m_bUseDefaultSaverAndLoader = m_options.m_bUseFiles;
    m_pManager->m_bIncludeDefaultMeasureSetsInEvents = m_options.m_bIncludeMeasureSets;
    m_pSessions = &root.AddComponent<Quellmoor::Features::SessionManagement::SessionManager>();
    m_pParameters = &root.AddComponent<AnalyticsParameterData>();
    m_pEvents = &root.AddComponent<AnalyticsEventData>();
    m_pParameters->SetParametersStructureXML(ShippedParameterCatalogue());
    m_pEvents->SetEventStructureXML(ShippedEventCatalogue());

    m_runner->Step();
    // With this option off, the XML texts are already set but both Load calls are left to the
    // test.
    if (m_options.m_bLoadCatalogues)
    {
        m_pParameters->Load(std::make_shared<QuellmoorOnTheFlyAnalyticsParameterValueGetter>());
        m_pEvents->Load();
    }
}

void AnalyticsWorld::QuitAndClose()
{
    if (m_runner)
    {
        m_runner->Quit();
        m_runner.reset();
    }
    // m_adapter is kept, so calls recorded during the quit can still be read afterwards.
    m_pManager = nullptr;
    m_pSessions = nullptr;
    m_pEvents = nullptr;
    m_pParameters = nullptr;
}
} // namespace test
