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

    kit::TextArea *TextArea1 = nullptr;
    // A measuring button placed beyond the window's right edge: never seen.
    kit::PushButton *PushButton1 = nullptr;

    void TextArea1_Open();
    void PushButton1_Action();
    void AddMenuHandlers() override;
    // Prints the guide of this help window, then closes the window, printed,
    // cancelled or not available. Always handled.
    bool _FilePrintHelp_Action();

    // The guide as shipped: 28 lines, no line break after the last.
    static QString HelpText();

    // The print layout, in points on a printable area of 540 x 720.
    static constexpr int BodyLeft = 36, BodyTop = 36, BodyWidth = 492, BodyHeight = 672;
    static constexpr int PageNumberX = 40, StampX = 100, FooterY = 720;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void drawFooter(kit::PageGraphics &g, int page, const QString &stamp);
    kit::MenuBar &menuBar_;
};

// The help window's menu bar: File ("Print Help") and Edit.
inline constexpr kit::MenuLine helpWindowMenuDesign[] = {
    {kit::MenuLine::Kind::Menu, "FileMenu", "File"},
    {kit::MenuLine::Kind::Item, "FilePrintHelp", "Print Help", "Cmd+P"},
    {kit::MenuLine::Kind::StandardEditMenu},
};

} // namespace vellary
