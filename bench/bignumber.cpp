// Add, multiply and FormatToUI throughput of BigNumber, and of the same operations in
// break_infinity.js under Node on the same amounts; prints both figures and the ratios. Each
// operation's peer run follows ours directly, so that both meet the machine in the same state, and
// the whole sequence runs twice.
// Two amount sets: "play" (up to 30 digits, the range the gold tables and wallets reach) and "full"
// (up to 170 digits). The Node side is skipped, with a message, when node or the package is missing;
// bench/bignumber/setup installs the package (the benchmark runs it when needed).
#include "game/economy/BigNumber.h"

#include "support/PeerRun.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using bench::Quoted;
using bench::Shell;

constexpr std::size_t kAmountCount = 1024;
constexpr double kPeerMinSeconds = 0.5;
constexpr int kOurRuns = 3;
// Each operation is timed in this many rounds, ours and then the peer's in a fresh node process, and
// each side keeps its best run: a round can meet a busy machine on either side.
constexpr int kRounds = 2;

struct AmountSet
{
    std::string m_sName;
    // The least ratio of our operations per second to break_infinity.js's, for each operation.
    double m_fGoalRatio = 1.0;
    std::vector<std::string> m_a;
    std::vector<std::string> m_b;
    std::vector<float> m_factors;
};

constexpr std::array<const char*, 3> kOperations{"add", "multiply", "format"};

std::string RandomDigits(std::mt19937_64& io_random, int i_maxDigits)
{
    const int length = std::uniform_int_distribution<int>(1, i_maxDigits)(io_random);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits(static_cast<std::size_t>(length), '0');
    digits[0] = static_cast<char>('1' + std::uniform_int_distribution<int>(0, 8)(io_random));
    for (std::size_t i = 1; i < digits.size(); ++i)
    {
        digits[i] = static_cast<char>('0' + digit(io_random));
    }
    return digits;
}

AmountSet MakeSet(std::string i_name, double i_goalRatio, int i_maxDigits, std::uint64_t i_seed)
{
    std::mt19937_64 random(i_seed);
    // Growth factors of prices and production: doublers, small markups and fractional bonuses.
    std::uniform_real_distribution<float> factor(0.5f, 4.0f);
    AmountSet set{std::move(i_name), i_goalRatio, {}, {}, {}};
    for (std::size_t i = 0; i < kAmountCount; ++i)
    {
        set.m_a.push_back(RandomDigits(random, i_maxDigits));
        set.m_b.push_back(RandomDigits(random, i_maxDigits));
        set.m_factors.push_back(factor(random));
    }
    return set;
}

const std::vector<AmountSet>& Sets()
{
    static const std::vector<AmountSet> sets{MakeSet("play", 3.0, 30, 17), MakeSet("full", 1.0, 170, 29)};
    return sets;
}

std::vector<BigNumber> Parse(const std::vector<std::string>& i_digits)
{
    std::vector<BigNumber> amounts(i_digits.size());
    for (std::size_t i = 0; i < i_digits.size(); ++i)
    {
        amounts[i].CreateFromString(i_digits[i]);
    }
    return amounts;
}

void BM_Add(benchmark::State& io_state, const AmountSet* i_set)
{
    const std::vector<BigNumber> a = Parse(i_set->m_a);
    const std::vector<BigNumber> b = Parse(i_set->m_b);
    const std::size_t count = a.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            BigNumber sum = a[i];
            sum.Add(b[i]);
            benchmark::DoNotOptimize(sum);
        }
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * count));
}

void BM_Multiply(benchmark::State& io_state, const AmountSet* i_set)
{
    const std::vector<BigNumber> a = Parse(i_set->m_a);
    const std::size_t count = a.size();
    for (auto _ : io_state)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            BigNumber product = a[i];
            product.Multiply(i_set->m_factors[i]);
            benchmark::DoNotOptimize(product);
        }
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * count));
}

