#include "NrbfFuzzTarget.h"

#include "NrbfTestTypes.h"
#include "engine/nrbf/Nrbf.h"

#include <cstdlib>
#include <span>

// Reads the input as several root types; whatever reads must write and read back. Built into
// engine_tests (the corpus replay) and, with SKILLET_FUZZ (the clang preset), into nrbf_reader_fuzz.
namespace
{

template <class T>
void Probe(std::span<const std::uint8_t> i_bytes)
{
    const auto value = engine::nrbf::Deserialize<T>(i_bytes);
    if (!value)
    {
        return;
    }
    const auto again = engine::nrbf::Serialize(*value);
    if (!again || !engine::nrbf::Deserialize<T>(*again))
    {
        std::abort();
    }
}

} // namespace

int NrbfFuzzOneInput(const std::uint8_t* i_data, std::size_t i_size)
{
    const std::span<const std::uint8_t> bytes(i_data, i_size);
    Probe<skillet_test::ConformanceRecord>(bytes);
    Probe<std::map<std::int32_t, std::uint32_t>>(bytes);
    Probe<engine::nrbf::List<std::optional<skillet_test::ConformanceRecord::Cell>>>(bytes);
    Probe<std::string>(bytes);
    return 0;
}

#ifdef SKILLET_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size)
{
    return NrbfFuzzOneInput(i_data, i_size);
}
#endif
