#include "qt_overlay.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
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

QColor colorOf(const Rgba &c)
{
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.r)), float(unit(c.g)), float(unit(c.b)), float(unit(c.a)));
}

} // namespace

// ---------------------------------------------------------------- drawing

void ImageContext::resize(QSize size)
{
    if (size_ == size)
        return;
    size_ = size;
    if (!image_.isNull())
        allocate();
}

void ImageContext::allocate()
{
    image_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    // Text is measured at the screen's resolution; the image draws it at the
    // same one so that measured and drawn widths agree.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        image_.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
        image_.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
    }
    image_.fill(Qt::transparent);
}

QImage *ImageContext::paintable()
{
    if (image_.isNull() && !size_.isEmpty())
        allocate();
    return image_.isNull() ? nullptr : &image_;
}

QRectF ImageContext::toImage(const QRectF &rect) const
{
    return QRectF(rect.x(), double(size_.height()) - rect.y() - rect.height(), rect.width(), rect.height());
}

void ImageContext::clearRect(const QRectF &rect)
{
    QImage *image = paintable();
    if (!image)
        return;
    QPainter p(image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(toImage(rect), Qt::transparent);
}

void ImageContext::fillRect(const QRectF &rect)
{
    QImage *image = paintable();
    if (!image)
        return;
    QPainter p(image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(toImage(rect), colorOf(fill_));
}

QColor ImageContext::strokeColor() const { return colorOf(stroke_); }

// ---------------------------------------------------------------- text

QtTextLayout::QtTextLayout(QString text, double pointSize, bool bold)
    : text_(std::move(text)), font_(QApplication::font()), drawable_(pointSize > 0)
{
    font_.setBold(bold);
    if (drawable_)
        font_.setPointSizeF(pointSize);
}

int QtTextLayout::breakLine(int start, double width)
{
    if (!drawable_ || start < 0 || start >= length() || width <= 0)
        return start;
    QTextLayout layout(text_.mid(start), font_);
    QTextOption option;
    // Between words where it can; a word longer than the line is cut.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    int end = start;
    if (line.isValid()) {
        line.setLineWidth(width);
        // Qt puts at least one character on a line; it must also fit.
        if (line.naturalTextWidth() <= width)
            end = start + line.textLength();
    }
    layout.endLayout();
    return end;
}

TextLayout::Metrics QtTextLayout::measureText(int start, int length)
{
    if (!drawable_)
        return {};
    QString run = text_.mid(start, length);
    // The blank a line broke after takes no room in it.
    while (run.endsWith(QLatin1Char(' ')))
        run.chop(1);
    const QFontMetricsF metrics(font_);
    return {0.0, metrics.horizontalAdvance(run), metrics.ascent(), metrics.descent()};
}

void QtTextLayout::drawText(DrawContext &context, int start, int length, double x, double y)
{
    auto *image = dynamic_cast<ImageContext *>(&context);
    QImage *target = image && drawable_ ? image->paintable() : nullptr;
    if (!target)
        return;
    QPainter p(target);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font_);
    p.setPen(Qt::black);
    p.drawText(image->toImage(x, y), text_.mid(start, length));
}

// ---------------------------------------------------------------- desktop

OverlayDesktop OverlayDesktop::current()
{
    OverlayDesktop desktop;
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

class OverlayWidget : public QWidget
{
public:
    explicit OverlayWidget(QtOverlayWindow &owner)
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
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (owner_.background().isNull()) {
            // The desktop's compositing manager blends the veil with the
            // windows beneath.
            p.drawImage(0, 0, owner_.image());
            return;
        }
        // No one blends it: the veil is blended here with the picture of
        // the screen beneath, and the window is opaque.
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, owner_.background());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, owner_.image());
    }
    void moveEvent(QMoveEvent *) override { owner_.boundsChanged(geometry()); }
    void resizeEvent(QResizeEvent *) override { owner_.boundsChanged(geometry()); }

private:
    QtOverlayWindow &owner_;
};

QtOverlayWindow::QtOverlayWindow(OverlayDesktop desktop) : desktop_(std::move(desktop)) {}

QtOverlayWindow::~QtOverlayWindow() = default;

int QtOverlayWindow::create(int left, int top, int width, int height)
{
    if (widget_)
        return 0;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return -1;
    if (width <= 0 || height <= 0)
        return -2;
    bounds_ = QRect(left, top, width, height);
    context_.resize(bounds_.size());
    widget_ = std::make_unique<OverlayWidget>(*this);
    widget_->setGeometry(bounds_);
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, widget_.get(), [this] { showOverPicture(); });
    return 0;
}

void QtOverlayWindow::show() { setShown(true); }

void QtOverlayWindow::hide() { setShown(false); }

void QtOverlayWindow::setShown(bool on)
{
    if (!widget_)
        return;
    shown_ = on;
    if (pending_)
        return;
    pending_ = true;
    // Applied on the next turn of the event loop, so that an overlay shown
    // and hidden again by one handler (as at launch) never flashes.
    QTimer::singleShot(0, widget_.get(), [this] {
        pending_ = false;
        applyShown();
    });
}

void QtOverlayWindow::applyShown()
{
    if (!shown_) {
        settle_.stop();
        widget_->hide();
        // The pictures of a whole screen are kept only while it is shown.
        context_.release();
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
    // The picture of the screen is taken while the overlay is still hidden,
    // a moment after it was asked for: the menu that asked for it has just
    // closed, and the windows it covered are still to be redrawn. It is kept
    // while the overlay shows, since what lies beneath is covered then and a
    // later picture would hold the veil itself. (A window beneath that
    // changes while the veil shows keeps its old look under the veil.)
    settle_.start(SettleMs);
}

void QtOverlayWindow::showOverPicture()
{
    if (!shown_ || widget_->isVisible())
        return;
    background_ = desktop_.grab ? desktop_.grab(bounds_) : QImage();
    widget_->show();
}

bool QtOverlayWindow::isShown() const { return widget_ && shown_; }

int QtOverlayWindow::width() const { return widget_ ? bounds_.width() : 0; }

int QtOverlayWindow::height() const { return widget_ ? bounds_.height() : 0; }

void QtOverlayWindow::flush()
{
    if (widget_)
        widget_->update();
}

std::unique_ptr<TextLayout> QtOverlayWindow::layoutText(const QString &text, double pointSize, bool bold)
{
    return std::make_unique<QtTextLayout>(text, pointSize, bold);
}

QWidget *QtOverlayWindow::widget() const { return widget_.get(); }

void QtOverlayWindow::boundsChanged(const QRect &geometry)
{
    // Qt also reports the first placement; only a real change repaints.
    if (!widget_ || geometry == bounds_)
        return;
    bounds_ = geometry;
    context_.resize(bounds_.size());
    if (onBoundsChanged)
        onBoundsChanged();
}

} // namespace kit::qt
