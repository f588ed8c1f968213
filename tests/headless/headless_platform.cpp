/*
 * Runs the headless test platform on one virtual millisecond counter owned by Platform.
 * VirtualTimers keeps each armed timer's due time on that counter, and advance() fires the timers
 * in due order while moving it forward. Timeline stamps veil and sound events with the same
 * counter. Questions and dialogs take scripted answers from the front of their queues, and fail
 * the running test when none are left. Data files live in a temporary folder made at construction.
 */
#include "headless_platform.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace headless {

void VirtualTimers::start(kit::Timer &timer, std::int32_t intervalMs, bool repeating)
{
    // Starting an armed timer again replaces its entry; order_ ranks timers due at the same moment
    // by when they were started.
    entries_[&timer] = Entry{nowMs_ + intervalMs, intervalMs, repeating, order_++};
}

void VirtualTimers::stop(kit::Timer &timer) { entries_.erase(&timer); }

qint64 VirtualTimers::remaining(const kit::Timer &timer) const
{
    auto it = entries_.find(&timer);
    return it == entries_.end() ? -1 : it->second.due - nowMs_;
}

void VirtualTimers::advance(qint64 ms)
{
    const qint64 target = nowMs_ + ms;
    // Each pass rescans for the earliest entry due by target, because fire() may start or stop
    // timers; e.g. timers due at 100 and 250, advance(300) from 0 fires at 100, then 250, then
    // leaves the clock at 300.
    for (;;) {
        const kit::Timer *next = nullptr;
        Entry best{};
        for (const auto &[timer, entry] : entries_) {
            if (entry.due > target)
                continue;
            if (!next || entry.due < best.due || (entry.due == best.due && entry.order < best.order)) {
                next = timer;
                best = entry;
            }
        }
        if (!next)
            break;
        // The clock reads the timer's own moment while it fires.
        nowMs_ = best.due;
        auto *timer = const_cast<kit::Timer *>(next);
        if (best.repeating)
            entries_[next] = Entry{best.due + best.interval, best.interval, true, order_++};
        timer->fire();
    }
    nowMs_ = target;
}

void Timeline::record(const QString &event)
{
    const qint64 seconds = nowMs_ / 1000;
    const qint64 ms = nowMs_ % 1000;
    // Minutes unpadded, seconds two digits: 2701500 ms gives "45:01" and then ".500".
    QString time = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (ms != 0)
        time += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    lines_.append(time + QLatin1Char(' ') + event);
}

bool FakeVeil::create(const QRect &area)
{
    area_ = area;
    // The area is kept even when creation fails; creatable alone decides.
    created_ = creatable;
    return created_;
}

void FakeVeil::show()
{
    // Showing before a successful create, or while shown, records nothing.
    if (!created_ || shown_)
        return;
    shown_ = true;
    recordShown();
}

void FakeVeil::hide()
{
    if (!shown_)
        return;
    shown_ = false;
    timeline_.record(QStringLiteral("hidden"));
}

void FakeVeil::setMessage(const QString &text, double pointSize)
{
    message_ = text;
    pointSize_ = pointSize;
    // A new message while shown records another "shown" line.
    if (shown_)
        recordShown();
}

void FakeVeil::recordShown() { timeline_.record(QStringLiteral("shown '%1'").arg(message_)); }

Platform::Platform(const QDateTime &start) : start_(start), timers_(nowMs_)
{
    temp_ = std::make_unique<QTemporaryDir>();
    folder_ = temp_->path();
}

Platform::~Platform() = default;

void Platform::messageBox(const QString &text)
{
    messages.append(text);
    if (onMessage)
        onMessage(text);
}

Platform::Answer Platform::askYesNo(const QString &text)
{
    questions.append(text);
    // An unscripted question fails the test and answers No.
    if (answers.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return Answer::No;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString Platform::preferencesFolder()
{
    // An empty folder (set by setFolder) is returned without creating anything.
    if (!folder_.isEmpty())
        QDir().mkpath(folder_);
    return folder_;
}

std::unique_ptr<kit::Sound> Platform::loadSound(const QString &)
{
    ++soundLoads;
    if (!soundAvailable)
        return nullptr;
    // Each sound shares the platform's plays list, clock and timeline.
    return std::make_unique<FakeSound>(soundPlays, nowMs_, timeline);
}

std::unique_ptr<kit::VeilWindow> Platform::newVeilWindow()
{
    auto made = std::make_unique<FakeVeil>(timeline);
    made->creatable = veilCreatable;
    // veil tracks the most recently made window; the caller owns it.
    veil = made.get();
    return made;
}

FakeHTTPSocket::~FakeHTTPSocket() { live_.erase(std::find(live_.begin(), live_.end(), this)); }

std::unique_ptr<kit::HTTPSocket> Platform::newHTTPSocket()
{
    ++socketsMade;
    return std::make_unique<FakeHTTPSocket>(sockets);
}

kit::MessageDialog::Answer Platform::showMessageDialog(const kit::MessageDialog &dialog)
{
    auto answer = kit::MessageDialog::Answer::None;
    if (dialogAnswers.empty()) {
        ADD_FAILURE() << "Unexpected message dialog: " << dialog.message.toStdString();
    } else {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    // Recorded even when unanswered, with None.
    dialogs.push_back({dialog, answer});
    return answer;
}

kit::PrintDialogResult Platform::openPrintDialog(bool landscape)
{
    // The reason is returned and no dialog is recorded.
    if (!printer.unavailable.isEmpty())
        return {nullptr, printer.unavailable};
    printer.dialogs.push_back({landscape, now()});
    if (onPrintDialog)
        onPrintDialog();
    // With no job and no reason, the caller sees a cancelled dialog.
    return {printer.confirm ? printer.startJob(landscape) : nullptr, {}};
}

QString Platform::filePath(const QString &name) const { return QDir(folder_).filePath(name); }

void Platform::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << name.toStdString();
    f.write(bytes);
}

QByteArray Platform::readFile(const QString &name) const
{
    QFile f(filePath(name));
    // A missing or unreadable file yields empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool Platform::fileExists(const QString &name) const { return QFile::exists(filePath(name)); }

void pickStatusMenu(kit::StatusItem &item, const QString &title)
{
    const auto &menu = item.menu();
    // The first item whose title matches exactly is picked by its index.
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].title == title) {
            item.userPick(int(i));
            return;
        }
    }
    ADD_FAILURE() << "no status menu item " << title.toStdString();
}

} // namespace headless
