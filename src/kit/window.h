#pragma once
// A window as named state: its frame, its controls by name, its menu bar and
// the menu handlers bound to item names.

#include "controls.h"
#include "menu.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Platform;

struct WindowFrame
{
    bool closeButton = true;
    bool minimizeButton = true;
    bool maximizeButton = false;
    bool resizable = false;
};

class Window : public QObject
{
    Q_OBJECT
public:
    // shownWhenMade: whether construct() shows the window at its end; a
    // window made hidden waits for a show().
    Window(Platform &platform, QString title, int width, int height, WindowFrame frame, bool shownWhenMade = true);
    ~Window() override;

    // Makes the window, in this order: its menu bar, place and size
    // (layout), all of its controls with their places, texts and styles and
    // their handlers bound (createControls), its menu handlers
    // (addMenuHandlers), its view, the controls' onOpen handlers in creation
    // order, the window's own open(), and it is shown when shownWhenMade
    // says so. The application keeps
    // the window before it runs this, so that whatever the building calls
    // reaches this same window.
    void construct();

    Platform &platform() const { return platform_; }

    const QString &title() const { return title_; }
    void setTitle(const QString &title);
    int top() const { return top_; }
    void setTop(int top);
    int left() const { return left_; }
    void setLeft(int left);
    int width() const { return width_; }
    int height() const { return height_; }
    void setHeight(int height);
    const WindowFrame &frame() const { return frame_; }
    // Moves the window where the user can see it whole when its place would
    // leave part of it off every screen; a place that shows it whole is kept.
    void placeOnScreen();

    // Shown: makes the window visible and brings it to the front.
    bool isShown() const { return shown_; }
    void show();
    // Redraw at once.
    void refresh();

    MenuBar *menuBar() const { return menuBar_; }
    void setMenuBar(MenuBar *bar) { menuBar_ = bar; }

    template <class T, class... Args>
    T &add(const QString &name, Args &&...args)
    {
        auto owned = std::make_unique<T>(*this, name, std::forward<Args>(args)...);
        T &ref = *owned;
        controls_.push_back(std::move(owned));
        return ref;
    }
    // The common controls as a window's layout places them: place and size,
    // text, text style and place in the focus order.
    Label &addLabel(const QString &name, const QRect &place, const QString &text, const TextStyle &style, int tab = -1);
    TextField &addTextField(const QString &name, const QRect &place, const QString &text, const TextStyle &style,
                            int tab);
    PushButton &addPushButton(const QString &name, const QRect &place, const QString &caption, const TextStyle &style,
                              int tab);

    // Every control in creation order.
    std::vector<Control *> controls() const;
    Control *control(const QString &name) const;
    template <class T>
    T *find(const QString &name) const;

    Control *focus() const { return focus_; }
    void setFocus(Control *control);
    // The view reports where the user put the keyboard focus.
    void userFocused(Control *control) { focus_ = control; }

    PushButton *defaultButton() const;
    void makeDefault(PushButton *button, bool on);

    // Menu handlers bound by item name for this window.
    void bindMenuHandler(const QString &itemName, std::function<bool()> handler);
    bool hasMenuHandler(const QString &itemName) const { return menuHandlers_.contains(itemName); }
    // The user picked a menu item while this window is active: this window's
    // handler first, then the application-wide handler of that name.
    void userPickMenu(const QString &itemName);
    std::function<bool(const QString &itemName)> applicationMenuHandler;
    // Raised before the menus are shown.
    std::function<void()> onEnableMenuItems;

    // The user pressed Return: the default button acts.
    void userPressReturn();
    // The first button marked as the cancel button, or nothing.
    PushButton *cancelButton() const;
    // The user pressed Escape: the cancel button acts.
    void userPressEscape();
    // The user closed the window with its close button.
    void userClose();
    // Run when the user or code closes the window.
    std::function<void()> onClose;
    // Closes the window: its onClose runs, then the window and its
    // controls are gone from the screen. The application makes a new one on
    // the next use of a window that can be closed. A close asked for while
    // onClose still runs (from a message box it shows) does nothing.
    void close();
    bool isClosed() const { return closed_; }
    // Whether onClose is running now.
    bool isClosing() const { return closing_; }
    // Shows the window modally: returns once it has closed.
    void showModal();

    // Makes the window's view; construct() does it once the controls exist.
    void attachView();

protected:
    // The steps of construct(), each empty unless the window has one; open()
    // runs once the window and its controls are made and opened.
    virtual void layout() {}
    virtual void createControls() {}
    virtual void addMenuHandlers() {}
    virtual void open() {}

signals:
    void changed();
    void refreshRequested();
    void showRequested();
    void focusRequested(kit::Control *control);
    void controlAdded(kit::Control *control);
    void closed();

private:
    friend class Control;
    Platform &platform_;
    QString title_;
    int top_ = 0, left_ = 0, width_, height_;
    WindowFrame frame_;
    bool shownWhenMade_;
    bool shown_ = false;
    bool closed_ = false;
    bool closing_ = false;
    MenuBar *menuBar_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    Control *focus_ = nullptr;
    QHash<QString, std::function<bool()>> menuHandlers_;
};

template <class T>
T *Window::find(const QString &name) const
{
    for (const auto &c : controls_)
        if (auto *t = qobject_cast<T *>(c.get()))
            if (t->objectName() == name)
                return t;
    return nullptr;
}

} // namespace kit
