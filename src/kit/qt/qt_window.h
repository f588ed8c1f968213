#pragma once
// The view of a window: a top-level widget whose content area is exactly the
// window's size, with the window's menu bar above it and one child widget per
// control at the control's geometry.

#include "window.h"

#include <QHash>
#include <QMainWindow>

namespace kit::qt {

class WindowView : public QMainWindow
{
public:
    // A window already on screen when its view is made comes up on the next
    // turn of the event loop, like any change of it, brought forward if
    // asked.
    explicit WindowView(Window &window, bool bringForward = false);
    ~WindowView() override;

    Window &window() const { return window_; }
    // The content area: the window's width x height.
    QWidget *content() const { return content_; }
    // The widget that shows a control, or nothing.
    QWidget *widgetOf(const Control *control) const { return widgets_.value(control); }

    // How far the window reaches beyond its content area: the menu bar above
    // it, and the desktop's title bar and borders once it has drawn them.
    QMargins frameAroundContent();

    // Whether the window's state puts it on screen: shown, and not parked
    // above the top of the screen.
    bool wantsOnScreen() const { return wantsOnScreen(window_); }
    static bool wantsOnScreen(const Window &window);
    // Applies a change of title, size, position or visibility that is still
    // waiting for the next turn of the event loop.
    void applyPending();

    // The window is going away: its controls must not be reached any more.
    void detach();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule(bool bringForward);
    void apply();
    void makeControls();
    void setUpTabOrder();
    void focusChanged(QWidget *now);

    Window &window_;
    QWidget *content_;
    QHash<const Control *, QWidget *> widgets_;
    QHash<const QWidget *, Control *> controlOfWidget_;
    bool pending_ = false;
    bool bringForward_ = false;
    bool applying_ = false;
    bool detached_ = false;
    QMetaObject::Connection focusConnection_;
};

} // namespace kit::qt
