/*
 * Holds each window control's state as plain fields, which the view redraws when a control emits
 * changed() through notify(). Setters change state and notify, and most of them do nothing when
 * the value is unchanged. The user*() entry points pass the user's actions through the same
 * setters, after checking the enabled state or other guards. ComboRows serves a combo box's rows
 * as a list model. ListBox keeps its selection in step with the signals of a model it does not
 * own, and TextArea keeps styled text with a clamped selection and a revision count.
 */
#include "controls.h"

#include "row_moves.h"
#include "text.h"
#include "window.h"

#include <algorithm>

namespace kit {

Control::Control(Window &window, Kind kind, const QString &name) : window_(window), kind_(kind), name_(name)
{
    // The Qt object name matches the control's name, so Qt's findChild can look the control up by
    // it.
    setObjectName(name);
}

// Unlike setLeft, this always notifies, even when the geometry is unchanged.
void Control::setGeometry(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify();
}

void Control::setLeft(int left)
{
    if (left_ == left)
        return;
    left_ = left;
    notify();
}

void Control::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    notify();
}

void Control::setVisible(bool on)
{
    if (visible_ == on)
        return;
    visible_ = on;
    notify();
}

void Control::setStyle(const TextStyle &style)
{
    style_ = style;
    notify();
}

bool Control::hasFocus() const { return window_.focus() == this; }

void Control::setFocus() { window_.setFocus(this); }

// Kept apart from changed(): this asks for a redraw now and carries no change of state.
void Control::refresh() { emit refreshRequested(); }

void Label::setText(const QString &text)
{
    if (text_ == text)
        return;
    text_ = text;
    notify();
}

void TextField::setText(const QString &text)
{
    if (text_ == text)
        return;
    text_ = text;
    notify();
    // Runs only after a real change and after the view is notified; setting the same text again
    // raises nothing.
    if (onTextChange)
        onTextChange();
}

void TextField::setReadOnly(bool on)
{
    readOnly_ = on;
    notify();
}

void TextField::setMaxLength(int n)
{
    maxLength_ = n;
    notify();
}

void TextField::setDigitsOnly(bool on)
{
    digitsOnly_ = on;
    notify();
}

// Worked example: "a\tb7" with no digit rule and a limit of 3 gives "a b". "a1\n2" with the digit
// rule gives "12", because the line break first becomes a blank and is then dropped.
QString TextField::acceptedInput(const QString &text, bool digitsOnly, int maxLength)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        if (digitsOnly && !(c.unicode() >= '0' && c.unicode() <= '9'))
            continue;
        out.append(c);
    }
    // The limit counts characters: one outside the basic plane is never cut
    // in half.
    return maxLength > 0 ? firstChars(out, maxLength) : out;
}

void TextField::userType(const QString &text)
{
    // Input to a read-only or disabled field is dropped; accepted input goes through setText, so
    // onTextChange runs as it does for code.
    if (readOnly_ || !enabled())
        return;
    setText(acceptedInput(text, digitsOnly_, maxLength_));
}

void UpDownArrows::userUp()
{
    if (enabled() && onUp)
        onUp();
}

void UpDownArrows::userDown()
{
    if (enabled() && onDown)
        onDown();
}

void PushButton::setCaption(const QString &caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify();
}

// The button does not set default_ itself; the window, a friend of the class, does.
void PushButton::setDefault(bool on) { window().makeDefault(this, on); }

void PushButton::setCancel(bool on)
{
    if (cancel_ == on)
        return;
    cancel_ = on;
    notify();
}

void PushButton::userClick()
{
    // A hidden or disabled button ignores the click.
    if (enabled() && visible() && onAction)
        onAction();
}

void CheckBox::setCaption(const QString &caption)
{
    caption_ = caption;
    notify();
}

void ProgressBar::setValue(int value)
{
    if (value_ == value)
        return;
    value_ = value;
    notify();
}

void ProgressBar::setMaximum(int maximum)
{
    if (maximum_ == maximum)
        return;
    maximum_ = maximum;
    notify();
}

void Toggle::setValue(bool on)
{
    if (value_ == on)
        return;
    value_ = on;
    notify();
}

void Toggle::userClick()
{
    if (!enabled())
        return;
    // The value is flipped directly rather than through setValue, and it is already flipped when
    // onAction runs.
    value_ = !value_;
    notify();
    if (onAction)
        onAction();
}

void ComboBox::setText(const QString &text)
{
    if (text_ == text)
        return;
    text_ = text;
    notify();
    if (onTextChanged)
        onTextChanged();
}

void ComboRows::append(const QStringList &texts)
{
    // Returning here matters: with no texts, the insert range would end at first - 1, one before
    // its start.
    if (texts.isEmpty())
        return;
    const int first = int(rows_.size());
    // Worked example: 3 rows plus 2 texts announce rows 3 to 4 in one notice.
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    rows_.append(texts);
    endInsertRows();
}

void ComboRows::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// The list is flat, so any valid parent has no rows.
int ComboRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ComboRows::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows and any other role yield an empty QVariant; display and edit both give the
    // shortened shown form, not the whole row.
    if (!index.isValid() || index.row() >= rows_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return shownText(rows_.at(index.row()));
}

// The rows tell the view themselves: a new row changes no other state of
// the control.
void ComboBox::addRow(const QString &text) { rows_.append({text}); }

