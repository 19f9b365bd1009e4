#pragma once

#include "engine/nrbf/NrbfCodec.h"

#include <cstdint>

namespace Brisko::Toolbox::SlotStorage
{

// The slot (0 or 1) that holds the newest save; stored plainly as its own file.
class SlotStorageIndex
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Toolbox.SlotStorage.SlotStorageIndex",
                                                     engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_iIndex", m_iIndex);
    }

    std::int32_t Index() const { return m_iIndex; }
    void SetIndex(std::int32_t i_index) { m_iIndex = i_index; }

private:
    std::int32_t m_iIndex = 0;
};

} // namespace Brisko::Toolbox::SlotStorage
