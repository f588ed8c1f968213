#pragma once
// The headless platform of the tests: one virtual clock drives the elapsed
// clock, the wall clock ("now", which a test may also set back or forward or
// move to another zone) and every timer; message boxes answer from a script
// and record what they showed; the overlay, the sound and the status item
// record what was done to them.

#include "headless_printing.h"
#include "overlay.h"
#include "platform.h"
#include "statusitem.h"
#include "window.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace headless {

class VirtualTimers : public kit::TimerEngine
{
public:
    explicit VirtualTimers(qint64 &nowMs) : nowMs_(nowMs) {}
    void start(kit::Timer &timer, std::int32_t intervalMs, bool repeating) override;
    void stop(kit::Timer &timer) override;
    // Runs every timer that falls due up to now + ms, each at its own moment.
    void advance(qint64 ms);
    bool armed(const kit::Timer &timer) const { return entries_.count(&timer) != 0; }
    // Milliseconds until the timer fires; -1 when it is not counting.
    qint64 remaining(const kit::Timer &timer) const;

private:
    struct Entry
    {
        qint64 due;
        qint64 interval;
        bool repeating;
        quint64 order;
    };
    qint64 &nowMs_;
    std::map<const kit::Timer *, Entry> entries_;
    quint64 order_ = 0;
};

// A text layout of fixed metrics: every character is charWidth wide, and a
// line breaks after the last blank that lets it fit.
class FakeLayout : public kit::TextLayout
{
public:
    FakeLayout(QString text, double charWidth, double ascent, double descent);
    int length() const override { return int(text_.size()); }
    int breakLine(int start, double width) override;
    Metrics measureText(int start, int length) override;
    void drawText(kit::DrawContext &context, int start, int length, double x, double y) override;

    struct Drawn
    {
        QString text;
        double x, y;
    };
    std::vector<Drawn> *sink = nullptr;

private:
    QString text_;
    double charWidth_, ascent_, descent_;
};

class RecordingContext : public kit::DrawContext
{
public:
    void clearRect(const QRectF &rect) override
    {
        ops.push_back(QStringLiteral("clear %1x%2").arg(rect.width()).arg(rect.height()));
    }
    void fillRect(const QRectF &rect) override
    {
        ops.push_back(QStringLiteral("fill %1x%2").arg(rect.width()).arg(rect.height()));
        lastFill = fill;
    }
    void setFillColor(const kit::Rgba &color) override { fill = color; }
    void setStrokeColor(const kit::Rgba &color) override { stroke = color; }
    void flush() override { ++flushes; }
    QStringList ops;
    kit::Rgba fill, stroke, lastFill;
    int flushes = 0;
};

class FakeOverlay : public kit::OverlayWindow
{
public:
    int create(int left, int top, int width, int height) override;
    void show() override { shown_ = created_; }
    void hide() override { shown_ = false; }
    bool isShown() const override { return shown_; }
    int width() const override { return created_ ? width_ : 0; }
    int height() const override { return created_ ? height_ : 0; }
    kit::DrawContext &context() override { return context_; }
    void flush() override { ++flushes; }
    std::unique_ptr<kit::TextLayout> layoutText(const QString &text, double pointSize, bool bold) override;

    // Test settings and records.
    int createResult = 0;
    double ascentPerPoint = 0.75, descentPerPoint = 0.25, widthPerPoint = 0.5;
    int left = 0, top = 0;
    double lastPointSize = 0;
    bool lastBold = false;
    std::vector<FakeLayout::Drawn> drawn;
    RecordingContext context_;
    int flushes = 0;

private:
    bool created_ = false;
    bool shown_ = false;
    int width_ = 0, height_ = 0;
};

class FakeSound : public kit::Sound
{
public:
    explicit FakeSound(std::vector<qint64> &plays, const qint64 &nowMs) : plays_(plays), nowMs_(nowMs) {}
    void play() override { plays_.push_back(nowMs_); }

private:
    std::vector<qint64> &plays_;
    const qint64 &nowMs_;
};

// An HTTP socket whose answer the test gives: it records what was asked and
// delivers a body or an error code when the test says so.
class FakeHTTPSocket : public kit::HTTPSocket
{
public:
    explicit FakeHTTPSocket(std::vector<FakeHTTPSocket *> &live) : live_(live) { live_.push_back(this); }
    ~FakeHTTPSocket() override;

    // The answer arrives, as from the event loop.
    void answerPage(const QByteArray &body, int status = 200) { deliverPage(status, body); }
    void answerError(int code) { deliverError(code); }

    QStringList requested;
    bool abandoned = false;

protected:
    void startGet(const QString &url) override { requested.append(url); }
    void abandon() override { abandoned = true; }

private:
    std::vector<FakeHTTPSocket *> &live_;
};

// What the test answers to a message dialog, and what the dialog showed.
struct ShownDialog
{
    kit::MessageDialog dialog;
    kit::MessageDialog::Answer answer;
};

class Platform : public kit::Platform
{
public:
    // The clock starts at the given date and time, to the millisecond as a
    // real clock reads, and reads in that moment's zone (a QTimeZone such as
    // America/New_York, or the process's local time); advance() moves it on
    // by milliseconds of real time, across any daylight-saving change.
    explicit Platform(const QDateTime &start = QDateTime(QDate(2013, 1, 5), QTime(9, 0, 0)));
    ~Platform() override;