void BM_Format(benchmark::State& io_state, const AmountSet* i_set)
{
    const std::vector<BigNumber> a = Parse(i_set->m_a);
    for (auto _ : io_state)
    {
        for (const BigNumber& amount : a)
        {
            std::string text = amount.FormatToUI();
            benchmark::DoNotOptimize(text);
        }
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * a.size()));
}

// Keeps our best items per second over the repetitions by benchmark name ("add/play").
class RateReporter : public bench::OnceContextReporter
{
public:
    void ReportRuns(const std::vector<Run>& i_runs) override
    {
        for (const Run& run : i_runs)
        {
            const auto rate = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && rate != run.counters.end())
            {
                double& best = m_rates[run.run_name.function_name];
                best = std::max(best, rate->second.value);
            }
        }
        OnceContextReporter::ReportRuns(i_runs);
    }
    std::map<std::string, double> m_rates;
};

// Times break_infinity.js on the amounts, one node process an operation; disabled, with the reason
// printed, when the comparison cannot run.
class PeerTimer
{
public:
    PeerTimer()
    {
        int status = 0;
        Shell("command -v node >/dev/null 2>&1", status);
        if (status != 0)
        {
            std::printf("node not found: break_infinity.js comparison skipped\n");
            return;
        }
        if (!fs::exists(m_folder / "node_modules" / "break_infinity.js" / "package.json"))
        {
            std::printf("break_infinity.js is not installed: running %s (npm install into %s)\n",
                        (m_folder / "setup").c_str(), (m_folder / "node_modules").c_str());
            std::fflush(stdout);
            const std::string log = Shell(Quoted(m_folder / "setup") + " 2>&1", status);
            if (status != 0)
            {
                std::printf("%sinstall failed: break_infinity.js comparison skipped\n", log.c_str());
                return;
            }
        }
        nlohmann::json input{{"minSeconds", kPeerMinSeconds}, {"sets", nlohmann::json::array()}};
        for (const AmountSet& set : Sets())
        {
            nlohmann::json texts = nlohmann::json::array();
            for (const BigNumber& amount : Parse(set.m_a))
            {
                texts.push_back(amount.FormatToUI());
            }
            std::vector<double> factors(set.m_factors.begin(), set.m_factors.end());
            input["sets"].push_back(
                {{"name", set.m_sName}, {"a", set.m_a}, {"b", set.m_b}, {"factors", factors}, {"texts", texts}});
        }
        m_file = fs::temp_directory_path() / ("skillet-bignumber-bench-" + std::to_string(getpid()) + ".json");
        std::ofstream(m_file) << input.dump();
    }
    ~PeerTimer()
    {
        if (!m_file.empty())
        {
            std::error_code ignored;
            fs::remove(m_file, ignored);
        }
    }
    PeerTimer(const PeerTimer&) = delete;
    PeerTimer& operator=(const PeerTimer&) = delete;

    bool Ready() const { return !m_file.empty(); }

    // {"rate", "version", "textsAgreeing", "count"}, or nothing (and the timer disabled) when node fails.
    std::optional<nlohmann::json> Time(const std::string& i_set, const std::string& i_operation)
    {
        std::printf("running break_infinity.js %s/%s under node on the same amounts...\n", i_operation.c_str(),
                    i_set.c_str());
        std::fflush(stdout);
        int status = 0;
        const std::string output = Shell("node " + Quoted(m_folder / "break_infinity_bench.js") + " " + Quoted(m_file) +
                                             " " + i_set + " " + i_operation,
                                         status);
        nlohmann::json result = nlohmann::json::parse(output, nullptr, false);
        if (status != 0 || result.is_discarded() || !result.contains("rate"))
        {
            std::printf("node run failed (status %d):\n%s\nbreak_infinity.js comparison skipped\n", status,
                        output.c_str());
            std::error_code ignored;
            fs::remove(m_file, ignored);
            m_file.clear();
            return std::nullopt;
        }
        return result;
    }

private:
    fs::path m_folder = fs::path(__FILE__).parent_path() / "bignumber";
    fs::path m_file;
};

