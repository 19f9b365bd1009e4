// Add, multiply and FormatToUI throughput of BigNumber, and of the same operations in
// break_infinity.js under Node on the same amounts, in one run; prints both figures and the ratios.
// Two amount sets: "play" (up to 30 digits, the range the gold tables and wallets reach) and "full"
// (up to 170 digits). The Node side is skipped, with a message, when node or the package is missing;
// bench/bignumber/setup installs the package (the benchmark runs it when needed).
#include "game/economy/BigNumber.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr std::size_t kAmountCount = 1024;
constexpr double kPeerMinSeconds = 0.5;
constexpr int kOurRuns = 3;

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
class RateReporter : public benchmark::ConsoleReporter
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
        ConsoleReporter::ReportRuns(i_runs);
    }
    std::map<std::string, double> m_rates;
};

std::string Shell(const std::string& i_command, int& o_status)
{
    std::string output;
    FILE* pipe = popen(i_command.c_str(), "r");
    if (pipe == nullptr)
    {
        o_status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    {
        output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    o_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string Quoted(const fs::path& i_path)
{
    std::string quoted = "'";
    for (const char c : i_path.string())
    {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The peer's figures, or null with the reason printed when the comparison cannot run.
nlohmann::json PeerRates()
{
    const fs::path folder = fs::path(__FILE__).parent_path() / "bignumber";
    int status = 0;
    Shell("command -v node >/dev/null 2>&1", status);
    if (status != 0)
    {
        std::printf("node not found: break_infinity.js comparison skipped\n");
        return nullptr;
    }
    if (!fs::exists(folder / "node_modules" / "break_infinity.js" / "package.json"))
    {
        std::printf("break_infinity.js is not installed: running %s (npm install into %s)\n",
                    (folder / "setup").c_str(), (folder / "node_modules").c_str());
        std::fflush(stdout);
        const std::string log = Shell(Quoted(folder / "setup") + " 2>&1", status);
        if (status != 0)
        {
            std::printf("%sinstall failed: break_infinity.js comparison skipped\n", log.c_str());
            return nullptr;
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
    const fs::path file = fs::temp_directory_path() / ("skillet-bignumber-bench-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << input.dump();

    std::printf("running break_infinity.js under node on the same amounts...\n");
    std::fflush(stdout);
    const std::string output = Shell("node " + Quoted(folder / "break_infinity_bench.js") + " " + Quoted(file), status);
    std::error_code ignored;
    fs::remove(file, ignored);
    nlohmann::json rates = nlohmann::json::parse(output, nullptr, false);
    if (status != 0 || rates.is_discarded() || !rates.contains("sets"))
    {
        std::printf("node run failed (status %d):\n%s\nbreak_infinity.js comparison skipped\n", status, output.c_str());
        return nullptr;
    }
    return rates;
}

void PrintComparison(const std::map<std::string, double>& i_ours, const nlohmann::json& i_peer)
{
    int status = 0;
    std::string node = Shell("node --version", status);
    while (!node.empty() && (node.back() == '\n' || node.back() == '\r'))
    {
        node.pop_back();
    }
    std::printf("\nBigNumber vs break_infinity.js %s (node %s), operations per second (each: best of three runs)\n",
                i_peer.value("version", std::string("?")).c_str(), node.c_str());
    std::printf("%-16s %13s %13s %8s %6s\n", "operation/set", "ours", "theirs", "ratio", "goal");
    bool allMet = true;
    for (const AmountSet& set : Sets())
    {
        const nlohmann::json& theirs = i_peer["sets"][set.m_sName];
        bool compared = false;
        for (const char* operation : kOperations)
        {
            const std::string name = std::string(operation) + "/" + set.m_sName;
            const auto ours = i_ours.find(name);
            const double peer = theirs.value(operation, 0.0);
            if (ours == i_ours.end() || peer <= 0)
            {
                continue;
            }
            const double ratio = ours->second / peer;
            const bool met = ratio >= set.m_fGoalRatio;
            compared = true;
            allMet = allMet && met;
            std::printf("%-16s %10.2fM/s %10.2fM/s %7.2fx %5.0fx %s\n", name.c_str(), ours->second / 1e6, peer / 1e6,
                        ratio, set.m_fGoalRatio, met ? "met" : "MISSED");
        }
        if (compared)
        {
            std::printf("display texts equal to ours on set %s: %d of %d\n", set.m_sName.c_str(),
                        theirs.value("textsAgreeing", 0), theirs.value("count", 0));
        }
    }
    std::printf("goals %s (for the operations run)\n", allMet ? "met" : "missed");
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
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const nlohmann::json peer = PeerRates();
    if (!peer.is_null())
    {
        PrintComparison(reporter.m_rates, peer);
    }
    benchmark::Shutdown();
    return 0;
}
