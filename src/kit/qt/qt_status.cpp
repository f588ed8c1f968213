#include "qt_status.h"

#include "qt_style.h"

#include <QCursor>
#include <QIconEngine>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <iterator>
#include <utility>
#include <vector>

namespace kit::qt {

QPixmap StatusView::sign(int size, bool running)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = running ? QColor(0xFF, 0x12, 0x0C) : QColor(0x80, 0x80, 0x80);
    const double s = size;
    // The ring's pen is a tenth of the size, never under one pixel; at 16 px it is 1.6 wide.
    const double ring = std::max(1.0, s * 0.1);
    // Inset by half the pen plus 4% on each side so the stroke stays inside the pixmap: at 16 px
    // the rectangle starts at 1.44 and spans 13.12.
    const QRectF outer(ring / 2 + s * 0.04, ring / 2 + s * 0.04, s - ring - s * 0.08, s - ring - s * 0.08);
    p.setPen(QPen(color, ring));
    p.setBrush(running ? QBrush(QColor(0xFF, 0xF0, 0xEE)) : QBrush(Qt::NoBrush));
    p.drawEllipse(outer);
    // The centre: a filled dot while running, a small ring while stopped.
    const double r = s * 0.2;
    // The centre's radius is a fifth of the size, so at 16 px the dot is 6.4 px across.
    const QRectF centre(s / 2 - r, s / 2 - r, 2 * r, 2 * r);
    if (running) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
    } else {
        p.setPen(QPen(color, std::max(1.0, s * 0.07)));
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(centre);
    return pixmap;
}

namespace {

// The sign's sizes, each drawn when first asked for, and picked as Qt picks
// among the pixmaps of an icon: the smallest that is at least as large as
// asked, else the largest; drawing it smaller is the single pixmap's own
// icon's work, so that every mode and size comes out as from an icon that
// holds all six.
class SignEngine : public QIconEngine
{
public:
    explicit SignEngine(bool running) : running_(running) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical pixels; scaling by the device's ratio makes a 16x16
        // rectangle on a ratio-2 screen use the 32 px sign.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        drawnFor(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // A chosen size larger than asked is scaled down to fit: asked 20x20, the area 400 picks
        // 22, reported as 20x20.
        QSize actual(sizeFor(size), sizeFor(size));
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> all;
        for (const int s : Sizes)
            all.append(QSize(s, s));
        return all;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("VellarySign"); }
    QIconEngine *clone() const override { return new SignEngine(*this); }

private:
    static constexpr int Sizes[] = {16, 22, 24, 32, 48, 64};

    static int sizeFor(const QSize &asked)
    {
        // Sizes are matched by area, so a non-square request counts as a whole; 100x100 exceeds
        // 64*64 and gets 64, and an empty request gets 16.
        const qint64 area = qint64(asked.width()) * asked.height();
        for (const int s : Sizes)
            if (qint64(s) * s >= area)
                return s;
        return Sizes[std::size(Sizes) - 1];
    }
    const QIcon &drawnFor(const QSize &asked)
    {
        const int s = sizeFor(asked);
        // A linear search over at most six kept icons; clone copies them along with the look.
        for (const auto &[size, icon] : drawn_)
            if (size == s)
                return icon;
        drawn_.emplace_back(s, QIcon(StatusView::sign(s, running_)));
        return drawn_.back().second;
    }

    bool running_;
    std::vector<std::pair<int, QIcon>> drawn_;
};

} // namespace

// ---------------------------------------------------------------- stand-in window

StatusWindow::StatusWindow(std::function<void()> onClick, std::function<void()> onDoubleClick)
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      onClick_(std::move(onClick)), onDoubleClick_(std::move(onDoubleClick))
{
    // Plain text, so the title is never read as markup.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    setMargin(4);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(std::max(11.0, f.pointSizeF() * 1.2));
    setFont(f);
    setWindowTitle(QStringLiteral("Vellary"));
}

void StatusWindow::setTitle(const QString &title)
{
    setText(title);
    adjustSize();
    placeAtTopRight();
}

void StatusWindow::placeAtTopRight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // right() is the last pixel column, hence the +1: with an area 0..1919 and a 200 px window, x
    // is 1712, eight pixels in from the edge.
    move(area.right() + 1 - width() - 8, area.top() + 8);
}

