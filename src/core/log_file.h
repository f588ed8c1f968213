#pragma once
// The log file "vellarylog-<project>.txt" and the log list it fills: line 1
// holds the total minutes, then one line per row with four fields separated
// by tabs (start, stop, minutes, note); a "#" before the start marks a row
// added by hand, which the list carries as the tag "1" of its first cell.
// All of the format lives here: the list is read from the file's bytes and
// written back whole.

#include "controls.h"
#include "savefile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vellary::LogFile {

// The most characters a note keeps.
inline constexpr int NoteLength = 57;

// Appends the rows of a log file to the list. Line 1 (the total) is skipped,
// and the rows end at the end of the text or at the first empty line. A
// missing field is empty and anything after a fourth tab is ignored. A line
// is UTF-8 or, when it is not, Windows-1252 (a note written by another
// program); a U+FEFF that starts a field is kept.
void readRows(kit::ListBox &list, const QByteArray &bytes);

// The line of one row: a tab or line break inside a field is written as a
// blank, and the note is cut to NoteLength characters.
QString rowLine(const QString &c0, const QString &c1, const QString &c2, const QString &c3, bool manual);

// Writes the file whole: the total, then each row of the list.
kit::SaveResult write(const QString &path, std::int32_t total, const kit::ListBox &list);

} // namespace vellary::LogFile
