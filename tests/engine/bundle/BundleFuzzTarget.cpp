#include "BundleFuzzTarget.h"

#include "engine/bundle/BundleFile.h"

#include <cstdlib>
#include <span>

// Whatever reads must write and read back to the same assets. Built into engine_tests (the replay) and,
// with SKILLET_FUZZ (the clang preset), into bundle_reader_fuzz.
int BundleFuzzOneInput(const std::uint8_t* i_data, std::size_t i_size)
{
    const auto assets = engine::bundle::BundleFile::Read(std::span<const std::uint8_t>(i_data, i_size));
    if (!assets)
    {
        return 0;
    }
    const auto again = engine::bundle::BundleFile::Read(engine::bundle::BundleFile::Write(*assets));
    if (!again || again->size() != assets->size())
    {
        std::abort();
    }
    for (std::size_t i = 0; i < assets->size(); ++i)
    {
        if ((*again)[i].m_sName != (*assets)[i].m_sName || (*again)[i].m_bytes != (*assets)[i].m_bytes)
        {
            std::abort();
        }
    }
    return 0;
}

#ifdef SKILLET_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size)
{
    return BundleFuzzOneInput(i_data, i_size);
}
#endif
