#include "qt_veil.h"

#include "qt_veil_paint.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kit::qt {

namespace {

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether a compositing manager runs on the X screen Qt shows its windows
// on: it owns that screen's selection _NET_WM_CM_S<n>. When the X server
// gives no answer the answer is no, since the veil over a picture of the
// screen looks right with a compositing manager too.
bool x11Composites(xcb_connection_t *connection)
{
    // The screen of $DISPLAY, the one Qt opened.
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// The screen's pixels within a rectangle of the desktop.
QImage grabScreen(const QRect &rect)
{
    QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect onScreen = rect.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()).toImage();
}

} // namespace

// ---------------------------------------------------------------- desktop

VeilDesktop VeilDesktop::current()
{
    VeilDesktop desktop;
    desktop.composites = [] {
        // The offscreen platform answers for X11 too, with no connection.
        const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        return !connection || x11Composites(connection);
    };
    desktop.grab = grabScreen;
    return desktop;
}

// ---------------------------------------------------------------- window

namespace {

QImage newPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // Text is measured at the screen's resolution; the picture draws it at
    // the same one so that measured and drawn widths agree.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        picture.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
        picture.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
    }
    return picture;
}

} // namespace

class VeilWidget : public QWidget
{
public:
    explicit VeilWidget(QtVeilWindow &owner)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                               Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint |
                               Qt::WindowDoesNotAcceptFocus),
          owner_(owner)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("Vellary"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &picture = owner_.paintedPicture();
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (owner_.background().isNull()) {
            // The desktop's compositing manager blends the veil with the
            // windows beneath.
            p.drawImage(0, 0, picture);
            return;
        }
        // No one blends it: the veil is blended here with the picture of
        // the screen beneath, and the window is opaque.
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, owner_.background());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, picture);
    }

private:
    QtVeilWindow &owner_;
};

QtVeilWindow::QtVeilWindow(VeilDesktop desktop) : desktop_(std::move(desktop)) {}

QtVeilWindow::~QtVeilWindow() = default;

bool QtVeilWindow::create(const QRect &area)
{
    if (widget_)
        return true;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return false;
    if (area.isEmpty())
        return false;
    widget_ = std::make_unique<VeilWidget>(*this);
    widget_->setGeometry(area);
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, widget_.get(), [this] { showOverPicture(); });
    return true;
}

void QtVeilWindow::show() { setShown(true); }

void QtVeilWindow::hide() { setShown(false); }

void QtVeilWindow::setShown(bool on)
{
    if (!widget_)
        return;
    shown_ = on;
    if (pending_)
        return;
    pending_ = true;
    // Applied on the next turn of the event loop, so that a veil shown and
    // hidden again by one handler (as at launch) never flashes.
    QTimer::singleShot(0, widget_.get(), [this] {
        pending_ = false;
        applyShown();
    });
}

void QtVeilWindow::applyShown()
{
    if (!shown_) {
        settle_.stop();
        widget_->hide();
        // The pictures of a whole screen are kept only while it is shown.
        picture_ = QImage();
        background_ = QImage();
        return;
    }
    if (widget_->isVisible() || settle_.isActive())
        return;
    // Asked at each showing, as a compositing manager may start or stop
    // meanwhile.
    if (!desktop_.composites || desktop_.composites()) {
        background_ = QImage();
        widget_->show();
        return;
    }
    // The picture of the screen is taken while the veil is still hidden, a
    // moment after it was asked for: the menu that asked for it has just
    // closed, and the windows it covered are still to be redrawn. It is kept
    // while the veil shows, since what lies beneath is covered then and a
    // later picture would hold the veil itself. (A window beneath that
    // changes while the veil shows keeps its old look under the veil.)
    settle_.start(SettleMs);
}

void QtVeilWindow::showOverPicture()
{
    if (!shown_ || widget_->isVisible())
        return;
    background_ = desktop_.grab ? desktop_.grab(widget_->geometry()) : QImage();
    widget_->show();
}

bool QtVeilWindow::isShown() const { return widget_ && shown_; }

QSize QtVeilWindow::size() const { return widget_ ? widget_->size() : QSize(); }

void QtVeilWindow::setMessage(const QString &text, double pointSize)
{
    message_ = text;
    pointSize_ = pointSize;
    pictureStale_ = true;
    if (widget_)
        widget_->update();
}

const QImage &QtVeilWindow::paintedPicture()
{
    const QSize size = widget_->size();
    if (picture_.size() != size) {
        picture_ = newPicture(size);
        pictureStale_ = true;
    }
    if (pictureStale_) {
        veil::paint(picture_, message_, pointSize_);
        pictureStale_ = false;
    }
    return picture_;
}

QWidget *QtVeilWindow::widget() const { return widget_.get(); }

} // namespace kit::qt
