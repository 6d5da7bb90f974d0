// Entry text in code page 1252 to and from Qt's strings.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = AnsiToQString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(QStringToAnsi(text), all);
}

TEST(Codepage, BytesAndTheirCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const std::vector<Case> cases = {
        {0x41, u'A'},   {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC},  // euro sign
        {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x85, 0x2026}, {0x8A, 0x0160},
        {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x96, 0x2013},
        {0x97, 0x2014}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        const QString text = AnsiToQString(byte);
        ASSERT_EQ(text.size(), 1) << int(c.byte);
        EXPECT_EQ(text[0].unicode(), c.character) << int(c.byte);
        EXPECT_EQ(QStringToAnsi(QString(QChar(c.character))), byte) << int(c.byte);
    }
}

TEST(Codepage, CharactersOutsideBecomeQuestionMarks)
{
    // C1 controls that the code page puts elsewhere, other scripts, and a
    // character beyond the basic plane (one "?" for its two UTF-16 units).
    const QString text = QStringLiteral("Caf\u00E9 \u0080\u009F\u0100\u03BC\u20AD \U0001F34E!");
    EXPECT_EQ(QStringToAnsi(text), "Caf\xE9 ????? ?!");
    EXPECT_EQ(QStringToAnsi(QString(QChar(0xD800))), "?");  // a lone surrogate
    EXPECT_EQ(QStringToAnsi(QString()), "");
    EXPECT_EQ(AnsiToQString(""), QString());
}

}  // namespace
