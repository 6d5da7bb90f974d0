#pragma once
// A LinkOpener for tests: records every address it is asked to open and opens
// nothing. Installs itself while it lives.
#include "platform/link_opener.h"

#include <string>
#include <vector>

class RecordingLinkOpener : public LinkOpener {
public:
    RecordingLinkOpener() : previous_(&LinkOpener::Current()) { LinkOpener::Install(this); }
    ~RecordingLinkOpener() override { LinkOpener::Install(previous_); }
    RecordingLinkOpener(const RecordingLinkOpener&) = delete;
    RecordingLinkOpener& operator=(const RecordingLinkOpener&) = delete;

    void Open(const std::string& address) override { opened.push_back(address); }

    std::vector<std::string> opened;

private:
    LinkOpener* previous_;
};
