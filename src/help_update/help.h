#pragma once
// The help window: the user guide in a read-only styled text area, and the
// printing of that guide. It is made on first use, shows at once, and is gone
// once the user closes it or the guide has been printed.

#include "printing.h"
#include "window.h"

namespace vellary {

class App;

class Help : public kit::Window
{
public:
    explicit Help(App &app);

    // Menu bar, controls, menu handlers, the controls' Open handlers, then
    // the window shows.
    void construct();

    static constexpr int Width = 350;
    static constexpr int Height = 348;

    kit::TextArea *TextArea1 = nullptr;
    // A measuring button placed beyond the window's right edge: never seen.
    kit::PushButton *PushButton1 = nullptr;

    void TextArea1_Open();
    void PushButton1_Action();
    void AddMenuHandlers();
    // Prints the guide from the help window the application hands out, then
    // closes that window, printed or cancelled. Always handled.
    bool _FilePrintHelp_Action();

    // The guide as shipped: 28 lines, no line break after the last.
    static QString HelpText();

    // The print layout, in points on a printable area of 540 x 720.
    static constexpr int BodyLeft = 36, BodyTop = 36, BodyWidth = 492, BodyHeight = 672;
    static constexpr int PageNumberX = 40, StampX = 100, FooterY = 720;

private:
    void CreateControls();
    void drawFooter(kit::PageGraphics &g, int page, const QString &stamp);
    App &app_;
};

// The help window's menu bar: File ("Print Help") and Edit.
kit::MenuBar &MenuBar4(App &app);

} // namespace vellary
