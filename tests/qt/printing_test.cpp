// Printing on the Qt platform, to PDF files read back with pdftotext and
// pdftoppm: where the page graphics put texts, the log on landscape pages,
// and the help text with its colours and page footers.

#include "app.h"
#include "built_modules.h"
#include "data_folder.h"
#include "help_window.h"
#include "log_window.h"
#include "printing.h"
#include "qt_platform.h"
#include "control_panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kit::qt::QtPlatform;

// A word of a page as pdftotext -bbox reads it, in points from the top left
// of the paper.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};
using Page = std::vector<Word>;

std::vector<Page> readPdf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Page> pages;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back({m.captured(5).normalized(QString::NormalizationForm_KC), m.captured(1).toDouble(),
                                m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

QString textOf(const Page &page)
{
    QStringList words;
    for (const Word &w : page)
        words.append(w.text);
    return words.join(QLatin1Char(' '));
}

const Word *find(const Page &page, const QString &text)
{
    for (const Word &w : page)
        if (w.text == text)
            return &w;
    return nullptr;
}

bool havePdfTools()
{
    return !QProcess::execute(QStringLiteral("sh"), {"-c", "command -v pdftotext pdftoppm >/dev/null"});
}

struct PrintToPdf : ::testing::Test
{
    void SetUp() override
    {
        if (!havePdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
        platform.printToFile = dir.filePath(QStringLiteral("out.pdf"));
    }
    QTemporaryDir dir;
    QtPlatform platform{builtModules()};
};

TEST_F(PrintToPdf, TextsStandAtTheirPointsInsideTheHalfInchMargin)
{
    {
        std::unique_ptr<kit::PageGraphics> g = platform.openPrintDialog(false).graphics;
        ASSERT_NE(g, nullptr);
        g->setTextFont(kit::PrintFont::Log);
        g->setTextSize(10);
        EXPECT_EQ(g->textHeight(), 12);
        g->drawString(QStringLiteral("Alpha"), 25, 40);
        g->nextPage();
        g->setTextFont(kit::PrintFont::HelpText);
        g->drawString(QStringLiteral("Beta"), 100, 720);
    }
    const std::vector<Page> pages = readPdf(platform.printToFile);
    ASSERT_EQ(pages.size(), 2u);
    const Word *alpha = find(pages[0], QStringLiteral("Alpha"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_NEAR(alpha->xMin, 36 + 25, 1.0);
    // The baseline lies within the word's box, near its bottom.
    EXPECT_LT(alpha->yMin, 36 + 40);
    EXPECT_GT(alpha->yMax, 36 + 40);
    EXPECT_NEAR(alpha->yMax - alpha->yMin, 12, 2.5);
    const Word *beta = find(pages[1], QStringLiteral("Beta"));
    ASSERT_NE(beta, nullptr);
    EXPECT_NEAR(beta->xMin, 136, 1.0);
    EXPECT_LT(beta->yMin, 756);
    EXPECT_GT(beta->yMax, 756);
}

// Printing lives in the module vellary-print, loaded at the first print.
// Without it nothing is printed, and the reason is given.
TEST(PrintWithoutItsModule, NothingIsPrintedAndTheReasonNamesTheModule)
{
    QTemporaryDir dir, empty;
    QtPlatform platform{kit::qt::ModuleFolder(empty.path())};
    platform.printToFile = dir.filePath(QStringLiteral("out.pdf"));
    const kit::PrintDialogResult result = platform.openPrintDialog(true);
    EXPECT_EQ(result.graphics, nullptr);
    EXPECT_EQ(result.unavailable,
              QStringLiteral("\"%1\" is missing").arg(QDir(empty.path()).filePath(QStringLiteral("vellary-print.so"))));
    EXPECT_FALSE(QFile::exists(platform.printToFile));
}

struct Launched : PrintToPdf
{
    void SetUp() override
    {
        PrintToPdf::SetUp();
        if (IsSkipped())
            return;
        write(QStringLiteral("vellary.txt"), "#MyProject Report\n#UseBreak False\n");
        write(QStringLiteral("vellaryprojects.txt"), "Report\n");
    }
    void write(const QString &name, const QByteArray &bytes) const { data.write(name, bytes); }
    void launch()
    {
        app = std::make_unique<vellary::App>(platform);
        app->launch();
    }
    viewtest::DataFolder data;
    std::unique_ptr<vellary::App> app;
};

TEST_F(Launched, LogPrintsThirtyEightRowsAPageOnLandscapePages)
{
    QByteArray log = "1140\n";
    for (int k = 0; k < 38; ++k)
        log += "1/5/13  9:00 AM\t1/5/13  9:30 AM\t30\tnote" + QByteArray::number(k) + "\n";
    write(QStringLiteral("vellarylog-Report.txt"), log);
    launch();

    EXPECT_FALSE(app->logWindow().printLog());

    const std::vector<Page> pages = readPdf(platform.printToFile);
    ASSERT_EQ(pages.size(), 2u) << "38 rows fill the first page; a header-only page follows";
    for (const Page &page : pages) {
        const QString text = textOf(page);
        EXPECT_TRUE(text.contains(QStringLiteral("Report Vellary Log"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Running Time (Hours : Minutes) 19 : 0")));
        const Word *minutes = find(page, QStringLiteral("Minutes"));
        const Word *notes = find(page, QStringLiteral("Notes"));
        ASSERT_TRUE(minutes && notes) << text.toStdString();
        EXPECT_NEAR(minutes->xMin, 36 + 245, 1.0);
        EXPECT_NEAR(notes->xMin, 36 + 295, 1.0);
    }
    EXPECT_TRUE(find(pages[0], QStringLiteral("note37")));
    EXPECT_FALSE(textOf(pages[1]).contains(QStringLiteral("note")));
    // The last row of the first page stands at y 80 + 37 x 12 = 524 in the
    // printable area, 36 points below the paper's edge.
    const Word *last = find(pages[0], QStringLiteral("note37"));
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->xMin, 36 + 295, 1.0);
    EXPECT_LT(last->yMin, 36 + 524);
    EXPECT_GT(last->yMax, 36 + 524);
}

// A note of many megabytes prints at once, as much of it as the paper holds:
// the page is the one that the note's first few hundred characters give.
TEST_F(Launched, LogWithANoteOfManyMegabytesPrintsAtOnceAsFarAsThePaperGoes)
{
    const QByteArray note = QByteArray("Long note ").repeated(2000000);
    auto printWithNote = [this](const QByteArray &text, qint64 *ms) {
        write(QStringLiteral("vellarylog-Report.txt"), "0\n1/5/13  9:00 AM\t1/5/13  9:30 AM\t30\t" + text + "\n");
        launch();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(app->logWindow().printLog());
        *ms = clock.elapsed();
        app.reset();
        return readPdf(platform.printToFile);
    };
    qint64 ms = 0;
    const std::vector<Page> whole = printWithNote(note, &ms);
    // A loose bound, so that a busy machine never fails it: the job takes
    // some 20 ms, and took over 6 s while the whole note was laid out.
    EXPECT_LT(ms, 5000);
    const std::vector<Page> head = printWithNote(note.left(400), &ms);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(head.size(), 1u);
    // The note starts in its column and runs on to the paper's edge.
    const Word *first = find(whole[0], QStringLiteral("Long"));
    ASSERT_NE(first, nullptr) << textOf(whole[0]).toStdString();
    EXPECT_NEAR(first->xMin, 36 + 295, 1.0);
    EXPECT_EQ(textOf(whole[0]), textOf(head[0]));
}

TEST_F(Launched, HelpPrintsWholeWithFootersAndColoursAndTheWindowCloses)
{
    write(QStringLiteral("vellarylog-Report.txt"), "0\n");
    launch();
    app->controlPanel().userPickMenu(QStringLiteral("printHelp"));
    EXPECT_FALSE(app->hasHelpWindow());

    const std::vector<Page> pages = readPdf(platform.printToFile);
    ASSERT_GE(pages.size(), 1u);
    QString all;
    for (size_t k = 0; k < pages.size(); ++k) {
        const Word *page = find(pages[k], QStringLiteral("page"));
        ASSERT_NE(page, nullptr);
        EXPECT_NEAR(page->xMin, 36 + 40, 1.0);
        EXPECT_TRUE(find(pages[k], QString::number(k + 1)));
        // The body lies within its block: 36 points in from the printable
        // area, above the footer.
        for (const Word &w : pages[k]) {
            if (w.yMax < 36 + 700) {
                EXPECT_GE(w.xMin, 72 - 1) << w.text.toStdString();
                EXPECT_LE(w.xMax, 72 + 492 + 1) << w.text.toStdString();
                EXPECT_GE(w.yMin, 72 - 1) << w.text.toStdString();
            }
        }
        all += textOf(pages[k]) + QLatin1Char(' ');
    }
    for (const char *heading : {"Vellary Control Panel:", "Vellary Menu Item:", "Vellary Log:", "Break Alert:", "Misc:",
                                "(DO NOT USE THE VELLARY / HIDE VELLARY)"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(heading))) << heading;
    EXPECT_EQ(all.count(QStringLiteral("Vellary Control Panel:")), 1) << "no line printed twice";

    // The passages show in blue and in red.
    const QString png = dir.filePath(QStringLiteral("page"));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), platform.printToFile, png}),
        0);
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(images.size(), 1);
    const QImage image(dir.filePath(images[0]));
    int blue = 0, red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
            red += c.red() > 200 && c.blue() < 80 && c.green() < 80;
        }
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(red, 100);
}

} // namespace