void StatusWindow::mousePressEvent(QMouseEvent *event)
{
    // Either button opens the menu; other buttons do nothing.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        onClick_();
}

void StatusWindow::mouseDoubleClickEvent(QMouseEvent *) { onDoubleClick_(); }

// ---------------------------------------------------------------- view

StatusView::StatusView(StatusItem &item) : item_(item), menu_(std::make_unique<QMenu>())
{
    connect(&item_, &StatusItem::changed, this, &StatusView::sync);
    // Called once here so that the first appearance is posted even if the item never changes.
    sync();
}

StatusView::~StatusView()
{
    // The tray must let go of the menu before the menu goes.
    if (tray_)
        tray_->setContextMenu(nullptr);
}

QIcon StatusView::iconFor(bool running) { return QIcon(new SignEngine(running)); }

bool StatusView::event(QEvent *event)
{
    if (event->type() != AppearEvent)
        return QObject::event(event);
    // From now on every sync draws at once.
    appearance_ = Appearance::Due;
    sync();
    return true;
}

void StatusView::sync()
{
    if (!item_.inStatusBar())
        return;
    if (appearance_ != Appearance::Due) {
        // The first appearance waits for the windows that the same turn of
        // the event loop shows (the launch's control panel): joining the tray
        // takes milliseconds of talk with the desktop that the control panel
        // need not wait for. What changes meanwhile is shown then.
        if (appearance_ == Appearance::NotAsked)
            QCoreApplication::postEvent(this, new QEvent(AppearEvent), Qt::LowEventPriority);
        // Changes arriving before the event only mark Posted; no second event is posted, and the
        // event's own sync shows the latest state.
        appearance_ = Appearance::Posted;
        return;
    }
    // Rebuilt on every sync, since a menu change leaves the title and look, and so the check
    // below, untouched.
    rebuildMenu();
    if (!tray_ && !window_) {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            tray_ = new QSystemTrayIcon(this);
            tray_->setContextMenu(menu_.get());
            connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    clicked(QCursor::pos());
                else if (reason == QSystemTrayIcon::DoubleClick)
                    item_.userDoubleClick();
            });
        } else {
            // The menu opens just below the window's bottom-left corner.
            window_ =
                std::make_unique<StatusWindow>([this] { clicked(window_->mapToGlobal(QPoint(0, window_->height()))); },
                                               [this] { item_.userDoubleClick(); });
        }
    }
    if (shown_ && item_.title() == shownTitle_ && item_.running() == shownRunning_)
        return;
    shown_ = true;
    shownTitle_ = item_.title();
    shownRunning_ = item_.running();
    if (tray_) {
        tray_->setIcon(iconOf(shownRunning_));
        tray_->setToolTip(shownTitle_);
        tray_->show();
    } else {
        window_->setTitle(shownTitle_);
        window_->setToolTip(shownTitle_);
        window_->show();
    }
}

const QIcon &StatusView::iconOf(bool running)
{
    QIcon &icon = running ? runningIcon_ : stoppedIcon_;
    // Null only before first use: the engine's icon never reports null, so each look is built
    // once.
    if (icon.isNull())
        icon = iconFor(running);
    return icon;
}

void StatusView::rebuildMenu()
{
    QStringList titles;
    std::vector<bool> enabled;
    for (const StatusMenuItem &entry : item_.menu()) {
        titles.append(entry.title);
        enabled.push_back(entry.enabled);
    }
    // With an empty item menu this never returns early, but the rebuild then adds nothing.
    if (titles == builtTitles_ && enabled == builtEnabled_ && !menu_->isEmpty())
        return;
    builtTitles_ = titles;
    builtEnabled_ = enabled;
    menu_->clear();
    for (int i = 0; i < titles.size(); ++i) {
        // The titles are shown exactly, leading blanks and all.
        QAction *action = menu_->addAction(literalCaption(titles[i]));
        action->setEnabled(enabled[size_t(i)]);
        // Actions are recreated on each rebuild, so the captured index always matches the item's
        // current menu.
        connect(action, &QAction::triggered, this, [this, i] { item_.userPick(i); });
    }
}

void StatusView::clicked(const QPoint &menuAt)
{
    // An empty menu is not popped up, yet the click still reaches the item.
    if (!menu_->isEmpty())
        menu_->popup(menuAt);
    item_.userClick();
}

} // namespace kit::qt