// The peer's results by benchmark name ("add/play").
using PeerResults = std::map<std::string, nlohmann::json>;

void PrintComparison(const std::map<std::string, double>& i_ours, const PeerResults& i_peer)
{
    int status = 0;
    std::string node = Shell("node --version", status);
    while (!node.empty() && (node.back() == '\n' || node.back() == '\r'))
    {
        node.pop_back();
    }
    const std::string version = i_peer.begin()->second.value("version", std::string("?"));
    std::printf("\nBigNumber vs break_infinity.js %s (node %s), operations per second (each: best of %d runs "
                "in %d rounds, theirs right after ours)\n",
                version.c_str(), node.c_str(), kOurRuns * kRounds, kRounds);
    std::printf("%-16s %13s %13s %8s %6s\n", "operation/set", "ours", "theirs", "ratio", "goal");
    bool allMet = true;
    for (const AmountSet& set : Sets())
    {
        for (const char* operation : kOperations)
        {
            const std::string name = std::string(operation) + "/" + set.m_sName;
            const auto ours = i_ours.find(name);
            const auto theirs = i_peer.find(name);
            if (ours == i_ours.end() || theirs == i_peer.end() || theirs->second.value("rate", 0.0) <= 0)
            {
                continue;
            }
            const double peer = theirs->second.value("rate", 0.0);
            const double ratio = ours->second / peer;
            const bool met = ratio >= set.m_fGoalRatio;
            allMet = allMet && met;
            std::printf("%-16s %10.2fM/s %10.2fM/s %7.2fx %5.0fx %s\n", name.c_str(), ours->second / 1e6, peer / 1e6,
                        ratio, set.m_fGoalRatio, met ? "met" : "MISSED");
        }
        const auto format = i_peer.find("format/" + set.m_sName);
        if (format != i_peer.end())
        {
            std::printf("display texts equal to ours on set %s: %d of %d\n", set.m_sName.c_str(),
                        format->second.value("textsAgreeing", 0), format->second.value("count", 0));
        }
    }
    std::printf("goals %s (for the operations run)\n", allMet ? "met" : "missed");
}

// Whether --benchmark_filter (a regular expression, "-" in front to exclude) selects the benchmark.
bool Selected(const std::string& i_name)
{
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all")
    {
        return true;
    }
    const bool exclude = filter.front() == '-';
    if (exclude)
    {
        filter.erase(0, 1);
    }
    return std::regex_search(i_name, std::regex(filter)) != exclude;
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception ends the run with its message
int main(int argc, char** argv)
{
    for (const AmountSet& set : Sets())
    {
        // Best of three runs, as the peer's figures are.
        benchmark::RegisterBenchmark(("add/" + set.m_sName).c_str(), BM_Add, &set)->Repetitions(kOurRuns);
        benchmark::RegisterBenchmark(("multiply/" + set.m_sName).c_str(), BM_Multiply, &set)->Repetitions(kOurRuns);
        benchmark::RegisterBenchmark(("format/" + set.m_sName).c_str(), BM_Format, &set)->Repetitions(kOurRuns);
    }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    PeerTimer peer;
    PeerResults peerResults;
    for (int round = 0; round < kRounds; ++round)
    {
        for (const AmountSet& set : Sets())
        {
            for (const char* operation : kOperations)
            {
                const std::string name = std::string(operation) + "/" + set.m_sName;
                if (!Selected(name))
                {
                    continue;
                }
                benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "/");
                if (!peer.Ready())
                {
                    continue;
                }
                std::optional<nlohmann::json> result = peer.Time(set.m_sName, operation);
                if (!result)
                {
                    continue;
                }
                const auto best = peerResults.find(name);
                if (best == peerResults.end() || result->value("rate", 0.0) > best->second.value("rate", 0.0))
                {
                    peerResults[name] = std::move(*result);
                }
            }
        }
    }
    if (!peerResults.empty())
    {
        PrintComparison(reporter.m_rates, peerResults);
    }
    benchmark::Shutdown();
    return 0;
}
