#pragma once
// The headless platform of the tests: one virtual clock drives the elapsed
// clock, the wall clock ("now", which a test may also set back or forward or
// move to another zone) and every timer; message boxes answer from a script
// and record what they showed; the veil and the sound write what the user saw
// and heard on a timeline, and the status item records what was done to it.

#include "headless_printing.h"
#include "platform.h"
#include "statusitem.h"
#include "veil.h"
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

// What the veil showed and the sound played, in order, each line headed by
// the virtual time since the start, in minutes and seconds (with milliseconds
// when there are any): "45:00 shown 'Time for a Break!'", "45:00 sound",
// "45:01 hidden".
class Timeline
{
public:
    explicit Timeline(const qint64 &nowMs) : nowMs_(nowMs) {}
    void record(const QString &event);
    const QStringList &lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    const qint64 &nowMs_;
    QStringList lines_;
};

// A veil window that writes on the timeline each message it shows and its
// hiding.
class FakeVeil : public kit::VeilWindow
{
public:
    explicit FakeVeil(Timeline &timeline) : timeline_(timeline) {}
    bool create(const QRect &area) override;
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }
    QSize size() const override { return created_ ? area_.size() : QSize(); }
    void setMessage(const QString &text, double pointSize) override;

    // Whether create() makes it.
    bool creatable = true;
    // The area it was asked to cover, and its message and the message's size.
    QRect area() const { return area_; }
    const QString &message() const { return message_; }
    double pointSize() const { return pointSize_; }

private:
    void recordShown();
    Timeline &timeline_;
    QRect area_;
    QString message_;
    double pointSize_ = 0;
    bool created_ = false;
    bool shown_ = false;
};

class FakeSound : public kit::Sound
{
public:
    FakeSound(std::vector<qint64> &plays, const qint64 &nowMs, Timeline &timeline)
        : plays_(plays), nowMs_(nowMs), timeline_(timeline)
    {}
    void play() override
    {
        plays_.push_back(nowMs_);
        timeline_.record(QStringLiteral("sound"));
    }

private:
    std::vector<qint64> &plays_;
    const qint64 &nowMs_;
    Timeline &timeline_;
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
    std::unique_ptr<kit::VeilWindow> newVeilWindow() override;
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
    // The veil window made at launch, and whether it can be made.
    FakeVeil *veil = nullptr;
    bool veilCreatable = true;
    // What the veil showed and the sound played, and when.
    Timeline timeline{nowMs_};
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
