/*
 * Holds log rows in two forms: kept rows, whose cells are decoded from bytes_ each time they are
 * read, and text rows, held decoded in texts_. Each Entry word holds either the Text flag with an
 * index into texts_, or a kept row's own bits such as Manual, which keptRow interprets. The first
 * write to a kept row turns it into a text row through textRow. A removed text row empties its
 * slot and lists it in freeTexts_ for reuse.
 */
#include "row_store.h"

#include "text.h"

#include <algorithm>

namespace vellary {

void RowStore::clear()
{
    entries_ = {};
    texts_ = {};
    freeTexts_ = {};
    bytes_ = {};
}

QString RowStore::decode(QByteArrayView bytes, bool utf8)
{
    // The row's utf8 flag picks the decoder.
    return utf8 ? kit::decodeUtf8(bytes.data(), bytes.size()) : kit::decodeText(bytes.data(), bytes.size(), false);
}

RowStore::Row RowStore::decodeRow(const Entry &e) const
{
    const KeptRow k = keptRow(e);
    Row row;
    // Cells are decoded up to the first one the kept row lacks; the cells after it stay empty.
    for (int c = 0; c < MaxCells && k.hasCell(c); ++c)
        row.cells[size_t(c)] = decode(k.cell(c), k.utf8);
    row.manual = k.manual;
    return row;
}

QString RowStore::cell(int row, int column) const
{
    const Entry &e = entries_[size_t(row)];
    if (e.word & Text)
        return texts_[e.word & IndexMask].cells[size_t(column)];
    const KeptRow k = keptRow(e);
    return k.hasCell(column) ? decode(k.cell(column), k.utf8) : QString();
}

bool RowStore::manual(int row) const
{
    const Entry &e = entries_[size_t(row)];
    if (e.word & Text)
        return texts_[e.word & IndexMask].manual;
    return (e.word & Manual) != 0;
}

std::uint32_t RowStore::addText(Row row)
{
    // A freed slot is reused before texts_ grows. Entries hold indices, so the other rows stay
    // valid.
    if (!freeTexts_.empty()) {
        const std::uint32_t i = freeTexts_.back();
        freeTexts_.pop_back();
        texts_[i] = std::move(row);
        return i;
    }
    texts_.push_back(std::move(row));
    return std::uint32_t(texts_.size() - 1);
}

RowStore::Row &RowStore::textRow(int row)
{
    Entry &e = entries_[size_t(row)];
    // A kept row is decoded into a new text slot at its first write; later writes go straight to
    // that slot.
    if (!(e.word & Text))
        e = Entry{Text | addText(decodeRow(e)), {}};
    return texts_[e.word & IndexMask];
}

void RowStore::setCell(int row, int column, const QString &text) { textRow(row).cells[size_t(column)] = text; }

void RowStore::setManual(int row, bool manual)
{
    // A kept row stays as it was read: only a new mark makes it text.
    if (!(entries_[size_t(row)].word & Text) && manual == this->manual(row))
        return;
    textRow(row).manual = manual;
}

void RowStore::append(Row row) { entries_.push_back(Entry{Text | addText(std::move(row)), {}}); }

void RowStore::remove(int row)
{
    // The entry is copied because erase would invalidate a reference to it. A kept row leaves
    // bytes_ as it is.
    const Entry e = entries_[size_t(row)];
    entries_.erase(entries_.begin() + row);
    if (e.word & Text) {
        texts_[e.word & IndexMask] = Row{};
        freeTexts_.push_back(e.word & IndexMask);
    }
}

void RowStore::move(int from, int to)
{
    const auto first = entries_.begin();
    // Rotation shifts the rows in between by one. Moving 1 to 3 turns a,b,c,d into a,c,d,b; moving
    // 3 to 1 turns it into a,d,b,c.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
}

void RowStore::keepBytes(const QByteArray &bytes)
{
    // Kept rows read their cells through keptRow, so each one is decoded into text before bytes_
    // is replaced.
    for (Entry &e : entries_)
        if (!(e.word & Text))
            e = Entry{Text | addText(decodeRow(e)), {}};
    bytes_ = bytes;
}

void RowStore::appendDecoded(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool manual,
                             bool utf8)
{
    Row row;
    // At least one cell and at most MaxCells are taken. Each cell starts one byte past the
    // previous cell's end: with begin 10 and ends 14 and 20, the cells are bytes 10 to 13 and 15
    // to 19.
    cells = std::clamp(cells, 1, MaxCells);
    for (int c = 0; c < cells; ++c) {
        const qsizetype from = c == 0 ? begin : cellEnd[size_t(c - 1)] + 1;
        row.cells[size_t(c)] = decode(QByteArrayView(bytes_.constData() + from, cellEnd[size_t(c)] - from), utf8);
    }
    row.manual = manual;
    append(std::move(row));
}

} // namespace vellary
