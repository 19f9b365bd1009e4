#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <cstdint>

// A dish's cover; indexes the cover pictures. Noof passed to an upgrade keeps the current cover.
enum class ElementCoverType : std::int32_t
{
    Normal = 0,
    Better1 = 1,
    Better2 = 2,
    Better3 = 3,
    Mystery = 4,
    Shop = 5,
    Noof = 6,
};
constexpr engine::nrbf::TypeName NrbfEnumType(ElementCoverType)
{
    return {"ElementCoverType", engine::nrbf::kGameLibrary};
}

enum class ElementCoverState : std::int32_t
{
    Covered = 0,
    Uncovered = 1,
    Noof = 2,
};
constexpr engine::nrbf::TypeName NrbfEnumType(ElementCoverState)
{
    return {"ElementCoverState", engine::nrbf::kGameLibrary};
}
