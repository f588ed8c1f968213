/*
 * Holds a window's state and controls and turns each change into signals for the view: the setters
 * emit changed() only when a value really differs, while show, refresh and setFocus emit requests.
 * The platform attaches the view, places the window and runs modal loops. construct() runs the
 * subclass's build steps in a fixed order, then the controls' onOpen handlers, then open(). Return
 * and Escape reach the default and cancel buttons, and a menu pick reaches this window's handler
 * before the application's.
 */
#include "window.h"

#include "platform.h"
#include "screens.h"

namespace kit {

Window::Window(Platform &platform, QString title, int width, int height, WindowFrame frame, bool shownWhenMade)
    : platform_(platform), title_(std::move(title)), width_(width), height_(height), frame_(frame),
      shownWhenMade_(shownWhenMade)
{}

void Window::construct()
{
    layout();
    createControls();
    addMenuHandlers();
    attachView();
    // The onOpen handlers run after the view is attached and before the window's own open(), in
    // creation order.
    for (Control *c : controls())
        if (c->onOpen)
            c->onOpen();
    open();
    if (shownWhenMade_)
        show();
}

// The controls are destroyed here, while the window's other members still exist.
Window::~Window() { controls_.clear(); }

void Window::setTitle(const QString &title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit changed();
}

void Window::setTop(int top)
{
    if (top_ == top)
        return;
    top_ = top;
    emit changed();
}

void Window::setLeft(int left)
{
    if (left_ == left)
        return;
    left_ = left;
    emit changed();
}

void Window::setHeight(int height)
{
    if (height_ == height)
        return;
    height_ = height;
    emit changed();
}

void Window::placeOnScreen()
{
    // setLeft and setTop emit changed() only when placeOnScreens moved the window.
    const QPoint at =
        placeOnScreens({left_, top_}, {width_, height_}, platform_.windowFrame(*this), platform_.screenAreas());
    setLeft(at.x());
    setTop(at.y());
}

void Window::show()
{
    shown_ = true;
    emit changed();
    emit showRequested();
}

void Window::refresh() { emit refreshRequested(); }

namespace {

template <class C>
C &placed(C &control, const QRect &place, const TextStyle &style, int tab)
{
    control.setGeometry(place.left(), place.top(), place.width(), place.height());
    control.setStyle(style);
    control.setTabIndex(tab);
    return control;
}

} // namespace

Label &Window::addLabel(const QString &name, const QRect &place, const QString &text, const TextStyle &style, int tab)
{
    Label &c = placed(add<Label>(name), place, style, tab);
    c.setText(text);
    return c;
}

TextField &Window::addTextField(const QString &name, const QRect &place, const QString &text, const TextStyle &style,
                                int tab)
{
    TextField &c = placed(add<TextField>(name), place, style, tab);
    c.setText(text);
    return c;
}

PushButton &Window::addPushButton(const QString &name, const QRect &place, const QString &caption,
                                  const TextStyle &style, int tab)
{
    PushButton &c = placed(add<PushButton>(name), place, style, tab);
    c.setCaption(caption);
    return c;
}

std::vector<Control *> Window::controls() const
{
    std::vector<Control *> out;
    out.reserve(controls_.size());
    for (const auto &c : controls_)
        out.push_back(c.get());
    return out;
}

Control *Window::control(const QString &name) const
{
    // A linear search in creation order: the first control with that name, or nullptr when there
    // is none.
    for (Control *c : controls())
        if (c->name() == name)
            return c;
    return nullptr;
}

void Window::setFocus(Control *control)
{
    focus_ = control;
    emit focusRequested(control);
}

PushButton *Window::defaultButton() const
{
    for (Control *c : controls())
        if (c->kind() == Control::Kind::PushButton && static_cast<PushButton *>(c)->default_)
            return static_cast<PushButton *>(c);
    return nullptr;
}

void Window::makeDefault(PushButton *button, bool on)
{
    if (on) {
        // At most one default button is kept: turning one on first clears any other and emits
        // changed() for it. Turning one off leaves the others as they are.
        if (PushButton *old = defaultButton(); old && old != button) {
            old->default_ = false;
            emit old->changed();
        }
    }
    // Emits nothing when the button is already in the asked state.
    if (button->default_ == on)
        return;
    button->default_ = on;
    emit button->changed();
}

void Window::bindMenuHandler(const QString &itemName, std::function<bool()> handler)
{
    menuHandlers_[itemName] = std::move(handler);
}

void Window::userPickMenu(const QString &itemName)
{
    // A handler that returns false behaves like a missing one and passes the pick on to
    // applicationMenuHandler; true stops it there.
    if (auto it = menuHandlers_.constFind(itemName); it != menuHandlers_.constEnd() && (*it)())
        return;
    if (applicationMenuHandler)
        applicationMenuHandler(itemName);
}

void Window::userPressReturn()
{
    if (PushButton *button = defaultButton())
        button->userClick();
}

PushButton *Window::cancelButton() const
{
    // The first cancel button in creation order wins when several are marked.
    for (Control *c : controls())
        if (c->kind() == Control::Kind::PushButton && static_cast<PushButton *>(c)->isCancel())
            return static_cast<PushButton *>(c);
    return nullptr;
}

void Window::userPressEscape()
{
    if (PushButton *button = cancelButton())
        button->userClick();
}

void Window::userClose() { close(); }

void Window::close()
{
    // closing_ is set before onClose runs, so a close asked for from onClose returns here. closed_
    // makes any later close do nothing.
    if (closed_ || closing_)
        return;
    closing_ = true;
    if (onClose)
        onClose();
    closing_ = false;
    closed_ = true;
    shown_ = false;
    emit changed();
    emit closed();
}

void Window::attachView() { platform_.attachWindow(*this); }

void Window::showModal()
{
    // The window is marked shown and its view asked to show before the platform's modal loop
    // starts.
    show();
    platform_.runModal(*this);
}

} // namespace kit
