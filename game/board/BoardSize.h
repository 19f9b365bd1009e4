#pragma once

// The board: 8 lines from the top, each of 5 rows from the left; every board array has one slot per cell.
struct BoardSize
{
    static constexpr int kLines = 8;
    static constexpr int kRows = 5;
    static constexpr int kCells = kLines * kRows;
};
