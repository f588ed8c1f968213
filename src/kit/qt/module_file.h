#pragma once
// Loading a module's file so that a damaged one fails alone.
//
// The dynamic loader maps a library's segments as its headers describe them
// and reads them in place: in a file cut short, the first read past its end
// ends the program with SIGBUS, and a section table cut off goes unnoticed.
// So the file is opened once, its ELF headers are read, and every segment
// and section they name must lie within the file; the loader then maps that
// same open file (through /proc/self/fd), never what the path names by then.
// Loaded so, a library's $ORIGIN is /proc/self/fd: the modules need only the
// system's libraries. A module whose file changes on disk after it is loaded
// is not guarded against; an installer replaces a file by a new one, which
// leaves the loaded one as it was.

#include <QString>

namespace kit::qt {

// What keeps the library open on fd from being loaded, as words that follow
// its name ("is damaged: a segment reaches past its end"); empty when its ELF
// header is of this program's kind and every segment and section that its
// headers name lies within the file. A library of more than 4096 program
// headers or 65535 sections is damaged: each table is read at once, so the
// check ends in a few reads whatever a damaged header claims. Reads at
// offsets: the file's own offset is left as it is.
QString libraryFault(int fd);

// The dlopen handle of the shared library at path, loaded now unless that
// file is loaded already; nothing, with why in *error ("\"<path>\" is
// missing"), when it cannot be had. A library loaded stays loaded for the
// life of the program.
void *loadLibrary(const QString &path, QString *error);

} // namespace kit::qt
