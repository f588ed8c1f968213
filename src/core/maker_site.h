#pragma once
// The maker's web site: its home page, the update feed on the same host, the
// page the new-version dialog sends the user to, and the author's mail
// address. Only these fixed addresses are ever opened or asked.

#include <QString>

namespace vellary::makerSite {

inline QString homePage() { return QStringLiteral("http://www.vellary.example/"); }
inline QString updateFeedURL() { return QStringLiteral("http://www.vellary.example/Updates/vellary.xml"); }
inline QString downloadPage() { return QStringLiteral("http://www.vellary.example/Downloads/"); }
inline QString authorMail() { return QStringLiteral("mailto:author@vellary.example"); }

} // namespace vellary::makerSite
