/*
 * Measures how fast a game progresses and formats the result as text. Update adds up played time
 * and takes a sample at intervals; each sample notes newly reached levels, prestiges, stuck spells
 * and time spent waiting for gold. Event handlers count adverts and mystery dishes and trace
 * purchases between samples. Everything goes into the shared report, and without one nothing is
 * recorded. Times are played seconds summed from frame deltas, not wall-clock times.
 */
#include "game/sim/PaceRecorder.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/CoinDoublerController.h"
#include "game/sim/BoardLook.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace
{
// A store item the player could buy now: its buy button shown and the wallet at least its price.
bool CanBuyAnything(const PlayerProfile& i_profile)
{
    const StoreManager* store = StoreManager::Instance();
    if (store == nullptr)
    {
        return false;
    }
    for (int level = 1; level <= PlayerProfile::m_maxEltLevel; ++level)
    {
        const StoreAssetScript* item = store->GetTitledStoreAsset(level);
        // Both the item's group and its buy button must be active, so an affordable but hidden
        // item does not count as something to buy.
        if (item != nullptr && item->ShownGroup && item->ShownGroup->activeSelf() && item->BuyButton &&
            item->BuyButton->gameObject().activeSelf() && i_profile.Wallet() >= item->Price)
        {
            return true;
        }
    }
    return false;
}

// Marks the levels up to this one reached now; the levels newly marked.
std::vector<std::size_t> Reach(std::vector<double>& io_reached, int i_level, double i_dNow)
{
    std::vector<std::size_t> marked;
    // A negative level is raised to 0 before the cast, which would otherwise make it enormous.
    // Levels passed over between samples are marked too: if 4 was the last one marked and 6 is
    // seen now, 5 and 6 get the same time.
    for (std::size_t level = 0; level <= static_cast<std::size_t>(std::max(i_level, 0)) && level < io_reached.size();
         ++level)
    {
        // Marked levels keep their first time, so falling back and climbing again changes nothing.
        if (io_reached[level] < 0.0)
        {
            io_reached[level] = i_dNow;
            marked.push_back(level);
        }
    }
    return marked;
}

std::string Clock(double i_dSeconds)
{
    // Fractions of a second are cut off: 3725.9 becomes 1:02:05. The fill character stays set on
    // the stream, but the width must be given again for each number.
    const auto total = static_cast<long long>(i_dSeconds);
    std::ostringstream out;
    out << total / 3600 << ':' << std::setw(2) << std::setfill('0') << total / 60 % 60 << ':' << std::setw(2)
        << total % 60;
    return out.str();
}

void FormatLevels(std::ostringstream& io_out, const char* i_title, const std::vector<double>& i_reached, int i_first,
                  const PaceReport* i_pDishes = nullptr)
{
    io_out << i_title << " (level, first reached h:mm:ss, step from the level before"
           << (i_pDishes != nullptr ? ", tile level then, experience gathered)\n" : ")\n");
    double previous = PaceReport::kNotReached;
    for (std::size_t level = static_cast<std::size_t>(i_first); level < i_reached.size(); ++level)
    {
        const double at = i_reached[level];
        if (at < 0.0)
        {
            io_out << std::setw(4) << level << "  not reached\n";
            continue;
        }
        io_out << std::setw(4) << level << "  " << std::setw(10) << Clock(at);
        // The step is taken from the last level that was reached, as unreached rows leave the
        // previous time alone. The first reached row has nothing to compare with and shows a step
        // of zero.
        io_out << "  +" << std::setw(8) << Clock(previous >= 0.0 ? at - previous : 0.0);
        if (i_pDishes != nullptr && level < i_pDishes->m_dishTile.size())
        {
            io_out << std::setw(6) << i_pDishes->m_dishTile[level] << std::setw(10)
                   << i_pDishes->m_dishExperience[level];
        }
        io_out << '\n';
        previous = at;
    }
}
} // namespace

