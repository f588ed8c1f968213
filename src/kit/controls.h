#pragma once
// The controls of a window, held as named state.
//
// The program's logic reads and writes these models only; the Qt view draws
// them and feeds the user's actions back through the user*() entry points,
// and the tests call the same entry points. A write made by code raises a
// control's change event where the control kind does so (a text field's or a
// combo box's text); a value set by code on a check box or a disclosure
// triangle raises no action, and a list's rows are its model's, which its
// owner changes by code, never as the user's edit.

#include "printing.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace kit {

class Window;

enum class Align { Left, Center, Right };

// The faces of the windows' texts, named for the texts they set; the
// platform gives each its font (kit/qt: qt_style.cpp).
enum class Font {
    // The desktop's own font: buttons and plain text.
    Body,
    // The labels and fields of the control panel and the log window: a
    // sans-serif face with Helvetica's metrics.
    Form,
    // A text the layout sets at a size of its own: the about box's name and
    // version, the update window's status.
    Display
};

// How a control's text looks, as its window's layout gives it: the face,
// bold, alignment and colour.
struct TextStyle
{
    Font font = Font::Body;
    bool bold = false;
    Align align = Align::Left;
    QString color = QStringLiteral("#000000");
    // The text size the layout gives, one pixel per point; 0 for the default
    // size.
    int size = 0;
};

class Control : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Label,
        TextField,
        UpDownArrows,
        PushButton,
        ComboBox,
        CheckBox,
        ListBox,
        Line,
        DisclosureTriangle,
        ProgressBar,
        TextArea
    };

    Control(Window &window, Kind kind, const QString &name);

    Window &window() const { return window_; }
    Kind kind() const { return kind_; }
    const QString &name() const { return name_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setGeometry(int left, int top, int width, int height);
    void setLeft(int left);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);

    const TextStyle &style() const { return style_; }
    void setStyle(const TextStyle &style);

    // Place in the keyboard focus order; -1 for controls that take no focus.
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }

    bool hasFocus() const;
    void setFocus();
    // Redraw at once.
    void refresh();

    // Run once while its window is made, after all its controls exist.
    std::function<void()> onOpen;

signals:
    void changed();
    void refreshRequested();

protected:
    void notify() { emit changed(); }

private:
    Window &window_;
    Kind kind_;
    QString name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int tabIndex_ = -1;
    TextStyle style_;
};

class Label : public Control
{
    Q_OBJECT
public:
    Label(Window &window, const QString &name) : Control(window, Kind::Label, name) {}
    const QString &text() const { return text_; }
    void setText(const QString &text);

private:
    QString text_;
};

// A single-line text field. Its text change event runs after every change of
// the text, whether the user typed it or code set it.
class TextField : public Control
{
    Q_OBJECT
public:
    TextField(Window &window, const QString &name) : Control(window, Kind::TextField, name) {}

    const QString &text() const { return text_; }
    void setText(const QString &text);

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    // At most this many characters may be typed (0: no limit).
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);
    // Only decimal digits may be typed.
    bool digitsOnly() const { return digitsOnly_; }
    void setDigitsOnly(bool on);

    // The user typed: the text as the field lets it in (tabs and line breaks
    // become blanks, the digit rule and the length limit apply).
    void userType(const QString &text);
    static QString acceptedInput(const QString &text, bool digitsOnly, int maxLength);

    std::function<void()> onTextChange;

private:
    QString text_;
    bool readOnly_ = false;
    int maxLength_ = 0;
    bool digitsOnly_ = false;
};

class UpDownArrows : public Control
{
    Q_OBJECT
public:
    UpDownArrows(Window &window, const QString &name) : Control(window, Kind::UpDownArrows, name) {}
    void userUp();
    void userDown();
    std::function<void()> onUp;
    std::function<void()> onDown;
};

class PushButton : public Control
{
    Q_OBJECT
public:
    PushButton(Window &window, const QString &name) : Control(window, Kind::PushButton, name) {}
    const QString &caption() const { return caption_; }
    void setCaption(const QString &caption);
    // The window's default button, which Return presses. At most one button
    // of a window is the default button.
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    // The window's cancel button, which Escape presses.
    bool isCancel() const { return cancel_; }
    void setCancel(bool on);
    void userClick();
    std::function<void()> onAction;

private:
    friend class Window;
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

// A control with an on/off value that a click flips: a value set by code
// raises no action, a click flips it and runs the action.
class Toggle : public Control
{
    Q_OBJECT
public:
    Toggle(Window &window, Kind kind, const QString &name, bool value) : Control(window, kind, name), value_(value) {}
    bool value() const { return value_; }
    void setValue(bool on);
    void userClick();
    std::function<void()> onAction;

private:
    bool value_;
};

class CheckBox : public Toggle
{
    Q_OBJECT
public:
    CheckBox(Window &window, const QString &name) : Toggle(window, Kind::CheckBox, name, false) {}
    const QString &caption() const { return caption_; }
    void setCaption(const QString &caption);

private:
    QString caption_;
};

// Open (true) or closed.
class DisclosureTriangle : public Toggle
{
    Q_OBJECT
public:
    DisclosureTriangle(Window &window, const QString &name) : Toggle(window, Kind::DisclosureTriangle, name, true) {}
};

class Line : public Control
{
    Q_OBJECT
public:
    Line(Window &window, const QString &name) : Control(window, Kind::Line, name) {}
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A bar that shows how far a task has come: value out of maximum; a maximum
// of 0 shows that the task is busy without telling how far it is.
class ProgressBar : public Control
{
    Q_OBJECT
public:
    ProgressBar(Window &window, const QString &name) : Control(window, Kind::ProgressBar, name) {}
    int value() const { return value_; }
    void setValue(int value);
    int maximum() const { return maximum_; }
    void setMaximum(int maximum);

private:
    int value_ = 0;
    int maximum_ = 100;
};

// A multi-line area of styled text. Its selection counts characters from 0 at
// the start of the text, a line break counting one; bold and colour set by
// code apply to the selected characters.
class TextArea : public Control
{
    Q_OBJECT
public:
    TextArea(Window &window, const QString &name) : Control(window, Kind::TextArea, name) {}

