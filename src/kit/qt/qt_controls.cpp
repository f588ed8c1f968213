#include "qt_controls.h"

#include "qt_listview.h"
#include "qt_styled_text.h"
#include "qt_style.h"
#include "text.h"
#include "window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace kit::qt {

namespace {

// The thin black line between the control panel's two halves, drawn from
// its end points.
class LineWidget : public QWidget
{
public:
    LineWidget(Line &line, QWidget *parent) : QWidget(parent), line_(line) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        const QPoint origin(line_.left(), line_.top());
        p.drawLine(QPoint(line_.x1, line_.y1) - origin, QPoint(line_.x2, line_.y2) - origin);
    }

private:
    Line &line_;
};

void setTextColor(QWidget *w, QPalette::ColorRole role, const QString &color)
{
    QPalette p = w->palette();
    const QColor c(color);
    // Disabled controls keep the desktop's greyed colour.
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    w->setPalette(p);
}

// Sets a line edit's text and keeps the caret where it was, as far as the
// new text reaches.
void setTextKeepingCaret(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    const int caret = edit->cursorPosition();
    QSignalBlocker block(edit);
    edit->setText(text);
    edit->setCursorPosition(std::min(caret, int(text.size())));
}

// Shows a control's text in a line edit, in its shown form: a text of many
// megabytes is cut, while what the user typed, which the line holds already,
// stays as typed.
void showText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        setTextKeepingCaret(edit, kit::shownText(text));
}

// The text caret blinks only in a field that is seen. A field that takes no
// updates (see updateOnlyWhenSeen) and holds the focus would otherwise keep a
// blink timer waking the program twice a second for nothing. Only the focused
// control blinks, so the desktop's blink period is set to none while the
// focus is in an unseen control and given back as soon as it is not; the
// field keeps the focus and takes typing as before.
class CaretBlink : public QObject
{
public:
    // The one for the application, made on first use.
    static CaretBlink &of()
    {
        for (QObject *child : qApp->children())
            if (auto *found = dynamic_cast<CaretBlink *>(child))
                return *found;
        return *new CaretBlink;
    }

    // Blinks or stays still for where the focus is now.
    void settle()
    {
        const QWidget *focus = QApplication::focusWidget();
        const bool still = focus && !focus->updatesEnabled();
        QStyleHints *hints = QGuiApplication::styleHints();
        const int period = still ? 0 : desktopPeriod_;
        if (hints->cursorFlashTime() != period)
            hints->setCursorFlashTime(period);
    }

private:
    CaretBlink() : QObject(qApp), desktopPeriod_(QGuiApplication::styleHints()->cursorFlashTime())
    {
        connect(qApp, &QApplication::focusChanged, this, &CaretBlink::settle);
    }

    int desktopPeriod_;
};

// Connects the control's changes to a refresh of its widget and runs the
// refresh once. The refresh applies what every control has (geometry,
// enabled, visible, font) and then what is the kind's own.
template <class W, class C, class Sync>
W *bind(C &control, W *widget, Sync sync)
{
    auto apply = [widget, &control, sync] {
        const QRect geometry(control.left(), control.top(), control.width(), control.height());
        if (widget->geometry() != geometry) {
            widget->setGeometry(geometry);
            updateOnlyWhenSeen(widget);
        }
        widget->setEnabled(control.enabled());
        widget->setHidden(!control.visible());
        widget->setFont(fontOf(control.style()));
        sync(widget, control);
    };
    QObject::connect(&control, &Control::changed, widget, apply);
    QObject::connect(&control, &Control::refreshRequested, widget, qOverload<>(&QWidget::update));
    apply();
    return widget;
}

QWidget *makeLabel(Label &label, QWidget *content)
{
    auto *w = new QLabel(content);
    w->setTextFormat(Qt::PlainText);
    return bind(label, w, [](QLabel *view, Label &l) {
        // A label of several lines separates them with carriage returns.
        QString text = kit::shownText(l.text());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        view->setText(text);
        view->setAlignment(alignmentOf(l.style().align));
        setTextColor(view, QPalette::WindowText, l.style().color);
    });
}