std::string FormatPaceReport(const PaceReport& i_report)
{
    std::ostringstream out;
    // Dish levels from the spawned dish's (4), tile levels from the first.
    FormatLevels(out, "dish levels", i_report.m_dishReached, 4, &i_report);
    FormatLevels(out, "tile levels", i_report.m_tileReached, 1);
    out << "prestiges ended at";
    for (const double at : i_report.m_prestiges)
    {
        out << ' ' << Clock(at);
    }
    // The share is worked out only when time was played, avoiding a division by zero; 90 s of
    // waiting in 3600 s prints as 2.5%.
    out << "\nplayed                " << Clock(i_report.m_dPlayed) << '\n'
        << "waiting for gold      " << Clock(i_report.m_dWaitingForGold) << std::fixed << std::setprecision(1) << " ("
        << (i_report.m_dPlayed > 0.0 ? 100.0 * i_report.m_dWaitingForGold / i_report.m_dPlayed : 0.0) << "%)\n"
        << "longest stuck board   " << Clock(i_report.m_dLongestStuck) << '\n'
        << "doubler adverts       " << i_report.m_iDoublerAdverts << '\n'
        << "mystery dishes opened " << i_report.m_iMysteryDishesOpened << '\n';
    if (!i_report.m_trace.empty())
    {
        out << "trace (h:mm:ss, what, wallet, gold a second, dish, tile, prestiges, doubler seconds)\n";
        for (const std::string& line : i_report.m_trace)
        {
            out << line << '\n';
        }
    }
    return out.str();
}

void PaceRecorder::Awake()
{
    m_fastCoin = CoinDoublerController::OnFastCoin.Subscribe(
        [this]
        {
            if (m_report)
            {
                ++m_report->m_iDoublerAdverts;
            }
        });
    m_mystery = ElementScript::OnElementMystery.Subscribe(
        [this](ElementScript*)
        {
            if (m_report)
            {
                ++m_report->m_iMysteryDishesOpened;
            }
        });
    // The event carries only the level, so the price is looked up in the store while the press is
    // being handled.
    m_purchase = StoreAssetScript::OnBuyPressed.Subscribe(
        [this](int i_level)
        {
            const StoreManager* store = StoreManager::Instance();
            const StoreAssetScript* item = store != nullptr ? store->GetStoreAsset(i_level) : nullptr;
            if (Tracing() && item != nullptr)
            {
                Trace("buy " + std::to_string(i_level) + " at " + item->Price.FormatToUI());
            }
        });
}

void PaceRecorder::OnApplicationPause(bool i_bPaused)
{
    if (Tracing())
    {
        Trace(i_bPaused ? "away" : "back");
    }
}

bool PaceRecorder::Tracing() const
{
    // The window includes its start and excludes its end, so two windows that meet would not both
    // take the same moment.
    return m_report && m_report->m_dPlayed >= m_report->m_dTraceFrom && m_report->m_dPlayed < m_report->m_dTraceTo;
}

// Needs a report to be set; callers make sure of it through Tracing.
void PaceRecorder::Trace(const std::string& i_what)
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const ElementManager* elements = ElementManager::Instance();
    if (profile == nullptr || elements == nullptr)
    {
        return;
    }
    std::ostringstream line;
    // The label is left-aligned and the figures right-aligned in fixed widths, so the lines form
    // columns under the report's trace heading.
    line << Clock(m_report->m_dPlayed) << "  " << std::left << std::setw(16) << i_what << std::right << std::setw(9)
         << profile->Wallet().FormatToUI() << std::setw(9) << elements->GetGoldPerSecond(false).FormatToUI()
         << std::setw(4) << profile->ElementLevel() << std::setw(4) << profile->TileLevel() << std::setw(4)
         << profile->PrestigeCount() << std::setw(7) << static_cast<long>(profile->CoinDoublerTime());
    m_report->m_trace.push_back(line.str());
    // Lines of any kind restart the interval, so the periodic unlabelled line appears only after a
    // quiet stretch.
    m_dLastTrace = m_report->m_dPlayed;
}

