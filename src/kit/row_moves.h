#pragma once
// Where a row of a list stands after another row of the list is moved or
// taken out: a selection or a remembered row follows its row.

namespace kit {

// Where a row stands after the row at `from` is taken out and put back at
// `to` (counted without it); -1 stays -1.
inline int rowAfterMove(int row, int from, int to)
{
    if (row == from)
        return to;
    if (from < row && row <= to)
        return row - 1;
    if (to <= row && row < from)
        return row + 1;
    return row;
}
// Where a row stands after the row at `removed` is taken out: -1 when it was
// that row.
inline int rowAfterRemoval(int row, int removed)
{
    if (row == removed)
        return -1;
    return row > removed ? row - 1 : row;
}

} // namespace kit
