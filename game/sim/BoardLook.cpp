/*
 * Answers questions about the board by walking its occupied cells and stopping at the first dish
 * that settles the matter. Nothing is cached, so each answer reflects the board at the time of the
 * call. IsStuck combines the other checks with the free-cell test.
 */
#include "game/sim/BoardLook.h"

#include "game/board/ElementManager.h"

#include <set>

namespace
{
template <class F>
void ForEachDish(const ElementManager& i_elements, F i_visit)
{
    for (int index = 0; index < ElementManager::MAX_PER_ROW * ElementManager::MAX_PER_LINE; ++index)
    {
        const LineRow cell(index / ElementManager::MAX_PER_ROW, index % ElementManager::MAX_PER_ROW);
        if (i_elements.GetElementTypeAtTile(cell) >= 0)
        {
            // The visitor returns true to end the walk.
            if (const auto dish = i_elements.GetElementAtTile(cell); dish != nullptr && i_visit(cell, *dish))
            {
                return;
            }
        }
    }
}

bool IsCovered(const ElementScript::ElementData& i_dish)
{
    return i_dish.state == ElementCoverState::Covered;
}
} // namespace

bool BoardLook::HasMerge(const ElementManager& i_elements)
{
    std::set<int> levels;
    bool found = false;
    ForEachDish(i_elements,
                [&](LineRow, const ElementScript::ElementData& i_dish)
                {
                    // A top-level dish has nothing to merge into: with 10 levels, level 9 fails 9
                    // + 1 < 10 and is not counted.
                    if (!IsCovered(i_dish) && i_dish.level + 1 < i_elements.LevelCount())
                    {
                        // Inserting a level already in the set fails, which reveals the pair:
                        // levels 4, 6, 4 stop the walk at the third dish.
                        found = !levels.insert(i_dish.level).second;
                    }
                    return found;
                });
    return found;
}

bool BoardLook::HasPlainCovered(const ElementManager& i_elements)
{
    bool found = false;
    ForEachDish(i_elements,
                [&](LineRow, const ElementScript::ElementData& i_dish)
                {
                    // Overwriting the result is fine because the walk ends on the first true.
                    found = IsCovered(i_dish) && i_dish.coverType != ElementCoverType::Mystery;
                    return found;
                });
    return found;
}

std::optional<LineRow> BoardLook::FirstMystery(const ElementManager& i_elements)
{
    std::optional<LineRow> found;
    ForEachDish(i_elements,
                [&](LineRow i_cell, const ElementScript::ElementData& i_dish)
                {
                    if (IsCovered(i_dish) && i_dish.coverType == ElementCoverType::Mystery)
                    {
                        found = i_cell;
                    }
                    return found.has_value();
                });
    return found;
}

bool BoardLook::WorthACell(const ElementManager& i_elements, int i_level)
{
    const std::size_t free = i_elements.GetEmptySpace().size();
    if (i_level < kSpawnedLevel)
    {
        return false;
    }
    // No free cell gives false and two or more give true; only a single free cell needs the search
    // for a partner.
    if (free != 1)
    {
        return free > 1;
    }
    bool partner = false;
    ForEachDish(i_elements,
                [&](LineRow, const ElementScript::ElementData& i_dish)
                {
                    partner = !IsCovered(i_dish) && i_dish.level == i_level;
                    return partner;
                });
    return partner;
}

bool BoardLook::IsStuck(const ElementManager& i_elements)
{
    return !i_elements.HasEmptySpace() && !HasMerge(i_elements) && !HasPlainCovered(i_elements) &&
           !FirstMystery(i_elements);
}
