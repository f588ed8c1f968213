#pragma once
// The rows of a list box, held compactly.
//
// Rows read from a data file are kept as that file's bytes: the store holds
// the bytes once and each such row as twelve bytes of offsets into them, and
// a cell becomes text only when it is read. A row that code adds, and a kept
// row once code changes it, is held as text instead, in a side table: a row
// still kept is exactly as it was read. Both kinds read and change alike;
// only the writer of the file and the totals look at the bytes.

#include "text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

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

class RowStore
{
public:
    static constexpr int MaxCells = 4;
    struct Row
    {
        std::array<QString, MaxCells> cells;
        QString tag;
    };

    // Where a kept row lies in the kept bytes. Its cells follow each other
    // with one separator byte between two cells; a cell that is not in the
    // bytes at all (the line ended before it) reads as empty.
    struct KeptRow
    {
        const char *begin = nullptr; // the row's first cell
        // Where each cell ends, counted from `begin`; a cell not in the
        // bytes ends where the one before it does.
        std::array<std::uint16_t, MaxCells> ends{};
        bool marked = false; // the row carries the kept bytes' tag
        bool utf8 = true;    // else Windows-1252
        bool hasCell(int k) const { return k == 0 || ends[size_t(k)] != ends[size_t(k - 1)]; }
        QByteArrayView cell(int k) const
        {
            if (!hasCell(k))
                return {};
            const int from = k == 0 ? 0 : ends[size_t(k - 1)] + 1;
            return {begin + from, begin + ends[size_t(k)]};
        }
    };

    int size() const { return int(entries_.size()); }
    void reserve(int rows) { entries_.reserve(size_t(rows > 0 ? rows : 0)); }
    void clear();

    // The row's cell and tag as text; row and column must be in range.
    QString cell(int row, int column) const;
    QString tag(int row) const;
    void setCell(int row, int column, const QString &text);
    void setTag(int row, const QString &tag);

    void append(Row row);
    void remove(int row);
    // Takes the row out and puts it back at `to` (counted without it).
    void move(int from, int to);

    // The bytes that kept rows lie in, and the tag of their marked rows.
    // Kept rows of earlier bytes are turned into text first.
    void keepBytes(const QByteArray &bytes, const QString &markedTag);
    const QByteArray &keptBytes() const { return bytes_; }
    // Appends a row kept in the kept bytes: its first cell starts at offset
    // `begin`, cell k ends at offset cellEnd[k] (k < cells, 1 <= cells <=
    // MaxCells), one separator byte lies between two cells. A row too long
    // for the compact form is held as text instead.
    void appendKept(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool marked, bool utf8)
    {
        const qsizetype last = cells >= 1 && cells <= MaxCells ? cellEnd[size_t(cells - 1)] : -1;
        if (begin < 0 || begin > qsizetype(IndexMask) || last < begin || last - begin > 0xffff) {
            appendDecoded(begin, cellEnd, cells, marked, utf8);
            return;
        }
        Entry e;
        e.word = std::uint32_t(begin) | (marked ? Marked : 0) | (utf8 ? 0 : Latin);
        for (size_t c = 0; c < MaxCells; ++c)
            e.ends[c] = std::uint16_t((int(c) < cells ? cellEnd[c] : last) - begin);
        entries_.push_back(e);
    }
    // The same row decoded at once and held as text.
    void appendDecoded(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool marked,
                       bool utf8);
    // Whether the row is still kept as bytes, and where.
    bool kept(int row, KeptRow &out) const
    {
        const Entry &e = entries_[size_t(row)];
        if (e.word & Text)
            return false;
        out = keptRow(e);
        return true;
    }
    // How many rows are held as text.
    int textRows() const { return int(texts_.size() - freeTexts_.size()); }

    // kit::numberValue(cell(row, column)), read from the bytes of a kept row
    // without making its text.
    double numberValue(int row, int column) const { return numberValue(entries_[size_t(row)], column); }
    // f(numberValue(row, column)) for the first `rows` rows in order.
    template <class F>
    void forEachNumber(int column, int rows, F f) const
    {
        for (int i = 0; i < rows; ++i)
            f(numberValue(entries_[size_t(i)], column));
    }

private:
    // Bits of Entry::word above the offset or the text's index.
    static constexpr std::uint32_t IndexBits = 28;
    static constexpr std::uint32_t IndexMask = (std::uint32_t(1) << IndexBits) - 1;
    static constexpr std::uint32_t Text = std::uint32_t(1) << 28;   // held in texts_
    static constexpr std::uint32_t Marked = std::uint32_t(1) << 29; // carries markedTag_
    static constexpr std::uint32_t Latin = std::uint32_t(1) << 30;  // Windows-1252, not UTF-8
    struct Entry
    {
        std::uint32_t word = 0;
        // Kept rows: where each cell ends, counted from the first cell's
        // start; a cell not in the bytes ends where the one before it does.
        std::array<std::uint16_t, MaxCells> ends{};
    };

    double numberValue(const Entry &e, int column) const
    {
        if (e.word & Text)
            return kit::numberValue(texts_[e.word & IndexMask].cells[size_t(column)]);
        return kit::numberValue(keptRow(e).cell(column));
    }
    KeptRow keptRow(const Entry &e) const
    {
        return {bytes_.constData() + (e.word & IndexMask), e.ends, (e.word & Marked) != 0, (e.word & Latin) == 0};
    }
    static QString decode(QByteArrayView bytes, bool utf8);
    Row decodeRow(const Entry &e) const;
    // The row held as text, made so from its bytes when it is kept.
    Row &textRow(int row);
    std::uint32_t addText(Row row);

    std::vector<Entry> entries_;
    std::vector<Row> texts_;
    std::vector<std::uint32_t> freeTexts_;
    QByteArray bytes_;
    QString markedTag_;
};

} // namespace kit
