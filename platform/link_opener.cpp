#include "platform/link_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {
LinkOpener* installed = nullptr;
}  // namespace

LinkOpener& LinkOpener::Current()
{
    static DesktopLinkOpener desktop;
    return installed != nullptr ? *installed : desktop;
}

void LinkOpener::Install(LinkOpener* opener)
{
    installed = opener;
}

void DesktopLinkOpener::Open(const std::string& address)
{
    // The addresses are the program's own fixed ones, plain ASCII.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}
