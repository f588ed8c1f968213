#pragma once
// The log file "vellarylog-<project>.txt" and the rows it fills: line 1
// holds the total minutes, then one line per row with four fields separated
// by tabs (start, stop, minutes, note); a "#" before the start marks a row
// added by hand, which the rows carry as their manual mark. All of the format
// lives here: the rows are read from the file's bytes and written back whole.

#include "row_store.h"
#include "savefile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vellary::logFile {

// The most characters a note keeps.
inline constexpr int NoteLength = 57;

// Appends the rows of a log file to the rows. Its lines end as
// kit::LineReader tells: at line feeds, or at carriage returns in a file
// without line feeds. Line 1 (the total) is skipped, and the rows end at the
// end of the text or at the first empty line. A missing field is empty and
// anything after a fourth tab is ignored. A line is UTF-8 or, when it is not,
// Windows-1252 (a note written by another program); a U+FEFF that starts a
// field is kept. The rows keep the bytes and decode a cell when it is read.
void readRows(RowStore &rows, const QByteArray &bytes);

// The line of one row: a tab, line feed or carriage return inside a field is
// written as a blank, and the note is cut to NoteLength characters.
QString rowLine(const QString &c0, const QString &c1, const QString &c2, const QString &c3, bool manual);

// The file's content: the total, then each row as rowLine() makes it, in
// UTF-8, each line ended by "\n".
void write(kit::ByteSink &out, std::int32_t total, const RowStore &rows);
QByteArray fileBytes(std::int32_t total, const RowStore &rows);
// Saves the file whole.
kit::SaveResult write(const QString &path, std::int32_t total, const RowStore &rows);

} // namespace vellary::logFile
