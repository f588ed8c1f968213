/*
 * Runs one update check against the maker's web site and reports the result. createControls wires
 * the feed request's callbacks to feedReceived and feedFailed, and open() then starts the request.
 * A received feed is parsed with elementText and compared by isCurrentVersion. The result either
 * reports the running version as current or goes to askUpgrade's dialog. Each ending path calls
 * close(), except two answers of the upgrade dialog, and closing abandons any request still
 * pending.
 */
#include "update_window.h"

#include "maker_site.h"
#include "messagedialog.h"
#include "platform.h"
#include "text.h"
#include "version.h"
#include "window_place.h"

namespace vellary {

UpdateWindow::UpdateWindow(kit::Platform &platform, std::function<void()> closeCheckForUpdatesDialog)
    : kit::Window(platform, QStringLiteral("Update"), 300, 120, {true, true, false, false}),
      closeCheckForUpdatesDialog_(std::move(closeCheckForUpdatesDialog))
{}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::layout() { placeNewWindow(*this); }

void UpdateWindow::createControls()
{
    // The label and bar sit at fixed places in the 300 x 120 window; feedReceived later replaces
    // the label's text.
    statusLabel = &addLabel(QStringLiteral("statusLabel"), {20, 19, 266, 20}, QStringLiteral("Checking for update..."),
                            {kit::Font::Display, false, kit::Align::Left, QStringLiteral("#000000"), 12});
    progressBar = &add<kit::ProgressBar>(QStringLiteral("progressBar"));
    progressBar->setGeometry(20, 46, 260, 12);
    feedRequest = platform().newHTTPSocket();
    feedRequest->onPageReceived = [this](const QString &url, int status, const QByteArray &body) {
        feedReceived(url, status, body);
    };
    // Both callbacks capture this, so the request must not outlive the window; onClose closing it
    // keeps them from running after the window is gone.
    feedRequest->onError = [this](int code) { feedFailed(code); };
    // Closing the window abandons the request: nothing of it is handled
    // afterwards.
    onClose = [this] { feedRequest->close(); };
    cancelCheckButton = &addPushButton(QStringLiteral("cancelCheckButton"), {208, 80, 72, 20}, QStringLiteral("Cancel"),
                                       {kit::Font::Body, false, kit::Align::Center}, 0);
    // Being both default and cancel, the one button answers Return as well as Escape, and either
    // ends the check.
    cancelCheckButton->setDefault(true);
    cancelCheckButton->setCancel(true);
    cancelCheckButton->onAction = [this] { cancelCheck(); };
}

void UpdateWindow::open()
{
    // A maximum of 0 puts the bar in its busy state, since the feed's size is not known in
    // advance.
    progressBar->setMaximum(0);
    feedRequest->get(makerSite::updateFeedURL());
    // The dialog that started the check goes; the check never makes it again.
    closeCheckForUpdatesDialog_();
}

QString UpdateWindow::startTag(const QString &name) { return QLatin1Char('<') + name + QLatin1Char('>'); }

QString UpdateWindow::endTag(const QString &name) { return QStringLiteral("</") + name + QLatin1Char('>'); }

QString UpdateWindow::elementText(const QString &content, const QString &name)
{
    const QString start = startTag(name);
    // p and a are 1-based: p is 0 when the start tag is missing, and the value
    // is then sought from the position the tag's length gives.
    const qsizetype p = content.indexOf(start) + 1;
    // Worked example: content "<V>1.2</V>" and name "V" give start "<V>" of size 3, p = 1, a = 4;
    // the end tag is found at 6, so b = 7 and mid(3, 3) is "1.2".
    const qsizetype a = p + start.size();
    const qsizetype b = content.indexOf(endTag(name), a - 1) + 1;
    if (b == 0)
        return {};
    return content.mid(a - 1, b - a);
}

bool UpdateWindow::isCurrentVersion(const QString &version, int major, int minor, int bug)
{
    // The nth piece between the dots, empty past the last one.
    auto piece = [&version](int n) {
        // Skips n dots. For "2.10.3", piece(1) starts after the dot at 1 and stops at the dot at
        // 4, reading "10"; piece(2) reads to the end, giving 3.
        qsizetype from = 0;
        for (int k = 0; k < n; ++k) {
            from = version.indexOf(QLatin1Char('.'), from);
            // Too few dots: the piece counts as 0, so "2.10" matches major 2, minor 10, bug 0.
            if (from < 0)
                return 0;
            ++from;
        }
        const qsizetype to = version.indexOf(QLatin1Char('.'), from);
        return kit::intValue(version.mid(from, to < 0 ? -1 : to - from));
    };
    return piece(0) == major && piece(1) == minor && piece(2) == bug;
}

void UpdateWindow::feedReceived(const QString &, int, const QByteArray &body)
{
    // An empty body closes the window with no message, whether or not the check is automatic.
    if (body.isEmpty()) {
        close();
        return;
    }
    const QString content = QString::fromUtf8(body);
    const QString version = elementText(content, QStringLiteral("CurrentVersion"));
    const QString description = elementText(content, QStringLiteral("Description"));
    // Only a Free element whose text matches "Yes" makes the upgrade free; a missing element
    // counts as paid.
    const bool free = kit::sameText(elementText(content, QStringLiteral("Free")), QStringLiteral("Yes"));
    // Hidden before either outcome, because the feed has now arrived.
    progressBar->setVisible(false);

    // Any mismatch, older or newer, counts as a new version and is offered.
    if (!isCurrentVersion(version, version::Major, version::Minor, version::Bug)) {
        askUpgrade(version, description, makerSite::downloadPage(), free);
        return;
    }
    statusLabel->setText(QStringLiteral("This version is current."));
    statusLabel->refresh();
    if (!automaticCheck)
        platform().messageBox(QStringLiteral("You are using the current version. No update is available."));
    close();
}

void UpdateWindow::askUpgrade(const QString &version, const QString &description, const QString &downloadAddress,
                              bool free)
{
    kit::MessageDialog dialog;
    dialog.title = QStringLiteral("New version available!");
    // The feed's texts are the server's: the dialog shows them within bounds.
    dialog.message = QStringLiteral("Version ") + kit::shownText(version, ShownVersionChars, ShownVersionLines) +
                     QStringLiteral(" is now available. ");
    dialog.message +=
        QStringLiteral("(You are using version ") + QString::fromLatin1(version::Short) + QStringLiteral(".) ");
    dialog.message += free ? QStringLiteral("This is a free upgrade. ") : QStringLiteral("This is a paid upgrade. ");
    dialog.message += QStringLiteral("Would you like to automatically download ");
    dialog.message += free ? QStringLiteral("this update (using your web browser)?")
                           : QStringLiteral("the trial version (using your web browser)?");
    dialog.explanation = kit::shownText(description, ShownDescriptionChars, ShownDescriptionLines);
    dialog.cancelButton.visible = true;
    dialog.alternateActionButton = {QStringLiteral("Go to Website"), true};
    dialog.icon = kit::MessageDialog::QuestionIcon;

    kit::Platform &platform = this->platform();
    switch (platform.showMessageDialog(dialog)) {
    case kit::MessageDialog::Answer::Cancel:
        close();
        break;
    case kit::MessageDialog::Answer::Action:
        // With no download address, the action button just closes the window and opens nothing.
        if (!downloadAddress.isEmpty())
            platform.showURL(downloadAddress);
        close();
        break;
    case kit::MessageDialog::Answer::Alternate:
        // The window stays until the user cancels it.
        platform.showURL(makerSite::homePage());
        break;
    // No answer leaves the window open, as the alternate answer also does.
    case kit::MessageDialog::Answer::None:
        break;
    }
}

void UpdateWindow::feedFailed(int code)
{
    platform().beep();
    platform().messageBox(QStringLiteral("There was a communication error with the website. Please try again "
                                         "later. (Code: %1)")
                              .arg(code));
    close();
}

void UpdateWindow::cancelCheck() { close(); }

} // namespace vellary
