#pragma once
// The log's rows (start, stop, minutes, note, and whether the user added the
// row by hand), held compactly.
//
// Rows read from a log file are kept as that file's bytes: the store holds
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

namespace vellary {

class RowStore
{
public:
    static constexpr int MaxCells = 4;
    struct Row
    {
        std::array<QString, MaxCells> cells;
        // Added by hand by the user ("#" in the file).
        bool manual = false;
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
        bool manual = false; // "#" before the row's first cell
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

    // The row's cell as text and its mark; row and column must be in range.
    QString cell(int row, int column) const;
    bool manual(int row) const;
    void setCell(int row, int column, const QString &text);
    void setManual(int row, bool manual);

    void append(Row row);
    void remove(int row);
    // Takes the row out and puts it back at `to` (counted without it).
    void move(int from, int to);

    // The bytes that kept rows lie in. Kept rows of earlier bytes are turned
    // into text first.
    void keepBytes(const QByteArray &bytes);
    const QByteArray &keptBytes() const { return bytes_; }
    // Appends a row kept in the kept bytes: its first cell starts at offset
    // `begin`, cell k ends at offset cellEnd[k] (k < cells, 1 <= cells <=
    // MaxCells), one separator byte lies between two cells. A row too long
    // for the compact form is held as text instead.
    void appendKept(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool manual, bool utf8)
    {
        const qsizetype last = cells >= 1 && cells <= MaxCells ? cellEnd[size_t(cells - 1)] : -1;
        if (begin < 0 || begin > qsizetype(IndexMask) || last < begin || last - begin > 0xffff) {
            appendDecoded(begin, cellEnd, cells, manual, utf8);
            return;
        }
        Entry e;
        e.word = std::uint32_t(begin) | (manual ? Manual : 0) | (utf8 ? 0 : Latin);
        for (size_t c = 0; c < MaxCells; ++c)
            e.ends[c] = std::uint16_t((int(c) < cells ? cellEnd[c] : last) - begin);
        entries_.push_back(e);
    }
    // The same row decoded at once and held as text.
    void appendDecoded(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool manual,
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
    static constexpr std::uint32_t Manual = std::uint32_t(1) << 29; // added by hand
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
        return {bytes_.constData() + (e.word & IndexMask), e.ends, (e.word & Manual) != 0, (e.word & Latin) == 0};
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
};

} // namespace vellary