    // The wall clock: the start moved on by the time passed and by the steps
    // it was set, read in the zone set last (at first the start's).
    QDateTime now() const override
    {
        const QDateTime wall = start_.addMSecs(nowMs_ + wallStepMs_);
        return zone_.isValid() ? wall.toTimeZone(zone_) : wall;
    }
    kit::TimerEngine &timers() override { return timers_; }
    void messageBox(const QString &text) override;
    Answer askYesNo(const QString &text) override;
    void debugLog(const QString &line) override { debugLines.append(line); }
    QSize availableScreenSize() const override { return screen; }
    std::vector<QRect> screenAreas() const override
    {
        return screens.empty() ? std::vector<QRect>{QRect(QPoint(0, 0), screen)} : screens;
    }
    QMargins windowFrame(const kit::Window &) const override { return frame; }
    QString preferencesFolder() override;
    QString preferencesFolderError() const override { return folderError; }
    std::unique_ptr<kit::Sound> loadSound(const QString &resourceName) override;
    void attachWindow(kit::Window &window) override { windows.push_back(&window); }
    void attachStatusItem(kit::StatusItem &item) override { statusItem = &item; }
    std::unique_ptr<kit::OverlayWindow> newOverlayWindow() override;
    void quit(int exitCode) override { quitCodes.push_back(exitCode); }
    // A modal window: the test's script runs while it is up (answering a
    // request, pressing a button); the window is expected closed after it.
    void runModal(kit::Window &window) override
    {
        modalWindows.push_back(&window);
        if (onModal)
            onModal(window);
    }
    std::vector<kit::Window *> modalWindows;
    std::function<void(kit::Window &)> onModal;

    // The print dialog: recorded with the moment it opened; onPrintDialog
    // runs while it is up (the clock may move on); then it prints or is
    // cancelled as printer.confirm says. With printer.unavailable set no
    // dialog opens, and printing is not available for that reason.
    kit::PrintDialogResult openPrintDialog(bool landscape) override;
    std::function<void()> onPrintDialog;
    RecordingPrinter printer;

    // HTTP: the sockets that exist, oldest first; each records its requests.
    std::unique_ptr<kit::HTTPSocket> newHTTPSocket() override;
    std::vector<FakeHTTPSocket *> sockets;
    int socketsMade = 0;
    // The addresses handed to the browser or the mail program, and the beeps.
    void showURL(const QString &address) override { shownURLs.append(address); }
    void beep() override { beeps.push_back(int(messages.size())); }
    QStringList shownURLs;
    // For each beep, how many message boxes had been shown before it.
    std::vector<int> beeps;
    // Message dialogs answer from the script in order; one with no answer
    // left fails the running test and is answered None.
    kit::MessageDialog::Answer showMessageDialog(const kit::MessageDialog &dialog) override;
    std::deque<kit::MessageDialog::Answer> dialogAnswers;
    std::vector<ShownDialog> dialogs;

    // Moves the virtual clock on, firing the timers that fall due on the way.
    void advance(qint64 ms) { timers_.advance(ms); }
    void advanceMinutes(qint64 minutes) { advance(minutes * 60 * 1000); }
    void advanceSeconds(qint64 seconds) { advance(seconds * 1000); }
    // The elapsed clock: the virtual time passed since the start.
    qint64 elapsedMs() const override { return nowMs_; }
    // The system clock is set back (negative) or forward, or the desktop
    // moves to another zone: the wall clock reads otherwise from then on, and
    // no time passes (the elapsed clock and the timers stay where they are).
    void stepWallClock(qint64 ms) { wallStepMs_ += ms; }
    void stepWallClockMinutes(qint64 minutes) { stepWallClock(minutes * 60 * 1000); }
    void setZone(const QTimeZone &zone) { zone_ = zone; }
    VirtualTimers &virtualTimers() { return timers_; }

    // The folder of the data files (a fresh temporary folder by default).
    QString folder() const { return folder_; }
    void setFolder(const QString &path) { folder_ = path; }
    QString filePath(const QString &name) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    bool fileExists(const QString &name) const;

    // Answers the next Yes/No questions in order. A question with no answer
    // left fails the running test and is answered No.
    void answerYesNo(Answer answer) { answers.push_back(answer); }
    void answerYes() { answerYesNo(Answer::Yes); }
    void answerNo() { answerYesNo(Answer::No); }

    QSize screen{1440, 900};
    // The screens' usable areas, main screen first; when empty, the one main
    // screen of the size above.
    std::vector<QRect> screens;
    // What every window's frame adds around its content area.
    QMargins frame;
    QString folderError;
    QStringList messages;
    QStringList questions;
    std::deque<Answer> answers;
    QStringList debugLines;
    std::vector<kit::Window *> windows;
    kit::StatusItem *statusItem = nullptr;
    FakeOverlay *overlay = nullptr;
    int overlayCreateResult = 0;
    std::vector<qint64> soundPlays;
    int soundLoads = 0;
    bool soundAvailable = true;
    std::vector<int> quitCodes;
    // Called when a message box is shown, with its text (after recording).
    std::function<void(const QString &)> onMessage;

private:
    QDateTime start_;
    qint64 nowMs_ = 0;
    qint64 wallStepMs_ = 0;
    QTimeZone zone_;
    VirtualTimers timers_;
    std::unique_ptr<QTemporaryDir> temp_;
    QString folder_;
};

// The status menu item of a title ("    Start Clock"), picked as a user would.
void pickStatusMenu(kit::StatusItem &item, const QString &title);

} // namespace headless
