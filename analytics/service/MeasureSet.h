#pragma once

#include "analytics/service/AnalyticsDictionary.h"
#include "engine/nrbf/Nrbf.h"

#include <string>

namespace Brisko::Services::Analytics::AnalyticsMeasureSets
{
// A named group of standard keys an event can carry next to its own parameters. Stored with the
// binary object format: derived classes list these two fields after their own, then once more under
// the base class's prefix, as the runtime writes inherited protected fields.
class MeasureSet
{
public:
    explicit MeasureSet(std::string i_measureSetName) : m_measureSetName(std::move(i_measureSetName)) {}
    virtual ~MeasureSet() = default;

    // Refreshes the set's values before they are pushed; the base does nothing.
    virtual void LoadData() {}
    virtual void PushDataToDict(AnalyticsDictionary& io_dict) const = 0;

    [[nodiscard]] const std::string& GetMeasureSetName() const { return m_measureSetName; }
    void MarkAsLoadedDataFromFile() { m_hasLoadedLocalFileData = true; }
    [[nodiscard]] bool HasLoadedLocalFileData() const { return m_hasLoadedLocalFileData; }

protected:
    MeasureSet(const MeasureSet&) = default;
    MeasureSet& operator=(const MeasureSet&) = default;

    template <class A>
    void NrbfBaseMembers(A& io_a)
    {
        io_a.Member("m_measureSetName", m_measureSetName);
        io_a.Member("m_hasLoadedLocalFileData", m_hasLoadedLocalFileData);
        io_a.Member("MeasureSet+m_measureSetName", m_measureSetName);
        io_a.Member("MeasureSet+m_hasLoadedLocalFileData", m_hasLoadedLocalFileData);
    }

    std::string m_measureSetName;
    bool m_hasLoadedLocalFileData = false;
};
} // namespace Brisko::Services::Analytics::AnalyticsMeasureSets

namespace Brisko::Services::Analytics::AnalyticsStorage
{
// When events were built: the latest trigger time and the trigger counts. The one object lives inside
// the analytics data record and is saved with it.
class AnalyticEventMetadata final : public AnalyticsMeasureSets::MeasureSet
{
public:
    static constexpr const char* kMeasureSetName = "AnalyticEventMetaData_MeasureSet";
    static constexpr const char* MeasureId_MEASURE_DATE = "d";
    static constexpr const char* MeasureId_EVENT_COUNT_THIS_SESSION = "e";
    static constexpr const char* MeasureId_EVENT_COUNT_FOR_ENTIRE_LIFETIME = "e_cnt";

    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Analytics.AnalyticsStorage.AnalyticEventMetadata",
                                                     engine::nrbf::kGameLibrary};

    AnalyticEventMetadata() : MeasureSet(kMeasureSetName) {}

    // Both counts: a negative stored count becomes 0, then +1; the time becomes the device's unix time.
    void RecordTriggered();
    void IncrementNumTriggeredThisSession();
    void IncrementNumTriggeredLifetime();
    void SetTimestampForLastTriggered(double i_unixTimestamp) { m_lastTriggered_unixTimestamp = i_unixTimestamp; }

    void PushDataToDict(AnalyticsDictionary& io_dict) const override;

    [[nodiscard]] double GetLastTriggeredUnixTimestamp() const { return m_lastTriggered_unixTimestamp; }
    [[nodiscard]] int GetNumTriggeredThisSession() const { return m_numTriggeredThisSession; }
    [[nodiscard]] int GetNumTriggeredLifetime() const { return m_numTriggeredLifetime; }
    void SetCounts(int i_thisSession, int i_lifetime)
    {
        m_numTriggeredThisSession = i_thisSession;
        m_numTriggeredLifetime = i_lifetime;
    }

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_lastTriggered_unixTimestamp", m_lastTriggered_unixTimestamp);
        io_a.Member("m_numTriggeredThisSession", m_numTriggeredThisSession);
        io_a.Member("m_numTriggeredLifetime", m_numTriggeredLifetime);
        NrbfBaseMembers(io_a);
    }

private:
    double m_lastTriggered_unixTimestamp = -1.0;
    std::int32_t m_numTriggeredThisSession = 0;
    std::int32_t m_numTriggeredLifetime = 0;
};
} // namespace Brisko::Services::Analytics::AnalyticsStorage
