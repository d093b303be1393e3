#include "core/text_1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace kelo {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) {
        text.push_back(static_cast<char>(code));
    }
    return text;
}

TEST(LowerCase1251Test, MapsEveryCapitalOfTheCodePage) {
    EXPECT_EQ(LowerCase1251("ABCXYZ abc 09!"), "abcxyz abc 09!");
    EXPECT_EQ(LowerCase1251(Utf8To1251("АБВЁЮЯ абвёюя")), Utf8To1251("абвёюя абвёюя"));
    EXPECT_EQ(LowerCase1251(Utf8To1251("ЂЃЉЊЌЋЏЎЈҐЄЇІЅ")), Utf8To1251("ђѓљњќћџўјґєїіѕ"));
}

TEST(LowerCase1251Test, LeavesEverythingElseAlone) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const QString unicode = ToUnicode(std::string(1, c));
        const std::string expected = FromUnicode(unicode.toLower());
        EXPECT_EQ(std::string(1, LowerChar1251(c)), expected) << "code " << code;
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
        EXPECT_EQ(ToUnicode(byte.toStdString()), decoder.decode(byte)) << "code " << code;
    }
}

TEST(Unicode1251Test, RoundTripsEveryAssignedCode) {
    for (int code = 0; code < 256; ++code) {
        if (code == 0x98) {
            continue;
        }
        const std::string byte = Bytes({code});
        EXPECT_EQ(FromUnicode(ToUnicode(byte)), byte) << "code " << code;
    }
}

TEST(Unicode1251Test, CharactersOutsideTheCodePageBecomeOneUnmappableByte) {
    // A CJK character, an emoji (two UTF-16 units) and a Latin letter with an accent.
    const std::string encoded = FromUnicode(QStringLiteral("a\u4e2d\U0001F600\u00e9b"));
    EXPECT_EQ(encoded, std::string("a") + kUnmappableByte + kUnmappableByte + kUnmappableByte + "b");
}

} // namespace
} // namespace kelo