    const StyledText &styledText() const { return text_; }
    const QString &text() const { return text_.text(); }
    // A new plain text: the styles and the selection start afresh.
    void setText(const QString &text);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool multiline() const { return multiline_; }
    void setMultiline(bool on);
    // Changes with every change of the text or its styles.
    quint64 revision() const { return revision_; }

    int selStart() const { return selStart_; }
    // Moves the selection's start, keeping as much of its length as the text
    // allows.
    void setSelStart(int start);
    int selLength() const { return selLength_; }
    void setSelLength(int length);
    void setSelBold(bool on);
    void setSelTextColor(Rgb color);

    // A printer of the area's styled text laid out in this width.
    std::unique_ptr<StyledTextPrinter> styledTextPrinter(PageGraphics &graphics, double width) const;

    // The user selected characters.
    void userSelect(int start, int length);

signals:
    void selectionChanged();

private:
    void select(int start, int length);
    void restyled();

    StyledText text_;
    bool readOnly_ = false;
    bool multiline_ = true;
    int selStart_ = 0, selLength_ = 0;
    quint64 revision_ = 0;
};

// The rows of a combo box's list as a list model, so that a view shows them
// (each in its shown form, kit::shownText) without a copy and follows each
// change by the rows it touched: appends are one insert notice each call, a
// clear is one reset.
class ComboRows : public QAbstractListModel
{
    Q_OBJECT
public:
    const QStringList &rows() const { return rows_; }
    void append(const QStringList &texts);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList rows_;
};

// An editable combo box: its own text beside a list of rows.
class ComboBox : public Control
{
    Q_OBJECT
public:
    ComboBox(Window &window, const QString &name) : Control(window, Kind::ComboBox, name) {}

    const QString &text() const { return text_; }
    // Raises the text changed event when the text changes.
    void setText(const QString &text);
    const QStringList &rows() const { return rows_.rows(); }
    int rowCount() const { return int(rows_.rows().size()); }
    void addRow(const QString &text);
    // Many rows at the end in one go: the view is told once.
    void addRows(const QStringList &texts);
    void deleteAllRows();
    // The rows, for the view.
    QAbstractListModel &rowModel() { return rows_; }
    int listIndex() const { return listIndex_; }
    // Selects a row and shows its name as the text, then raises Change.
    void setListIndex(int index);

    void userType(const QString &text);
    void userChoose(int index) { setListIndex(index); }

    std::function<void()> onTextChanged;
    std::function<void()> onChange;

private:
    QString text_;
    ComboRows rows_;
    int listIndex_ = -1;
};

// The roles under which a table model that a list box shows gives a cell's
// whole text (its DisplayRole is the shown form) and takes the user's edit of
// a cell, already in the form a field lets in.
inline constexpr int WholeTextRole = Qt::UserRole + 1;
inline constexpr int UserEditRole = Qt::UserRole + 2;

// A list of rows in columns over a table model that its owner keeps. The
// model gives each cell in its shown form (DisplayRole, kit::shownText), as
// an editor starts from it (EditRole, kit::editorText) and whole
// (WholeTextRole); it tells which cells the user may edit in place
// (Qt::ItemIsEditable), takes the user's edits (under UserEditRole, from the
// view's editor under EditRole) and a dragged row by moveRows(). The list
// holds what the user chose and how far the rows are scrolled, and its
// selection follows the rows as the model's owner changes them.
class ListBox : public Control
{
    Q_OBJECT
public:
    ListBox(Window &window, const QString &name, QAbstractItemModel &model);

    // The model the list and its view show.
    QAbstractItemModel &model() const { return model_; }
    int listCount() const { return model_.rowCount(); }
    // A cell whole, as the model gives it.
    QString cell(int row, int column) const;

    int listIndex() const { return listIndex_; }
    void setListIndex(int row);
    int scrollPosition() const { return scrollPosition_; }
    void setScrollPosition(int row);
    // How many whole rows the list shows at once, as its view measures them
    // in its font; 0 while no view has measured.
    int rowsInView() const { return rowsInView_; }
    void setRowsInView(int rows) { rowsInView_ = std::max(0, rows); }

    // The column widths as the window's layout gives them ("21%, 21%, 10%,
    // 48%").
    QString columnWidths;

    // The user's actions.
    void userSelect(int row);
    // Only a cell the model lets the user edit takes the text.
    void userEditCell(int row, int column, const QString &text);
    void userMoveRow(int from, int to);
    void userScroll(int row) { scrollPosition_ = row; }

    std::function<bool(const QString &key)> onKeyDown;

signals:
    void scrollRequested(int row);
    void selectionChanged(int row);

private:
    QAbstractItemModel &model_;
    int listIndex_ = -1;
    int scrollPosition_ = 0;
    int rowsInView_ = 0;
};

} // namespace kit
