#pragma once
// The folder of the single instance's lock and socket: one user's own, which
// nobody else may enter.

#include <QString>
#include <sys/types.h>

namespace kit::qt {

// A folder that belongs to one user and that nobody else may enter (no
// access for group or others, as a 0700 folder), held open while it is used.
// Its files are named through the open folder where the system allows it:
// a folder swapped for another after it was checked is never used, and a
// path too long for a socket address still gives a short name.
class PrivateFolder
{
public:
    enum class State {
        Open,        // checked and held open
        NotPrivate,  // it is there but someone else could use it: never used
        Unavailable, // it cannot be made or opened
    };

    // Opens the folder at path, making it (0700, its parents as usual) when
    // it is missing.
    PrivateFolder(const QString &path, uid_t user);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    State state() const { return state_; }
    QString path() const { return path_; }
    // What makes a NotPrivate folder unfit ("belongs to another user", ...).
    QString problem() const { return problem_; }
    // The name of a file in the folder, for any call that takes a path.
    QString entry(const QString &fileName) const;

    // Where one user's Vellary keeps its lock and socket: the runtime folder
    // ($XDG_RUNTIME_DIR) when it is the user's and closed to others, else
    // "vellary-runtime" in the user's cache folder ($XDG_CACHE_HOME when it
    // is an absolute path, else ~/.cache), never a folder that others share.
    static QString choose(uid_t user);

private:
    QString path_;
    int fd_ = -1;
    QString through_; // the folder as files are named through it
    State state_ = State::Unavailable;
    QString problem_;
};

} // namespace kit::qt
