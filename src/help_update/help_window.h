#pragma once
// The help window: the user guide in a read-only styled text area, and the
// printing of that guide. It is made on first use, shows at once, and is gone
// once the user closes it or the guide has been printed.

#include "printing.h"
#include "window.h"

namespace vellary {

class HelpWindow : public kit::Window
{
public:
    // menuBar: the help window's menu bar, the one shared instance.
    HelpWindow(kit::Platform &platform, kit::MenuBar &menuBar);

    static constexpr int Width = 350;
    static constexpr int Height = 348;

    // The guide, read-only, with its headings and warnings in colour.
    kit::TextArea *guide = nullptr;

    // Shows the guide's headings and warnings bold, in blue or red, and
    // leaves nothing selected.
    void colourPassages();
    // Prints the guide of this help window, then closes the window, printed,
    // cancelled or not available. Always handled.
    bool printHelp();

    // The guide as shipped: 28 lines, no line break after the last.
    static QString guideText();

    // The print layout, in points on a printable area of 540 x 720.
    static constexpr int BodyLeft = 36, BodyTop = 36, BodyWidth = 492, BodyHeight = 672;
    static constexpr int PageNumberX = 40, StampX = 100, FooterY = 720;

protected:
    void layout() override;
    void createControls() override;
    void addMenuHandlers() override;

private:
    void drawFooter(kit::PageGraphics &g, int page, const QString &stamp);
    kit::MenuBar &menuBar_;
};

// The help window's menu bar: File ("Print Help") and Edit.
inline constexpr kit::MenuLine helpWindowMenuDesign[] = {
    {kit::MenuLine::Kind::Menu, "fileMenu", "File"},
    {kit::MenuLine::Kind::Item, "printHelp", "Print Help", "Ctrl+P"},
    {kit::MenuLine::Kind::StandardEditMenu},
};

} // namespace vellary
