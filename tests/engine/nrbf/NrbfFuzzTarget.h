#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the reader; see NrbfFuzzTarget.cpp.
int NrbfFuzzOneInput(const std::uint8_t* i_data, std::size_t i_size);
