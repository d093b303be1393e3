/*
 * Checks how xmlTextOf settles the encoding of an XML text. Its answer is a variant: the bytes can
 * stand, they were converted to UTF-8, or the encoding is refused by name. One parameterised test
 * takes the expected outcome from the case, looking at the refusal first and then at the converted
 * text; with neither set, the bytes must stand.
 */
#include "text/xml_encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelo {
namespace {

// What xmlTextOf makes of the bytes: read as they stand (no `utf8`), converted to `utf8`, or refused.
struct EncodingCase {
    const char* name;
    // A std::string rather than a C string, since the UTF-16 cases contain NULs and give their
    // length, 10 bytes with the mark.
    std::string bytes;
    std::optional<std::string> utf8;
    std::optional<XmlEncodingRefused> refused = std::nullopt;
};

void PrintTo(const EncodingCase& probe, std::ostream* out) {
    *out << probe.name;
}

class XmlEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(XmlEncodingTest, DecidesHowTheBytesBecomeUtf8) {
    const EncodingCase& probe = GetParam();
    const XmlText text = xmlTextOf(probe.bytes);
    if (probe.refused) {
        // get_if gives null for any other outcome, and the fatal check stops the test before the
        // pointer is used.
        const auto* refused = std::get_if<XmlEncodingRefused>(&text);
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->name, probe.refused->name);
        EXPECT_EQ(refused->utf16WithoutByteOrderMark, probe.refused->utf16WithoutByteOrderMark);
    } else if (probe.utf8) {
        const auto* converted = std::get_if<XmlConvertedText>(&text);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->utf8, *probe.utf8);
    } else {
        EXPECT_TRUE(std::holds_alternative<XmlBytesAsTheyStand>(text));
    }
}

// Not valid UTF-8: 0xEA needs a continuation byte after it, and 0xEE is none.
const std::string kCat1251 = "\xEA\xEE\xF2"; // «кот»

// A declared single-byte encoding wins even over a UTF-8 mark: C3 A9 declared as ISO-8859-1
// becomes two characters, and the mark is gone from the result. The declaration's own text stays
// unchanged. Refused names come back in lower case.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlEncodingTest,
    testing::Values(
        EncodingCase{"Utf8WithoutDeclaration", "<a>кот</a>", std::nullopt},
        EncodingCase{"AsciiDeclaredInCapitals", "<?xml version=\"1.0\" encoding='US-ASCII'?><a/>",
                     std::nullopt},
        EncodingCase{"Utf8AfterByteOrderMark", "\xEF\xBB\xBF<?xml encoding=\"utf-8\"?><a>ё</a>",
                     std::nullopt},
        EncodingCase{"Utf16LittleEndianByMark", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "<a/>"},
        EncodingCase{"Utf16BigEndianByMark", std::string("\xFE\xFF\0<\0a\0/\0>", 10), "<a/>"},
        EncodingCase{"DeclaredLatin1WinsOverValidUtf8", "\xEF\xBB\xBF<?xml encoding=\"ISO-8859-1\"?>\xC3\xA9",
                     "<?xml encoding=\"ISO-8859-1\"?>\xC3\x83\xC2\xA9"},
        EncodingCase{"Declared1251WinsOverValidUtf8", "<?xml encoding=\"cp1251\"?>\xD0\x9A",
                     "<?xml encoding=\"cp1251\"?>Рљ"},
        EncodingCase{"MislabelledRunsAreCyrillic", "<?xml encoding=\"utf-8\"?><a>" + kCat1251 + "</a>",
                     "<?xml encoding=\"utf-8\"?><a>кот</a>"},
        EncodingCase{"MislabelledLoneHighBytesAreLatin1", "<a>\xE4lg \xE9t\xE9</a>", "<a>älg été</a>"},
        EncodingCase{"Utf16DeclaredWithoutMark", "<?xml encoding=\"UTF-16\"?><a/>", std::nullopt,
                     XmlEncodingRefused{"utf-16", true}},
        EncodingCase{"UnknownEncodingRefused", "<?xml encoding=\"KOI8-R\"?><a/>", std::nullopt,
                     XmlEncodingRefused{"koi8-r", false}}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