void PaceRecorder::Update()
{
    if (!m_report)
    {
        return;
    }
    const double delta = engine::Time::deltaTime();
    m_report->m_dPlayed += delta;
    m_dSinceSample += delta;
    // The small tolerance absorbs rounding in the summed deltas: ten steps of 0.1 add up to
    // slightly less than 1, which would put off a sample due at 1 by a frame.
    if (m_dSinceSample + 1e-9 >= kSampleSeconds)
    {
        Sample();
        // Any excess is dropped, so one long frame leads to one sample and not to several in a
        // row.
        m_dSinceSample = 0.0;
    }
}

long long PaceRecorder::GatheredExperience() const
{
    // Dereferenced without a check because Sample, the caller, has already found the profile.
    const PlayerProfile& profile = *PlayerProfile::Instance();
    const DataManager* data = DataManager::Instance();
    long long gathered = profile.Experience();
    for (int level = 1; data != nullptr && level < profile.TileLevel(); ++level)
    {
        // Adds what each completed tile level needed to the experience held now: at tile level 3,
        // with needs of 10 and 20 and 5 in hand, the total is 35. A missing entry's -1 counts as
        // 0.
        gathered += std::max(0, data->GetLevelData(level));
    }
    return gathered;
}

void PaceRecorder::Sample()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const ElementManager* elements = ElementManager::Instance();
    if (profile == nullptr || elements == nullptr)
    {
        return;
    }
    PaceReport& report = *m_report;
    const double now = report.m_dPlayed;
    // The tables are sized on the first sample that finds a profile, because the top tile level
    // comes from it. The extra slot lets a level serve directly as its index.
    if (report.m_dishReached.empty())
    {
        report.m_dishReached.assign(PlayerProfile::m_maxEltLevel + 1, PaceReport::kNotReached);
        report.m_tileReached.assign(static_cast<std::size_t>(profile->MaxTileLevel()) + 1, PaceReport::kNotReached);
        report.m_dishTile.assign(report.m_dishReached.size(), 0);
        report.m_dishExperience.assign(report.m_dishReached.size(), 0);
    }
    if (Tracing())
    {
        if (profile->ElementLevel() != m_iTracedDish || profile->TileLevel() != m_iTracedTile)
        {
            // When dish and tile levels change within the same sample, one line is written and the
            // dish gives it its label.
            Trace(profile->ElementLevel() != m_iTracedDish ? "dish" : "tile");
        }
        else if (now - m_dLastTrace >= PaceReport::kTraceEvery)
        {
            Trace("");
        }
    }
    // Updated outside the trace window as well, so changes made before it opens are not reported
    // as new once it does.
    m_iTracedDish = profile->ElementLevel();
    m_iTracedTile = profile->TileLevel();
    // Only newly marked levels come back, so the tile level and experience stored with a dish
    // level stay those of its first sighting.
    for (const std::size_t level : Reach(report.m_dishReached, profile->ElementLevel(), now))
    {
        report.m_dishTile[level] = profile->TileLevel();
        report.m_dishExperience[level] = GatheredExperience();
    }
    Reach(report.m_tileReached, profile->TileLevel(), now);
    // Noticed by comparing counts, so the time noted is that of the sample that sees the change.
    if (profile->PrestigeCount() != m_uPrestiges)
    {
        m_uPrestiges = profile->PrestigeCount();
        report.m_prestiges.push_back(now);
        if (Tracing())
        {
            Trace("prestige");
        }
    }

    if (BoardLook::IsStuck(*elements))
    {
        if (m_dStuckSince < 0.0)
        {
            // A stuck spell is timed from its first stuck sample: samples at 100, 101 and 102 s
            // give 2 s, and a single one gives 0.
            m_dStuckSince = now;
        }
        report.m_dLongestStuck = std::max(report.m_dLongestStuck, now - m_dStuckSince);
    }
    else
    {
        m_dStuckSince = -1.0;
        // There is room on the board, but nothing to merge, uncover or buy, so the player can only
        // wait for the wallet to grow.
        if (elements->HasEmptySpace() && !BoardLook::HasMerge(*elements) && !BoardLook::HasPlainCovered(*elements) &&
            !CanBuyAnything(*profile))
        {
            // Each such sample stands for a whole sampling interval.
            report.m_dWaitingForGold += kSampleSeconds;
        }
    }
}
