#pragma once
// The about box: the product's name, the running version, the credits, and
// buttons that write to the author and visit the maker's web site.

#include "window.h"

namespace vellary {

class AboutBox : public kit::Window
{
public:
    explicit AboutBox(kit::Platform &platform);

    // The credits: five lines separated by carriage returns.
    static QString credits();

    kit::PushButton *emailAuthorButton = nullptr;
    kit::PushButton *visitWebSiteButton = nullptr;
    // The running version, beside its "Version:" title.
    kit::Label *versionLabel = nullptr;

    // Writes to the author: the mail address opened by the desktop.
    void emailAuthor();
    // The maker's home page, opened in the browser.
    void visitWebSite();
    // Puts the running version in its label as the box opens.
    void showVersion();

protected:
    void layout() override;
    void createControls() override;
};

} // namespace vellary
