#pragma once
// The one seam for opening a web address with the desktop's handler for it,
// normally the user's web browser. The program uses the real one; tests
// install a RecordingLinkOpener (tests/support/recording_link_opener.h).
#include <string>

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Hands the address to the desktop and returns at once; whether the
    // desktop could open it is not reported.
    virtual void Open(const std::string& address) = 0;

    static LinkOpener& Current();
    // Installs a seam (not owned); nullptr goes back to the real one.
    static void Install(LinkOpener* opener);
};

// The seam that asks the desktop through QDesktopServices.
class DesktopLinkOpener : public LinkOpener {
public:
    void Open(const std::string& address) override;
};
