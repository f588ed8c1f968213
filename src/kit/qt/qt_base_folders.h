#pragma once
// The user's base folders as the XDG base directory rules name them.

#include <QString>

namespace kit::qt {

// The folder that the environment variable names when it holds an absolute
// path, else homeEntry (".config", ".cache") in the home folder. The rules
// ask that a relative value be ignored; Qt 6.4 takes it as it is, relative to
// wherever the program was started, so two launches from two folders would
// find their files in two places.
QString baseFolder(const char *variable, const char *homeEntry);

// $XDG_CONFIG_HOME, by default ~/.config: the data files' folder is in it.
inline QString configHome() { return baseFolder("XDG_CONFIG_HOME", ".config"); }
// $XDG_CACHE_HOME, by default ~/.cache.
inline QString cacheHome() { return baseFolder("XDG_CACHE_HOME", ".cache"); }
// $XDG_RUNTIME_DIR when it holds an absolute path; empty otherwise, since the
// rules give it no default.
QString runtimeDir();

} // namespace kit::qt
