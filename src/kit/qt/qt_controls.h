#pragma once
// The widgets of the kit's controls. Each widget is a child of its window's
// content area at the control's own geometry; the control's changes redraw
// it, and the user's actions on it reach the control's user*() entry points.

#include "controls.h"

class QWidget;

namespace kit::qt {

// Makes the widget of one control of the window, wired both ways.
QWidget *makeControlWidget(Control &control, QWidget *content);

// Whether the user may put the keyboard focus on a control of this kind.
bool takesFocus(Control::Kind kind);

// A control placed wholly outside its window's content area is never seen,
// so its widget takes no updates: a text caret blinking in a field parked
// there (where the focus is put to be out of the way) would otherwise have
// the window repaint nothing twice a second. Updates come back, with a
// repaint, once any of it lies inside the area again.
void updateOnlyWhenSeen(QWidget *control);

} // namespace kit::qt
