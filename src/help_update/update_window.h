#pragma once
// The update window: one update check. As it opens it asks the maker's web
// site for the update feed and closes the check-for-updates dialog; the
// answer ends in "This version is current.", in the offer of the new version,
// or in the report of a communication error. The user may cancel meanwhile.

#include "network.h"
#include "window.h"

#include <functional>
#include <memory>

namespace vellary {

class UpdateWindow : public kit::Window
{
public:
    // closeCheckForUpdatesDialog: closes the check-for-updates dialog when it
    // is open.
    UpdateWindow(kit::Platform &platform, std::function<void()> closeCheckForUpdatesDialog);
    ~UpdateWindow() override;

    // "Checking for update...", then "This version is current.".
    kit::Label *statusLabel = nullptr;
    // Busy while the feed is asked for; hidden once it has come.
    kit::ProgressBar *progressBar = nullptr;
    // The request for the update feed.
    std::unique_ptr<kit::HTTPSocket> feedRequest;
    kit::PushButton *cancelCheckButton = nullptr;

    // When true, a check that finds this version current ends without telling
    // the user so.
    bool automaticCheck = false;

    // The feed's answer: an empty one ends the check silently; otherwise
    // the version it names is either the running one or offered.
    void feedReceived(const QString &url, int status, const QByteArray &body);
    // The feed could not be had: a beep and the error's code, and the check
    // ends.
    void feedFailed(int code);
    // "Cancel": the check ends and its answer is not waited for.
    void cancelCheck();

    // "<name>" and "</name>".
    static QString startTag(const QString &name);
    static QString endTag(const QString &name);
    // Offers the new version; the action button opens the download address.
    void askUpgrade(const QString &version, const QString &description, const QString &downloadAddress, bool free);
    // The text between the first start tag of the name and the first end tag
    // after it; empty when no end tag follows.
    static QString elementText(const QString &content, const QString &name);
    // Whether a feed's version names the running one: its first three pieces,
    // each read as a number, against the major, minor and bug version. The
    // pieces after the third are not looked at, however many there are.
    static bool isCurrentVersion(const QString &version, int major, int minor, int bug);

    // The most of the feed's texts that the new-version dialog shows. A real
    // version is a short line and a real description a few lines; a longer
    // one is cut and ends in "…", so that the dialog stays small enough for
    // its buttons to be on the screen.
    static constexpr int ShownVersionChars = 32;
    static constexpr int ShownVersionLines = 1;
    static constexpr int ShownDescriptionChars = 500;
    static constexpr int ShownDescriptionLines = 10;

protected:
    void layout() override;
    void createControls() override;
    // Starts the request.
    void open() override;

private:
    std::function<void()> closeCheckForUpdatesDialog_;
};

} // namespace vellary
