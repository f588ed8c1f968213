/*
 * Runs FcInit on a thread from construction; wait() and the destructor join that thread.
 */
#include "qt_fonts.h"

#include <fontconfig/fontconfig.h>

namespace kit::qt {

FontConfigReader::FontConfigReader() : thread_([] { FcInit(); }) {}

FontConfigReader::~FontConfigReader() { wait(); }

void FontConfigReader::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace kit::qt
