// Cost of sending one five-parameter catalogue event (the shipped "EventId_Prestige") through the analytics
// manager to an adapter that pushes it into a dictionary, as the app does: parameters set through the
// parameter store, SendEvent, and the frame step that hands the batch over. Reports the resident-memory
// growth over the run (goal: none over 1,000,000 events).
#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"
#include "analytics/service/AnalyticEvent.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
using namespace Brisko::Services;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;

// Pushes every event as an adapter would and keeps nothing.
class PushingAdapter final : public ServicesFoundation::ServiceObject, public Analytics::IAnalyticsService
{
public:
    ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const override { return m_id; }
    void Analytics_Init(const ServicesFoundation::ServiceObjectRef&) override {}
    void Analytics_Update() override {}
    std::string Analytics_GetUserID() override { return {}; }
    // Fills a fresh dictionary for each event and drops it on return, so the cost of building it
    // is measured but nothing piles up. The two totals are kept for the report.
    bool Analytics_SendEvent(const std::string&, Analytics::AnalyticEvent* i_event) override
    {
        if (i_event != nullptr)
        {
            Analytics::AnalyticsDictionary params;
            i_event->PushDataToDict(params);
            // Runs after the push because it works on the dictionary that the push has filled.
            i_event->PushDataPostProcess(params);
            m_iParams += params.Size();
            ++m_iEvents;
        }
        return true;
    }
    bool Analytics_SendTransactionEvent(const Analytics::AnalyticsTransactionEvents::TransactionEvent&) override
    {
        return true;
    }
    void Analytics_SetUserProperty(const std::string&, const std::string&) override {}
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override {}

    std::size_t m_iEvents = 0;
    std::size_t m_iParams = 0;

private:
    ServicesFoundation::ServiceProviderID m_id{"Bench"};
};

// Offers the one adapter for whichever service is asked about. Ownership is shared with the
// benchmark, which reads the adapter's totals at the end.
class Hook final : public ServicesFoundation::IServiceProviderHook
{
public:
    explicit Hook(std::shared_ptr<PushingAdapter> i_adapter) : m_adapter(std::move(i_adapter)) {}
    ServicesFoundation::ServiceProviderID GetProviderID(const ServicesFoundation::BriskoServiceID&) override
    {
        return m_adapter->GetAnalyticsServiceTypeID();
    }
    bool DoesProviderOfferThisService(const ServicesFoundation::BriskoServiceID&) override { return true; }
    ServicesFoundation::ServiceObjectRef GetProviderAdapterInstance(const ServicesFoundation::BriskoServiceID&) override
    {
        return m_adapter;
    }
    ServicesFoundation::ServiceObjectRef GetProviderAdapterSettings(const ServicesFoundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<PushingAdapter> m_adapter;
};

// Takes the second number of statm, the resident pages, and converts it: with 4096-byte pages,
// 2,560 pages times 4 is 10,240 kB. Returns 0 when the file cannot be opened or read.
long ResidentKilobytes()
{
    // Current resident set from /proc (getrusage only gives the peak).
    FILE* file = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (file != nullptr)
    {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
        {
            resident = 0;
        }
        std::fclose(file);
    }
    // The page size is divided first, which is exact for page sizes that are a multiple of 1024
    // bytes.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The benchmark library may call this several times while it settles on an iteration count, so
// each call builds its own world and tears it down again.
void BM_SendCatalogueEventToAdapter(benchmark::State& io_state)
{
    // The process number keeps benchmarks running at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skillet-bench-analytics-" + std::to_string(getpid()));
    // Set before anything else is created, so that preferences and saves go to the temporary
    // folder and not to the user's own data.
    engine::DataFolder::SetPath(folder.string());
    engine::Prefs::Reload();
    {
        // The runner lives in an inner block so that it is gone before the folder is removed
        // below.
        engine::backend::HeadlessRunner runner;
        auto adapter = std::make_shared<PushingAdapter>();
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        auto& manager = root.AddComponent<Quellmoor::Services::Analytics::QuellmoorAnalyticsManager>();
        // The provider and the saver setting are in place before the first frame step.
        manager.m_analyticsServiceProviders.push_back(std::make_shared<Hook>(adapter));
        manager.m_bUseDefaultSaverAndLoader = true;
        auto& parameters = root.AddComponent<AnalyticsParameterData>();
        auto& events = root.AddComponent<AnalyticsEventData>();
        parameters.SetParametersStructureXML(
            engine::Resources::Load(AnalyticsParameterData::kDefaultResourceName)->Text());
        events.SetEventStructureXML(engine::Resources::Load(AnalyticsEventData::kDefaultResourceName)->Text());
        runner.Step();
        // Parameters are loaded before the events, and both outside the timed loop, so reading the
        // catalogue is not part of the result.
        parameters.Load(std::make_shared<QuellmoorOnTheFlyAnalyticsParameterValueGetter>());
        events.Load();

        // Made once out here, so that building the string is not timed with each send.
        const std::string prestigeID = AnalyticsConstants::kEventId_Prestige;
        // Taken after loading, so that the catalogue's own memory does not count as growth.
        const long residentBefore = ResidentKilobytes();
        int sinceStep = 0;
        std::int32_t count = 0;
        for (auto _ : io_state)
        {
            // The count differs on each pass, and the level below runs through 0 to 34: a count of
            // 34 gives 34, 35 gives 0 and 36 gives 1. Each send thus carries changed values.
            parameters.SetIntegerParameter(AnalyticsConstants::kMeasureId_PRESTIGE_COUNT, ++count);
            parameters.SetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, count % 35);
            parameters.SetStringParameter(AnalyticsConstants::kMeasureId_EARN_RATE, "12.5K");
            // Keeps the compiler from discarding the result of the call.
            benchmark::DoNotOptimize(events.SendEvent(prestigeID));
            // Fewer than ten waiting go out at the next frame; no time passes, so no periodic save.
            if (++sinceStep == 9)
            {
                // This step is inside the timed loop, so each event bears about a ninth of its
                // cost, as the hand-over to the adapter is part of sending.
                runner.Step(0.0f);
                sinceStep = 0;
            }
        }
        // Hands over what is left since the last step, up to eight events. Over 1,000,000 sends,
        // 111,111 groups of nine leave one. Without this step the totals below would miss it.
        runner.Step(0.0f);
        io_state.counters["events_sent"] = static_cast<double>(adapter->m_iEvents);
        // Guards the division when no event reached the adapter.
        io_state.counters["params_per_event"] =
            adapter->m_iEvents != 0 ? static_cast<double>(adapter->m_iParams) / static_cast<double>(adapter->m_iEvents)
                                    : 0.0;
        // Can be negative when the process has given pages back during the run.
        io_state.counters["rss_growth_kB"] = static_cast<double>(ResidentKilobytes() - residentBefore);
        io_state.SetLabel("goal: under 1 us an event, no rss growth over 1M events");
    }
    // The folder name is the same for every call in this process, so files left here would be
    // found by the next one.
    std::filesystem::remove_all(folder);
    engine::DataFolder::SetPath({});
    // Drops the preferences held from the removed folder before another benchmark starts.
    engine::Prefs::Reload();
}
// The first registration lets the library choose the iteration count for a stable time per event;
// the second fixes it at one million, so that the memory growth is measured over the number the
// goal names.
BENCHMARK(BM_SendCatalogueEventToAdapter);
BENCHMARK(BM_SendCatalogueEventToAdapter)->Iterations(1'000'000)->Name("BM_SendCatalogueEventToAdapter/1M");
} // namespace

BENCHMARK_MAIN();
