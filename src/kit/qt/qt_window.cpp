#include "qt_window.h"

#include "qt_controls.h"
#include "qt_menus.h"
#include "qt_style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace kit::qt {

namespace {

Qt::WindowFlags flagsOf(const WindowFrame &frame)
{
    // Only the buttons the frame has: the window manager reads them, and
    // what the user may do with the window, from the window's Motif hints.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.closeButton)
        flags |= Qt::WindowCloseButtonHint;
    if (frame.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

WindowView::WindowView(Window &window, bool bringForward)
    : QMainWindow(nullptr, flagsOf(window.frame())), window_(window)
{
    content_ = new QWidget(this);
    setCentralWidget(content_);
    // A content area that grows or shrinks shows controls or hides them.
    content_->installEventFilter(this);
    // The size follows the content area; the user cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    buildMenuBar(*menuBar(), window_);
    makeControls();

    connect(&window_, &Window::changed, this, [this] { schedule(false); });
    connect(&window_, &Window::showRequested, this, [this] { schedule(true); });
    connect(&window_, &Window::refreshRequested, content_, qOverload<>(&QWidget::update));
    connect(&window_, &Window::focusRequested, this, [this](Control *control) {
        if (QWidget *w = widgetOf(control))
            w->setFocus(Qt::OtherFocusReason);
    });
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    // The focus that the window's code gave before the view existed.
    if (QWidget *w = widgetOf(window_.focus()))
        w->setFocus(Qt::OtherFocusReason);
    if (wantsOnScreen()) {
        setWindowTitle(literalWindowTitle(window_.title()));
        content_->setFixedSize(window_.width(), window_.height());
        schedule(bringForward);
    } else {
        apply();
    }
}

WindowView::~WindowView() { detach(); }

void WindowView::detach()
{
    detached_ = true;
    disconnect(focusConnection_);
    controlOfWidget_.clear();
    widgets_.clear();
}

void WindowView::makeControls()
{
    for (Control *control : window_.controls()) {
        QWidget *w = makeControlWidget(*control, content_);
        if (!w)
            continue;
        widgets_.insert(control, w);
        controlOfWidget_.insert(w, control);
    }
    setUpTabOrder();
}

void WindowView::setUpTabOrder()
{
    std::vector<Control *> order;
    for (Control *control : window_.controls())
        if (control->tabIndex() >= 0 && takesFocus(control->kind()) && widgets_.contains(control))
            order.push_back(control);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control *a, const Control *b) { return a->tabIndex() < b->tabIndex(); });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(widgets_.value(order[i - 1]), widgets_.value(order[i]));
}

QMargins WindowView::frameAroundContent()
{
    // The layout places the menu bar also before the window is first shown,
    // and a desktop that knows its frame before showing a window tells it
    // once the window exists.
    layout()->activate();
    QMargins around(0, content_->y(), 0, std::max(0, height() - content_->y() - content_->height()));
    create();
    if (const QWindow *handle = windowHandle())
        around += handle->frameMargins();
    return around;
}

bool WindowView::wantsOnScreen(const Window &window) { return window.isShown() && window.top() + window.height() > 0; }

void WindowView::schedule(bool bringForward)
{
    bringForward_ = bringForward_ || bringForward;
    if (pending_)
        return;
    pending_ = true;
    // Applied on the next turn of the event loop: a window that one handler
    // shows and parks at once never flashes on screen.
    QTimer::singleShot(0, this, [this] { applyPending(); });
}

void WindowView::applyPending()
{
    if (pending_ && !detached_)
        apply();
}

void WindowView::apply()
{
    pending_ = false;
    const bool bringForward = std::exchange(bringForward_, false);
    setWindowTitle(literalWindowTitle(window_.title()));
    content_->setFixedSize(window_.width(), window_.height());
    if (!wantsOnScreen()) {
        hide();
        return;
    }
    applying_ = true;
    layout()->activate();
    // The window's top and left are those of the content area, below the
    // menu bar. Move only when the window is not there already, so that the
    // place a window manager settled on is not fought over.
    const QPoint wanted(window_.left(), window_.top());
    if (!isVisible() || content_->mapToGlobal(QPoint(0, 0)) != wanted)
        setGeometry(QRect(wanted - QPoint(0, content_->y()), size()));
    if (!isVisible())
        show();
    if (bringForward) {
        // Brought forward also from the dock or taskbar where it was minimised.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    }
    applying_ = false;
}

void WindowView::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || detached_ || window_.frame().minimizeButton ||
        !(windowState() & Qt::WindowMinimized))
        return;
    // A window without a minimise button cannot be minimised. Some window
    // managers (Openbox) offer it for every window whatever its hints say:
    // the window comes straight back, as one without a close button stays
    // when the window manager asks it to close.
    QTimer::singleShot(0, this, [this] {
        if (!detached_ && (windowState() & Qt::WindowMinimized))
            setWindowState(windowState() & ~Qt::WindowMinimized);
    });
}

void WindowView::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (applying_ || pending_ || detached_ || !isVisible())
        return;
    // The user moved the window: its state follows, so that the place is
    // saved with the preferences.
    const QPoint at = content_->mapToGlobal(QPoint(0, 0));
    window_.setLeft(at.x());
    window_.setTop(at.y());
}

void WindowView::closeEvent(QCloseEvent *event)
{
    // The logic decides what closing means (the control panel saves and
    // quits); a window without a close button cannot be closed at all.
    event->ignore();
    if (!detached_ && window_.frame().closeButton)
        window_.userClose();
}

void WindowView::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !detached_ && window_.defaultButton()) {
        window_.userPressReturn();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && !detached_ && window_.cancelButton()) {
        window_.userPressEscape();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool WindowView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        for (QWidget *w : std::as_const(widgets_))
            updateOnlyWhenSeen(w);
    return QMainWindow::eventFilter(watched, event);
}

void WindowView::focusChanged(QWidget *now)
{
    if (detached_)
        return;
    // The focus may sit in a part of a control's widget (a combo box's text,
    // a list's cell editor): the control is that of the nearest ancestor.
    for (QWidget *w = now; w && w != content_; w = w->parentWidget()) {
        if (Control *control = controlOfWidget_.value(w)) {
            window_.userFocused(control);
            return;
        }
    }
}

} // namespace kit::qt
