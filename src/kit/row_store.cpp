/*
 * Holds list rows either as offsets into one shared byte array or as decoded text. Each Entry's
 * word either has the Text bit, and its low bits index texts_, or holds an offset into bytes_ with
 * the Marked and Latin flags. Reads branch on that bit; every write goes through textRow(), which
 * turns a kept row into text first. Freed text slots are listed in freeTexts_ and reused.
 * keepBytes() must come before appendKept(), since kept offsets point into bytes_.
 */
#include "row_store.h"

#include "text.h"

#include <algorithm>

namespace kit {

void RowStore::clear()
{
    entries_ = {};
    texts_ = {};
    freeTexts_ = {};
    bytes_ = {};
    markedTag_ = {};
}

QString RowStore::decode(QByteArrayView bytes, bool utf8)
{
    return utf8 ? decodeUtf8(bytes.data(), bytes.size()) : decodeText(bytes.data(), bytes.size(), false);
}

RowStore::Row RowStore::decodeRow(const Entry &e) const
{
    const KeptRow k = keptRow(e);
    Row row;
    // hasCell(0) is always true, so the loop stops at the first cell missing from the bytes and
    // the later cells stay empty.
    for (int c = 0; c < MaxCells && k.hasCell(c); ++c)
        row.cells[size_t(c)] = decode(k.cell(c), k.utf8);
    if (k.marked)
        row.tag = markedTag_;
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

QString RowStore::tag(int row) const
{
    const Entry &e = entries_[size_t(row)];
    if (e.word & Text)
        return texts_[e.word & IndexMask].tag;
    return (e.word & Marked) ? markedTag_ : QString();
}

std::uint32_t RowStore::addText(Row row)
{
    // A slot freed by remove() is reused, so textRows() stays texts_.size() less the free slots.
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
    // The whole row is decoded once and its entry replaced; its bytes stay in bytes_ but are no
    // longer read.
    if (!(e.word & Text))
        e = Entry{Text | addText(decodeRow(e)), {}};
    return texts_[e.word & IndexMask];
}

void RowStore::setCell(int row, int column, const QString &text) { textRow(row).cells[size_t(column)] = text; }

void RowStore::setTag(int row, const QString &tag)
{
    // A kept row stays as it was read: only a new tag makes it text.
    if (!(entries_[size_t(row)].word & Text) && tag == this->tag(row))
        return;
    textRow(row).tag = tag;
}

void RowStore::append(Row row) { entries_.push_back(Entry{Text | addText(std::move(row)), {}}); }

void RowStore::remove(int row)
{
    // The entry is copied, because erase() would leave a reference to it dangling.
    const Entry e = entries_[size_t(row)];
    entries_.erase(entries_.begin() + row);
    if (e.word & Text) {
        // The slot is emptied so it holds no strings while it waits to be reused.
        texts_[e.word & IndexMask] = Row{};
        freeTexts_.push_back(e.word & IndexMask);
    }
}

void RowStore::move(int from, int to)
{
    const auto first = entries_.begin();
    // On rows a, b, c, d, move(1, 3) rotates [1, 4) left by one, giving a, c, d, b, with b now at
    // 3.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
}

void RowStore::keepBytes(const QByteArray &bytes, const QString &markedTag)
{
    // Kept offsets point into the current bytes_; they are decoded while those bytes are still
    // held, since afterwards they would point into the new bytes.
    for (Entry &e : entries_)
        if (!(e.word & Text))
            e = Entry{Text | addText(decodeRow(e)), {}};
    bytes_ = bytes;
    markedTag_ = markedTag;
}

void RowStore::appendDecoded(qsizetype begin, const std::array<qsizetype, MaxCells> &cellEnd, int cells, bool marked,
                             bool utf8)
{
    Row row;
    // A count out of range, such as 0 or 7, becomes 1 or 4.
    cells = std::clamp(cells, 1, MaxCells);
    for (int c = 0; c < cells; ++c) {
        // With begin 10 and cellEnd {13, 17}, cell 0 is bytes 10 to 13 and cell 1 runs from 14,
        // past the separator, to 17.
        const qsizetype from = c == 0 ? begin : cellEnd[size_t(c - 1)] + 1;
        row.cells[size_t(c)] = decode(QByteArrayView(bytes_.constData() + from, cellEnd[size_t(c)] - from), utf8);
    }
    if (marked)
        row.tag = markedTag_;
    append(std::move(row));
}

} // namespace kit
