#pragma once
// The desktop's font configuration, read ahead on a thread of its own.
//
// The first text that Qt lays out makes fontconfig read its configuration,
// some fifty XML files, which takes milliseconds that the control panel waits
// for. Qt itself, while it starts, mostly waits for the X server; reading the
// configuration meanwhile on another core takes that wait off the launch.
// fontconfig keeps one configuration for the process, so Qt then finds it
// read.

#include <thread>

namespace kit::qt {

class FontConfigReader
{
public:
    // Starts reading. Made before the QApplication.
    FontConfigReader();
    // Waits until the configuration is read. Call it before the first text
    // is laid out (Qt would otherwise read the configuration a second time),
    // once a signal can end the program: a configuration that hangs (a file
    // that is a pipe) hangs the launch here.
    void wait();
    // Waits as well: no thread reads on while the program ends. A program
    // that ends without laying out any text calls wait() before its
    // QApplication goes, since Qt then reads the configuration itself to
    // release it.
    ~FontConfigReader();
    FontConfigReader(const FontConfigReader &) = delete;
    FontConfigReader &operator=(const FontConfigReader &) = delete;

private:
    std::thread thread_;
};

} // namespace kit::qt
