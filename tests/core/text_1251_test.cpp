#include "support/text_1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace kelo {
namespace {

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
    EXPECT_EQ(encoded, std::string("a") + kUnmappableByte + kUnmappableByte + kUnmappableByte + "b");
}

} // namespace
} // namespace kelo
