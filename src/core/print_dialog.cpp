/*
 * Opens the print dialog and reports why printing cannot start.
 */
#include "print_dialog.h"

namespace vellary {

std::unique_ptr<kit::PageGraphics> startPrinting(kit::Platform &platform, bool landscape)
{
    kit::PrintDialogResult dialog = platform.openPrintDialog(landscape);
    // No graphics with an empty reason ends quietly, with no message.
    if (!dialog.graphics && !dialog.unavailable.isEmpty())
        platform.messageBox(
            QStringLiteral("Vellary cannot print: %1. Reinstall Vellary to print.").arg(dialog.unavailable));
    return std::move(dialog.graphics);
}

} // namespace vellary
