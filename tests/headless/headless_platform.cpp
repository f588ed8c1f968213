#include "headless_platform.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace headless {

void VirtualTimers::start(kit::Timer &timer, std::int32_t intervalMs, bool repeating)
{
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
        nowMs_ = best.due;
        auto *timer = const_cast<kit::Timer *>(next);
        if (best.repeating)
            entries_[next] = Entry{best.due + best.interval, best.interval, true, order_++};
        timer->fire();
    }
    nowMs_ = target;
}

FakeLayout::FakeLayout(QString text, double charWidth, double ascent, double descent)
    : text_(std::move(text)), charWidth_(charWidth), ascent_(ascent), descent_(descent)
{}

int FakeLayout::breakLine(int start, double width)
{
    const int n = length();
    const int fit = charWidth_ > 0 ? int(width / charWidth_) : n;
    if (fit <= 0)
        return start;
    if (start + fit >= n)
        return n;
    // Break after the last blank within the fitting run; a word longer than
    // the line is cut where it must be.
    for (int i = start + fit; i > start; --i)
        if (text_.at(i - 1) == QLatin1Char(' '))
            return i;
    return start + fit;
}

kit::TextLayout::Metrics FakeLayout::measureText(int start, int length)
{
    QString run = text_.mid(start, length);
    while (run.endsWith(QLatin1Char(' ')))
        run.chop(1);
    return {0.0, double(run.size()) * charWidth_, ascent_, descent_};
}

void FakeLayout::drawText(kit::DrawContext &, int start, int length, double x, double y)
{
    if (sink)
        sink->push_back({text_.mid(start, length), x, y});
}

int FakeOverlay::create(int l, int t, int w, int h)
{
    left = l;
    top = t;
    if (createResult != 0)
        return createResult;
    created_ = true;
    width_ = w;
    height_ = h;
    return 0;
}

std::unique_ptr<kit::TextLayout> FakeOverlay::layoutText(const QString &text, double pointSize, bool bold)
{
    lastPointSize = pointSize;
    lastBold = bold;
    auto layout = std::make_unique<FakeLayout>(text, pointSize * widthPerPoint, pointSize * ascentPerPoint,
                                               pointSize * descentPerPoint);
    layout->sink = &drawn;
    return layout;
}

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
    if (!folder_.isEmpty())
        QDir().mkpath(folder_);
    return folder_;
}

std::unique_ptr<kit::Sound> Platform::loadSound(const QString &)
{
    ++soundLoads;
    if (!soundAvailable)
        return nullptr;
    return std::make_unique<FakeSound>(soundPlays, nowMs_);
}

std::unique_ptr<kit::OverlayWindow> Platform::newOverlayWindow()
{
    auto o = std::make_unique<FakeOverlay>();
    o->createResult = overlayCreateResult;
    overlay = o.get();
    return o;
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
    dialogs.push_back({dialog, answer});
    return answer;
}

kit::PrintDialogResult Platform::openPrintDialog(bool landscape)
{
    if (!printer.unavailable.isEmpty())
        return {nullptr, printer.unavailable};
    printer.dialogs.push_back({landscape, now()});
    if (onPrintDialog)
        onPrintDialog();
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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool Platform::fileExists(const QString &name) const { return QFile::exists(filePath(name)); }

void pickStatusMenu(kit::StatusItem &item, const QString &title)
{
    const auto &menu = item.menu();
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].title == title) {
            item.userPick(int(i));
            return;
        }
    }
    ADD_FAILURE() << "no status menu item " << title.toStdString();
}

} // namespace headless
