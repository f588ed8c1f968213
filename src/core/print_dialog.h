#pragma once
// The start of a print job, for the windows' Print commands.

#include "platform.h"
#include "printing.h"

#include <memory>

namespace vellary {

// Opens the print dialog for pages in landscape or portrait. Where printing
// is not available at all, a message box says so and why instead. The
// graphics of the job, or nothing when there is nothing to print.
std::unique_ptr<kit::PageGraphics> startPrinting(kit::Platform &platform, bool landscape);

} // namespace vellary