QWidget *makeTextField(TextField &field, QWidget *content)
{
    auto *w = new QLineEdit(content);
    CaretBlink::of();
    QObject::connect(w, &QLineEdit::textEdited, &field, [w, &field](const QString &text) {
        field.userType(text);
        // The field may refuse or change what was typed.
        showText(w, field.text());
    });
    return bind(field, w, [](QLineEdit *view, TextField &f) {
        showText(view, f.text());
        view->setReadOnly(f.readOnly());
        // Setting the limit sets the text afresh, which would lose the undo
        // history and the caret: only when it changes.
        const int limit = f.maxLength() > 0 ? f.maxLength() : 32767;
        if (view->maxLength() != limit)
            view->setMaxLength(limit);
        if (f.digitsOnly() && !view->validator())
            view->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), view));
        else if (!f.digitsOnly() && view->validator())
            view->setValidator(nullptr);
        view->setAlignment(alignmentOf(f.style().align));
        setTextColor(view, QPalette::Text, f.style().color);
    });
}

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return b;
}

QWidget *makeArrows(UpDownArrows &arrows, QWidget *content)
{
    auto *w = new QWidget(content);
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton *up = arrowButton(Qt::UpArrow, w);
    QToolButton *down = arrowButton(Qt::DownArrow, w);
    column->addWidget(up);
    column->addWidget(down);
    QObject::connect(up, &QToolButton::clicked, &arrows, &UpDownArrows::userUp);
    QObject::connect(down, &QToolButton::clicked, &arrows, &UpDownArrows::userDown);
    return bind(arrows, w, [](QWidget *, UpDownArrows &) {});
}

QWidget *makePushButton(PushButton &button, QWidget *content)
{
    auto *w = new QPushButton(content);
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, &button, &PushButton::userClick);
    return bind(button, w, [](QPushButton *view, PushButton &b) {
        view->setText(literalCaption(b.caption()));
        view->setDefault(b.isDefault());
    });
}

QWidget *makeCheckBox(CheckBox &box, QWidget *content)
{
    auto *w = new QCheckBox(content);
    QObject::connect(w, &QCheckBox::clicked, &box, &CheckBox::userClick);
    return bind(box, w, [](QCheckBox *view, CheckBox &b) {
        view->setText(literalCaption(b.caption()));
        QSignalBlocker block(view);
        view->setChecked(b.value());
    });
}

QWidget *makeTriangle(DisclosureTriangle &triangle, QWidget *content)
{
    auto *w = new QToolButton(content);
    w->setAutoRaise(true);
    QObject::connect(w, &QToolButton::clicked, &triangle, &DisclosureTriangle::userClick);
    return bind(triangle, w, [](QToolButton *view, DisclosureTriangle &t) {
        view->setArrowType(t.value() ? Qt::DownArrow : Qt::RightArrow);
    });
}

// The combo box's chosen row and its own text as the control holds them.
void showChoice(QComboBox *w, const ComboBox &c)
{
    QSignalBlocker block(w);
    // Typing leaves no row chosen; the popup may still mark the last one.
    if (c.listIndex() >= 0 && c.listIndex() != w->currentIndex())
        w->setCurrentIndex(c.listIndex());
    showText(w->lineEdit(), c.text());
}

// The list shows the control's rows themselves: a change of the rows reaches
// the widget as the rows it touched, so that loading a long project list is
// one pass.
QWidget *makeComboBox(ComboBox &combo, QWidget *content)
{
    auto *w = new QComboBox(content);
    w->setModel(&combo.rowModel());
    w->setEditable(true);
    w->setCompleter(nullptr);
    w->setInsertPolicy(QComboBox::NoInsert);
    // The window's layout fixes the size: no pass over every row to measure it, and
    // rows of one height in the popup.
    w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *popup = qobject_cast<QListView *>(w->view()))
        popup->setUniformItemSizes(true);
    CaretBlink::of();
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, &combo, [w, &combo](const QString &text) {
        combo.userType(text);
        showText(w->lineEdit(), combo.text());
    });
    QObject::connect(w, &QComboBox::activated, &combo, &ComboBox::userChoose);
    // The widget picks a row of its own when rows come into an empty list or
    // the list is reset: the control's choice and text stand.
    auto rowsChanged = [w, &combo] { showChoice(w, combo); };
    QAbstractItemModel *rows = &combo.rowModel();
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, w, rowsChanged);
    QObject::connect(rows, &QAbstractItemModel::modelReset, w, rowsChanged);
    return bind(combo, w, [](QComboBox *view, ComboBox &c) { showChoice(view, c); });
}

