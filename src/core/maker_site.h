#pragma once
// The maker's web site: its home page, the update feed on the same host, the
// page the new-version dialog sends the user to, and the author's mail
// address. Only these fixed addresses are ever opened or asked.

#include <QString>

namespace vellary::MakerSite {

inline QString HomePage() { return QStringLiteral("http://www.vellary.example/"); }
inline QString UpdateFeedURL() { return QStringLiteral("http://www.vellary.example/Updates/vellary.xml"); }
inline QString DownloadPage() { return QStringLiteral("http://www.vellary.example/Downloads/"); }
inline QString AuthorMail() { return QStringLiteral("mailto:author@vellary.example"); }

} // namespace vellary::MakerSite
