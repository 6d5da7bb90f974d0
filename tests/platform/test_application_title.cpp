// The application title, taken from the program file's name.
#include "platform/application_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ApplicationTitle, TheProgramFileNameUpToItsFirstPointFirstCharacterAsStored)
{
    const std::string before = ApplicationTitle();
    struct Case {
        std::string path;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"velmora", "velmora"},
        {"VELMORA.EXE", "Velmora"},
        {"/usr/local/bin/Velmora", "Velmora"},
        {"./build/velmora", "velmora"},
        {"/opt/x.y/CalCount.v2.bin", "Calcount"},  // points in folder names do not count
        {"", ""},
        {"V", "V"},
        {"vELMORA\xC9X", "velmora\xC9x"},  // only A to Z are lowered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetApplicationTitleFromProgramPath(c.path);
        EXPECT_EQ(ApplicationTitle(), c.title);
    }
    SetApplicationTitleFromProgramPath(before);
    EXPECT_EQ(ApplicationTitle(), before);
}
