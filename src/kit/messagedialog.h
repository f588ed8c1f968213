#pragma once
// A modal message dialog with a title, a message, an explanation below it, an
// icon and up to three buttons.

#include <QString>

namespace kit {

struct MessageDialogButton
{
    QString caption;
    bool visible = false;
};

struct MessageDialog
{
    enum Icon { NoIcon = -1, NoteIcon = 0, CautionIcon = 1, StopIcon = 2, QuestionIcon = 3 };
    // The button the user pressed; None when the dialog was closed otherwise.
    enum class Answer { None, Action, Cancel, Alternate };

    QString title;
    QString message;
    // Shown below the message, as plain text.
    QString explanation;
    int icon = NoteIcon;
    // The action button is the default button; the cancel button also answers
    // Escape.
    MessageDialogButton actionButton{QStringLiteral("OK"), true};
    MessageDialogButton cancelButton{QStringLiteral("Cancel"), false};
    MessageDialogButton alternateActionButton{QString(), false};
};

} // namespace kit
