#pragma once
// Sounds played through libcanberra, off the event thread.

#include "platform.h"

#include <QString>
#include <memory>
#include <string>

class QTemporaryDir;

namespace kit::qt {

class SoundPlayer;

// Copies a sound of the application's resources (":/vellary/<name>") to a
// private file that the sound server can read, and plays it from there.
// Nothing when the resource cannot be read or the file cannot be written.
std::unique_ptr<Sound> loadResourceSound(const QString &resourceName, std::shared_ptr<SoundPlayer> player);

// One worker thread that opens the sound server and plays the queued files,
// so that a slow or hung server never blocks the user interface. Without a
// sound server, or without the sound library (loaded at the first play),
// each play fails quickly and silently.
std::shared_ptr<SoundPlayer> startSoundPlayer(const std::string &library = "libcanberra.so.0");

// How many plays the worker has finished, successful or not (for tests).
int finishedPlays(const SoundPlayer &player);

} // namespace kit::qt