QWidget *makeProgressBar(ProgressBar &bar, QWidget *content)
{
    auto *w = new QProgressBar(content);
    w->setTextVisible(false);
    return bind(bar, w, [](QProgressBar *view, ProgressBar &b) {
        // A maximum of 0 gives the range 0..0, which Qt shows as busy.
        view->setRange(0, std::max(0, b.maximum()));
        view->setValue(std::clamp(b.value(), 0, std::max(0, b.maximum())));
    });
}

// The styled text, read-only, wrapped to the area's width with a vertical
// scroll bar. The text is always plain text with the model's styles, never
// markup.
QWidget *makeTextArea(TextArea &area, QWidget *content)
{
    auto *w = new QTextEdit(content);
    w->setAcceptRichText(false);
    w->setTabChangesFocus(true);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w->setLineWrapMode(QTextEdit::WidgetWidth);
    auto showSelection = [w, &area] {
        QSignalBlocker block(w);
        QTextCursor cursor = w->textCursor();
        cursor.setPosition(area.selStart());
        cursor.setPosition(area.selStart() + area.selLength(), QTextCursor::KeepAnchor);
        w->setTextCursor(cursor);
    };
    QObject::connect(w, &QTextEdit::selectionChanged, &area, [w, &area] {
        const QTextCursor cursor = w->textCursor();
        area.userSelect(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    });
    QObject::connect(&area, &TextArea::selectionChanged, w, showSelection);
    auto shownRevision = std::make_shared<quint64>(~quint64(0));
    return bind(area, w, [shownRevision, showSelection](QTextEdit *view, TextArea &a) {
        view->setReadOnly(a.readOnly());
        if (*shownRevision == a.revision())
            return;
        *shownRevision = a.revision();
        QSignalBlocker block(view);
        fillDocument(*view->document(), a.styledText(), fontOf(a.style()));
        showSelection();
    });
}

QWidget *makeList(ListBox &list, QWidget *content)
{
    auto *w = new ListView(list, content);
    return bind(list, w, [](ListView *view, ListBox &) { view->updateRowHeight(); });
}

} // namespace

void updateOnlyWhenSeen(QWidget *control)
{
    const QWidget *content = control->parentWidget();
    const bool seen = content && control->geometry().intersects(content->rect());
    if (control->updatesEnabled() == seen)
        return;
    control->setUpdatesEnabled(seen);
    CaretBlink::of().settle();
}

bool takesFocus(Control::Kind kind)
{
    switch (kind) {
    case Control::Kind::TextField:
    case Control::Kind::PushButton:
    case Control::Kind::ComboBox:
    case Control::Kind::CheckBox:
    case Control::Kind::ListBox:
    case Control::Kind::TextArea:
        return true;
    case Control::Kind::Label:
    case Control::Kind::UpDownArrows:
    case Control::Kind::Line:
    case Control::Kind::DisclosureTriangle:
    case Control::Kind::ProgressBar:
        break;
    }
    return false;
}

QWidget *makeControlWidget(Control &control, QWidget *content)
{
    QWidget *w = nullptr;
    switch (control.kind()) {
    case Control::Kind::Label:
        w = makeLabel(static_cast<Label &>(control), content);
        break;
    case Control::Kind::TextField:
        w = makeTextField(static_cast<TextField &>(control), content);
        break;
    case Control::Kind::UpDownArrows:
        w = makeArrows(static_cast<UpDownArrows &>(control), content);
        break;
    case Control::Kind::PushButton:
        w = makePushButton(static_cast<PushButton &>(control), content);
        break;
    case Control::Kind::ComboBox:
        w = makeComboBox(static_cast<ComboBox &>(control), content);
        break;
    case Control::Kind::CheckBox:
        w = makeCheckBox(static_cast<CheckBox &>(control), content);
        break;
    case Control::Kind::ListBox:
        w = makeList(static_cast<ListBox &>(control), content);
        break;
    case Control::Kind::Line:
        w = bind(control, new LineWidget(static_cast<Line &>(control), content), [](QWidget *, Control &) {});
        break;
    case Control::Kind::DisclosureTriangle:
        w = makeTriangle(static_cast<DisclosureTriangle &>(control), content);
        break;
    case Control::Kind::TextArea:
        w = makeTextArea(static_cast<TextArea &>(control), content);
        break;
    case Control::Kind::ProgressBar:
        w = makeProgressBar(static_cast<ProgressBar &>(control), content);
        break;
    }
    if (w) {
        w->setObjectName(control.name());
        w->setFocusPolicy(takesFocus(control.kind()) && control.tabIndex() >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    }
    return w;
}

} // namespace kit::qt
