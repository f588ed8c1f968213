#include "help_window.h"

#include "platform.h"
#include "print_dialog.h"
#include "timestamp.h"
#include "window_place.h"

#include <QFile>

// The guide is a resource of the logic's own library; its registration is
// pulled in by name.
static void initHelpResource() { Q_INIT_RESOURCE(help); }

namespace vellary {

namespace {

constexpr kit::Rgb Black{0, 0, 0};
constexpr kit::Rgb Blue{0, 0, 255};
constexpr kit::Rgb Red{255, 0, 0};

// A passage of the guide that is shown bold and coloured: a part of one line
// (counted from 1), from the first occurrence of `from` to the end of the
// first occurrence of `to` after it; no `from` means the line's start, no
// `to` its end.
struct Passage
{
    int line = 0;
    const char *from = nullptr;
    const char *to = nullptr;
    kit::Rgb color;
};

const Passage Passages[] = {
    {1, nullptr, nullptr, Blue},
    {5, nullptr, nullptr, Blue},
    {6, "(DO NOT USE THE VELLARY / HIDE VELLARY)", "(DO NOT USE THE VELLARY / HIDE VELLARY)", Red},
    {12, nullptr, nullptr, Blue},
    {15, nullptr, nullptr, Blue},
    {16, "Start and stop times must", "back correctly.", Red},
    {22, nullptr, nullptr, Blue},
    {23, "We advise you", nullptr, Red},
    {25, nullptr, nullptr, Blue},
};

} // namespace

HelpWindow::HelpWindow(kit::Platform &platform, kit::MenuBar &menuBar)
    : kit::Window(platform, QStringLiteral("Vellary Help"), Width, Height, {true, false, false, false}),
      menuBar_(menuBar)
{}

QString HelpWindow::guideText()
{
    initHelpResource();
    QFile file(QStringLiteral(":/help/help.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The guide ends with its last line, whatever the file's own end.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void HelpWindow::layout()
{
    setMenuBar(&menuBar_);
    placeNewWindow(*this);
}

void HelpWindow::createControls()
{
    const kit::TextStyle plain{kit::Font::Body, false, kit::Align::Left, QStringLiteral("#000000")};
    guide = &add<kit::TextArea>(QStringLiteral("guide"));
    guide->setGeometry(20, 19, 310, 309);
    guide->setStyle(plain);
    guide->setTabIndex(0);
    guide->setReadOnly(true);
    guide->setMultiline(true);
    guide->setText(guideText());
    guide->onOpen = [this] { colourPassages(); };
}

void HelpWindow::colourPassages()
{
    const QStringList lines = guide->text().split(QLatin1Char('\n'));
    std::vector<int> lineStart;
    int at = 0;
    for (const QString &line : lines) {
        lineStart.push_back(at);
        at += int(line.size()) + 1;
    }
    for (const Passage &p : Passages) {
        if (p.line > int(lines.size()))
            continue;
        const QString &line = lines[p.line - 1];
        const int from = p.from ? int(line.indexOf(QString::fromUtf8(p.from))) : 0;
        if (from < 0)
            continue;
        int to = int(line.size());
        if (p.to) {
            const QString end = QString::fromUtf8(p.to);
            const int found = int(line.indexOf(end, from));
            if (found < 0)
                continue;
            to = found + int(end.size());
        }
        guide->setSelStart(lineStart[size_t(p.line - 1)] + from);
        guide->setSelLength(to - from);
        guide->setSelBold(true);
        guide->setSelTextColor(p.color);
    }
    guide->setSelStart(0);
    guide->setSelLength(0);
}

void HelpWindow::addMenuHandlers()
{
    bindMenuHandler(QStringLiteral("printHelp"), [this] { return printHelp(); });
}

void HelpWindow::drawFooter(kit::PageGraphics &g, int page, const QString &stamp)
{
    g.setTextFont(kit::PrintFont::Footer);
    g.setBold(false);
    g.drawString(QStringLiteral("page ") + QString::number(page), PageNumberX, FooterY);
    g.drawString(stamp, StampX, FooterY);
}

bool HelpWindow::printHelp()
{
    // The stamp is that of the moment the command was given, on every page,
    // however long the dialog stays open.
    const QDateTime now = platform().now();
    const QString stamp = shortTime(now) + QStringLiteral(", ") + shortDate(now);
    int page = 1;
    if (std::unique_ptr<kit::PageGraphics> g = startPrinting(platform(), false)) {
        g->setTextFont(kit::PrintFont::HelpText);
        g->setTextSize(10);
        g->setForeColor(Black);
        g->setBold(true);
        const std::unique_ptr<kit::StyledTextPrinter> printer = guide->styledTextPrinter(*g, BodyWidth);
        while (!printer->eof()) {
            printer->drawBlock(BodyLeft, BodyTop, BodyHeight);
            if (!printer->eof()) {
                drawFooter(*g, page, stamp);
                g->setTextFont(kit::PrintFont::HelpText);
                g->setBold(true);
                ++page;
                g->nextPage();
            }
        }
        drawFooter(*g, page, stamp);
    }
    // Printed, cancelled or not available, the help window goes.
    close();
    return true;
}

} // namespace vellary