void ComboBox::addRows(const QStringList &texts) { rows_.append(texts); }

void ComboBox::deleteAllRows()
{
    rows_.clear();
    // Clearing drops the selection, but onChange is not raised.
    listIndex_ = -1;
    notify();
}

void ComboBox::setListIndex(int index)
{
    // An index out of range clears the selection but keeps the text and raises no onChange.
    if (index < 0 || index >= rowCount()) {
        listIndex_ = -1;
        notify();
        return;
    }
    listIndex_ = index;
    // setText raises onTextChanged first, and only when the text differs; onChange follows every
    // time.
    setText(rows().at(index));
    notify();
    if (onChange)
        onChange();
}

void ComboBox::userType(const QString &text)
{
    if (!enabled())
        return;
    // Typing detaches the text from any row. The text has no digit rule or length limit, but tabs
    // and line breaks still become blanks.
    listIndex_ = -1;
    setText(TextField::acceptedInput(text, false, 0));
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Window &window, const QString &name, QAbstractItemModel &model)
    : Control(window, Kind::ListBox, name), model_(model)
{
    // The selection follows the rows as the model's owner changes them.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        listIndex_ = -1;
        scrollPosition_ = 0;
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        // Worked example: with row 5 selected, removing rows 2 to 3 moves it to 3; with row 2
        // selected, the selection clears.
        if (listIndex_ >= first && listIndex_ <= last)
            listIndex_ = -1;
        else if (listIndex_ > last)
            listIndex_ -= last - first + 1;
    });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int destination) {
                // Qt gives the row before which the row lands, so a downward move from 1 with
                // destination 4 ends at row 3, and that final row is what rowAfterMove gets.
                listIndex_ = rowAfterMove(listIndex_, from, destination > from ? destination - 1 : destination);
            });
}

QString ListBox::cell(int row, int column) const
{
    // Out-of-range cells read as empty; WholeTextRole gives the text unshortened.
    if (!model_.hasIndex(row, column))
        return {};
    return model_.data(model_.index(row, column), WholeTextRole).toString();
}

void ListBox::setListIndex(int row)
{
    listIndex_ = (row >= 0 && row < listCount()) ? row : -1;
    // Code-set selections tell the view through the signal, but userSelect emits nothing because
    // the view already shows the user's choice.
    emit selectionChanged(listIndex_);
}

void ListBox::setScrollPosition(int row)
{
    // Negative rows become 0; there is no upper bound against listCount.
    scrollPosition_ = std::max(0, row);
    emit scrollRequested(scrollPosition_);
}

void ListBox::userSelect(int row) { listIndex_ = (row >= 0 && row < listCount()) ? row : -1; }

void ListBox::userEditCell(int row, int column, const QString &text)
{
    if (!model_.hasIndex(row, column))
        return;
    const QModelIndex at = model_.index(row, column);
    // Cells the model does not flag as editable ignore the edit.
    if (model_.flags(at) & Qt::ItemIsEditable)
        model_.setData(at, TextField::acceptedInput(text, false, 0), UserEditRole);
}

void ListBox::userMoveRow(int from, int to)
{
    // Worked example: from 1 to 3 calls moveRows with destination 4, and the row ends at index 3.
    const int n = listCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Qt's move notation: the destination is the row before which it lands.
    model_.moveRows({}, from, 1, {}, to > from ? to + 1 : to);
}

void TextArea::setText(const QString &text)
{
    text_ = StyledText(text);
    // The old styles go with the old text, and the selection restarts at 0 with length 0.
    selStart_ = selLength_ = 0;
    restyled();
}

void TextArea::setReadOnly(bool on)
{
    if (readOnly_ == on)
        return;
    readOnly_ = on;
    notify();
}

void TextArea::setMultiline(bool on)
{
    if (multiline_ == on)
        return;
    multiline_ = on;
    notify();
}

void TextArea::select(int start, int length)
{
    const int size = int(text_.text().size());
    const int s = std::clamp(start, 0, size);
    // Worked example: in a 10-character text, select(8, 5) gives start 8 and length 2, and a
    // negative start becomes 0.
    const int n = std::clamp(length, 0, size - s);
    // No signal is emitted when clamping leaves the selection as it was.
    if (s == selStart_ && n == selLength_)
        return;
    selStart_ = s;
    selLength_ = n;
    emit selectionChanged();
}

// The old length is clamped again to what remains after the new start.
void TextArea::setSelStart(int start) { select(start, selLength_); }

void TextArea::setSelLength(int length) { select(selStart_, length); }

void TextArea::setSelBold(bool on)
{
    text_.setBold(selStart_, selLength_, on);
    restyled();
}

void TextArea::setSelTextColor(Rgb color)
{
    text_.setColor(selStart_, selLength_, color);
    restyled();
}

void TextArea::restyled()
{
    // Bumped on every text or style change, so a view can tell whether to reload the styled text,
    // which a notify alone does not say.
    ++revision_;
    notify();
}

std::unique_ptr<StyledTextPrinter> TextArea::styledTextPrinter(PageGraphics &graphics, double width) const
{
    return graphics.styledTextPrinter(text_, width);
}

void TextArea::userSelect(int start, int length) { select(start, length); }

} // namespace kit
