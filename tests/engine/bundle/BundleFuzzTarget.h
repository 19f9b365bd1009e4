#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the bundle reader; see BundleFuzzTarget.cpp.
int BundleFuzzOneInput(const std::uint8_t* i_data, std::size_t i_size);
