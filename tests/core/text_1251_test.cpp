/*
 * Checks the conversions between windows-1251 bytes and Unicode and the lower-casing of such
 * bytes. Loops over all 256 byte values compare the conversions with Qt's own case mapping and
 * decoder or send a byte to Unicode and back. The remaining tests use fixed texts, among them
 * characters the code page lacks, which fromUnicode turns into a marker byte and
 * fromUnicodeKeepingEvery into numeric references.
 */
#include "text/text_1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace kelo {
namespace {

// Takes ints because a code above 127 in a braced list of char would be a narrowing error where
// char is signed.
std::string bytes(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) {
        text.push_back(static_cast<char>(code));
    }
    return text;
}

TEST(LowerCase1251Test, MapsEveryCapitalOfTheCodePage) {
    EXPECT_EQ(lowerCase1251("ABCXYZ abc 09!"), "abcxyz abc 09!");
    EXPECT_EQ(lowerCase1251(utf8To1251("АБВЁЮЯ абвёюя")), utf8To1251("абвёюя абвёюя"));
    EXPECT_EQ(lowerCase1251(utf8To1251("ЂЃЉЊЌЋЏЎЈҐЄЇІЅ")), utf8To1251("ђѓљњќћџўјґєїіѕ"));
}

// The expected byte is derived by going to Unicode, lower-casing there and coming back, so a byte
// without a lower-case form has to survive that round trip too.
TEST(LowerCase1251Test, LeavesEverythingElseAlone) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const QString unicode = toUnicode(std::string(1, c));
        const std::string expected = fromUnicode(unicode.toLower());
        EXPECT_EQ(std::string(1, lowerChar1251(c)), expected) << "code " << code;
    }
}

TEST(Unicode1251Test, AgreesWithQtsDecoderOnEveryAssignedCode) {
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) {
        GTEST_SKIP() << "this Qt has no windows-1251 decoder";
    }
    for (int code = 0; code < 256; ++code) {
        // windows-1251 assigns no character to 0x98, so there is nothing to compare.
        if (code == 0x98) {
            continue;
        }
        const QByteArray byte(1, static_cast<char>(code));
        EXPECT_EQ(toUnicode(byte.toStdString()), decoder.decode(byte)) << "code " << code;
    }
}

TEST(Unicode1251Test, RoundTripsEveryAssignedCode) {
    for (int code = 0; code < 256; ++code) {
        if (code == 0x98) {
            continue;
        }
        const std::string byte = bytes({code});
        EXPECT_EQ(fromUnicode(toUnicode(byte)), byte) << "code " << code;
    }
}

TEST(Unicode1251Test, CharactersOutsideTheCodePageBecomeOneUnmappableByte) {
    // A CJK character, an emoji (two UTF-16 units) and a Latin letter with an accent.
    const std::string encoded = fromUnicode(QStringLiteral("a\u4e2d\U0001F600\u00e9b"));
    // Five characters give five bytes: the emoji's two UTF-16 units must yield one marker, not
    // two.
    EXPECT_EQ(encoded, std::string("a") + kUnmappableByte + kUnmappableByte + kUnmappableByte + "b");
}

struct KeepingEveryCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char16_t* text;
    const char* bytes;
};

class KeepingEveryTest : public ::testing::TestWithParam<KeepingEveryCase> {};

TEST_P(KeepingEveryTest, WritesWhatTheCodePageLacksAsReferences) {
    EXPECT_EQ(fromUnicodeKeepingEvery(QString::fromUtf16(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeepingEveryTest,
    ::testing::Values(
        KeepingEveryCase{"LatinUnchanged", u"words & more.txt", "words & more.txt"},
        KeepingEveryCase{"CyrillicUnchanged", u"\u0441\u043B\u043E\u0432\u0430.txt",
                         "\xf1\xeb\xee\xe2\xe0.txt"},
        KeepingEveryCase{"EachLackingCharacterByItsCode", u"\u65E5\u672C.txt", "&#x65E5;&#x672C;.txt"},
        KeepingEveryCase{"CharacterBeyondSixteenBits", u"a\U0001F600", "a&#x1F600;"},
        KeepingEveryCase{"HeldCharactersBesideThemStay", u"\u0416\u4E2D", "\xc6&#x4E2D;"},
        // In a text with references an "&" is one too, so a literal "&#x4E2D;" cannot pass for the character.
        KeepingEveryCase{"AmpersandBesideAReference", u"&#x4E2D;\u4E2D", "&#x26;#x4E2D;&#x4E2D;"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
