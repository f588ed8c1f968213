#include "controls.h"

#include "row_moves.h"
#include "text.h"
#include "window.h"

#include <algorithm>

namespace kit {

Control::Control(Window &window, Kind kind, const QString &name) : window_(window), kind_(kind), name_(name)
{
    setObjectName(name);
}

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
    if (texts.isEmpty())
        return;
    const int first = int(rows_.size());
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

int ComboRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ComboRows::data(const QModelIndex &index, int role) const
{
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
    listIndex_ = -1;
    notify();
}

void ComboBox::setListIndex(int index)
{
    if (index < 0 || index >= rowCount()) {
        listIndex_ = -1;
        notify();
        return;
    }
    listIndex_ = index;
    setText(rows().at(index));
    notify();
    if (onChange)
        onChange();
}

void ComboBox::userType(const QString &text)
{
    if (!enabled())
        return;
    listIndex_ = -1;
    setText(TextField::acceptedInput(text, false, 0));
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Window &window, const QString &name, int columns)
    : control_(window, name), columns_(std::clamp(columns, 1, MaxColumns))
{
    setObjectName(name);
}

QString ListBox::cell(int row, int column) const
{
    if (row < 0 || row >= listCount() || column < 0 || column >= columns_)
        return {};
    if (shown_)
        return shown_->data(shown_->index(row, column), WholeTextRole).toString();
    return rows_[size_t(row)][size_t(column)];
}

void ListBox::showModel(QAbstractItemModel &model)
{
    shown_ = &model;
    // The selection follows the rows as the model's owner changes them.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        listIndex_ = -1;
        scrollPosition_ = 0;
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (listIndex_ >= first && listIndex_ <= last)
            listIndex_ = -1;
        else if (listIndex_ > last)
            listIndex_ -= last - first + 1;
    });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int destination) {
                listIndex_ = rowAfterMove(listIndex_, from, destination > from ? destination - 1 : destination);
            });
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_)
        return;
    rows_[size_t(row)][size_t(column)] = text;
    ++revision_;
    if (batchDepth_ == 0)
        emit dataChanged(index(row, column), index(row, column));
}

void ListBox::addRow(const QString &text)
{
    const int at = listCount();
    if (batchDepth_ == 0)
        beginInsertRows({}, at, at);
    rows_.push_back({text});
    ++revision_;
    lastIndex_ = at;
    if (batchDepth_ == 0)
        endInsertRows();
}

void ListBox::removeRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    if (batchDepth_ == 0)
        beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    ++revision_;
    lastIndex_ = rowAfterRemoval(lastIndex_, row);
    listIndex_ = rowAfterRemoval(listIndex_, row);
    if (batchDepth_ == 0)
        endRemoveRows();
}

void ListBox::deleteAllRows()
{
    if (batchDepth_ == 0)
        beginResetModel();
    rows_.clear();
    ++revision_;
    lastIndex_ = -1;
    listIndex_ = -1;
    scrollPosition_ = 0;
    if (batchDepth_ == 0)
        endResetModel();
}

ListBox::Batch::Batch(ListBox &list) : list_(list)
{
    if (list_.batchDepth_++ == 0)
        list_.beginResetModel();
}

ListBox::Batch::~Batch()
{
    if (--list_.batchDepth_ == 0)
        list_.endResetModel();
}

void ListBox::reserve(int rows) { rows_.reserve(size_t(std::max(rows, 0))); }

void ListBox::setListIndex(int row)
{
    listIndex_ = (row >= 0 && row < listCount()) ? row : -1;
    emit selectionChanged(listIndex_);
}

void ListBox::setScrollPosition(int row)
{
    scrollPosition_ = std::max(0, row);
    emit scrollRequested(scrollPosition_);
}

void ListBox::userSelect(int row) { listIndex_ = (row >= 0 && row < listCount()) ? row : -1; }

void ListBox::userEditCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= listCount() || column < 0 || column >= columns_)
        return;
    if (shown_) {
        const QModelIndex at = shown_->index(row, column);
        if (shown_->flags(at) & Qt::ItemIsEditable)
            shown_->setData(at, TextField::acceptedInput(text, false, 0), UserEditRole);
        return;
    }
    const QString accepted = TextField::acceptedInput(text, false, 0);
    if (!editable_[size_t(column)] || accepted == cell(row, column))
        return;
    setCell(row, column, accepted);
    if (onCellTextChange)
        onCellTextChange(row, column);
}

void ListBox::userMoveRow(int from, int to)
{
    const int n = listCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Qt's move notation: the destination is the row before which it lands.
    const int destination = to > from ? to + 1 : to;
    if (shown_) {
        shown_->moveRows({}, from, 1, {}, destination);
        return;
    }
    beginMoveRows({}, from, from, {}, destination);
    const auto first = rows_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    ++revision_;
    lastIndex_ = rowAfterMove(lastIndex_, from, to);
    listIndex_ = rowAfterMove(listIndex_, from, to);
    endMoveRows();
}

int ListBox::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : listCount(); }

int ListBox::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListBox::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A view lays out what it is given on every repaint: a cell of many
    // megabytes (a note read from a file) is shown in its shown form. Only
    // the editor, opened on one cell, gets the cell as stored.
    if (role == Qt::DisplayRole)
        return shownText(cell(index.row(), index.column()));
    if (role == Qt::EditRole)
        return editorText(cell(index.row(), index.column()));
    return {};
}

bool ListBox::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The editor gives back what it was given: no edit, at any length. Any
    // change makes the cell what the user typed.
    const QString text = value.toString();
    if (text == editorText(cell(index.row(), index.column())))
        return false;
    userEditCell(index.row(), index.column(), text);
    return true;
}

Qt::ItemFlags ListBox::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (editable_[size_t(index.column())])
        f |= Qt::ItemIsEditable;
    return f;
}

void TextArea::setText(const QString &text)
{
    text_ = StyledText(text);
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
    const int n = std::clamp(length, 0, size - s);
    if (s == selStart_ && n == selLength_)
        return;
    selStart_ = s;
    selLength_ = n;
    emit selectionChanged();
}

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
    ++revision_;
    notify();
}

std::unique_ptr<StyledTextPrinter> TextArea::styledTextPrinter(PageGraphics &graphics, double width) const
{
    return graphics.styledTextPrinter(text_, width);
}

void TextArea::userSelect(int start, int length) { select(start, length); }

} // namespace kit
