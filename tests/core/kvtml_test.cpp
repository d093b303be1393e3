/*
 * Feeds kvtml documents to readKvtml, some from fixtures and some built in place, and compares the
 * resulting rows and columns or the exact fault text. Two builders, entryDocument and manyEntries,
 * lay out their documents line by line, so the positions expected in faults follow from that
 * layout and change with it. The documents from manyEntries are large enough to be read in two
 * halves, which must not show in the result. The last tests read an installed set of real files,
 * if present, and send writeKvtml's output back through the reader.
 */
#include "interchange/kvtml_reader.h"
#include "interchange/format_detect.h"
#include "interchange/import_file.h"
#include "interchange/kvtml_writer.h"

#include <QDir>
#include <QDirIterator>
#include "import_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelo {
namespace {

using test::Cells;
using test::faultOf;
using test::fixture;
using test::kExportRows;
using test::mappedCells;
using test::sourceOf;

// ---- kvtml ----

TEST(Kvtml, TwoIdentifiersGiveLanguagesAndComments) {
    // The outcome is kept in a variable of its own so that it outlives the reference bound on the
    // next line.
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml2_two_identifiers.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.format, ImportFormat::Kvtml);
    // The word columns come first in identifier order, then their comment columns in the same
    // order. That is why the default mapping 0, 1, 2, 3 gives phrase, translation and the two
    // notes.
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"English", "Русский", "English: комментарий",
                                                            "Русский: комментарий"}));
    EXPECT_EQ(source.defaultMapping, (ColumnMapping{0, 1, 2, 3}));
    EXPECT_EQ(mappedCells(source), (std::vector<Cells>{{"cat", "кошка", "a pet", ""},
                                                       {"bear cub", "медвежонок", "детёныш медведя", ""},
                                                       {"hedgehog", "ёж & ежиха", "", ""}}));
}

TEST(Kvtml, OneIdentifierReadsAsWordAndHint) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml2_one_identifier_hint.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"en", "en: комментарий"}));
    // With a single language the comment column takes the place of the translation. An entry
    // without a comment therefore has no translation, and the second row is kept with that fault.
    const std::vector<MappedRow> rows = applyMapping(source, source.defaultMapping);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (Cells{"apple", "keeps the doctor away", "", ""}));
    EXPECT_EQ(rows[1].fault, (RowFault{Column::Translation, {CellFaultKind::MissingWord, 0}}));
}

TEST(Kvtml, Version1ReadsOriginalAndTranslations) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml1_original_translation.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    // Version 1 files give their language codes as column names, but the columns have the same
    // order as in version 2: words first, comments after them.
    EXPECT_EQ(source.columnNames,
              (std::vector<std::string>{"de", "ru", "de: комментарий", "ru: комментарий"}));
    EXPECT_EQ(mappedCells(source), (std::vector<Cells>{{"gehen", "идти", "regelmäßig", ""},
                                                       {"sehen", "видеть", "", ""},
                                                       {"schreiben", "писать", "писать письмо", ""}}));
}

// One of Debian's KDE files declares UTF-8 and holds Latin-1.
TEST(Kvtml, MislabelledLatin1IsReadAsLatin1) {
    const ImportOutcome outcome = readKvtml(fixture("kvtml_declared_utf8_but_latin1.kvtml"));
    EXPECT_EQ(mappedCells(sourceOf(outcome)), (std::vector<Cells>{{"älg", "stort djur i skogen", "", ""}}));
    // The three bytes are not valid UTF-8 and the text declares no encoding. Windows-1251 makes
    // them "кот", while Latin-1, right for the fixture above, would make them "êîò", so one fixed
    // fallback could not satisfy both checks.
    const std::string cyrillic =
        "<kvtml version=\"2.0\"><entries><entry><translation id=\"0\"><text>\xEA\xEE\xF2"
        "</text></translation><translation id=\"1\"><text>cat</text></translation></entry>"
        "</entries></kvtml>";
    const ImportOutcome cyrillicOutcome = readKvtml(cyrillic);
    EXPECT_EQ(mappedCells(sourceOf(cyrillicOutcome)), (std::vector<Cells>{{"кот", "cat", "", ""}}));
}

TEST(Kvtml, DamagedOrForeignFilesAreFaults) {
    // Broken XML and sound XML with a foreign root have different messages. The first is compared
    // by its beginning because the position and detail follow; for empty input any non-empty
    // message will do.
    EXPECT_TRUE(faultOf(readKvtml(fixture("truncated_xml.kvtml")))
                    .startsWith(QStringLiteral("это не правильный файл XML")));
    EXPECT_EQ(faultOf(readKvtml("<html><body/></html>")),
              QStringLiteral("это файл XML, но не словарь kvtml"));
    EXPECT_FALSE(faultOf(readKvtml("")).isEmpty());
}

TEST(Kvtml, ExternalEntitiesAreNeverFetched) {
    const ImportOutcome outcome = readKvtml(fixture("external_entity.kvtml"));
    // Both refusing the file and reading it without the entity are accepted. What must not happen
    // is that a cell holds "root:", the way a Unix password file begins, since that would mean a
    // local file had been pulled in.
    if (outcome) {
        for (const SourceRow& row : outcome->rows) {
            for (const std::string& cell : row) {
                EXPECT_EQ(cell.find("root:"), std::string::npos);
            }
        }
    }
}

TEST(Kvtml, TooManyIdentifiersAreRefused) {
    std::string text = "<kvtml version=\"2.0\"><entries><entry>";
    // Ids 0 to 39 would each need a column of their own. The test shows that 40 is too many, not
    // where the limit lies.
    for (int id = 0; id < 40; ++id) {
        text += "<translation id=\"" + std::to_string(id) + "\"><text>x</text></translation>";
    }
    text += "</entry></entries></kvtml>";
    EXPECT_FALSE(faultOf(readKvtml(text)).isEmpty());
}

// What a strict XML reader refuses and pugixml lets pass is refused wherever it stands, in the entries or in
// parts that are never read, and the first fault in the document is the one named.
struct StrictCase {
    const char* name;
    std::string text;
    const char* fault; // the detail in brackets
    std::size_t line = 0;
    // Counts the characters before the spot on its line, so a line starts at 0, while lines count
    // from 1. A fault in text is placed where that text begins, one in an attribute at the name of
    // its element, just after the "<".
    std::size_t column = 0;
};

std::string entryDocument(const std::string& before, const std::string& text, const std::string& after = {}) {
    return "<kvtml version=\"2.0\">\n" + before + "<entries><entry><translation id=\"0\"><text>" + text +
           "</text></translation><translation id=\"1\"><text>b</text></translation></entry></entries>\n" +
           after + "</kvtml>";
}

// GoogleTest finds this by argument-dependent lookup and shows the case by its name; otherwise it
// would print the struct's raw bytes.
void PrintTo(const StrictCase& probe, std::ostream* out) {
    *out << probe.name;
}

class KvtmlStrictness : public testing::TestWithParam<StrictCase> {};

TEST_P(KvtmlStrictness, RefusesWhatXmlForbidsAnywhere) {
    const StrictCase& probe = GetParam();
    const ImportOutcome outcome = readKvtml(probe.text);
    // The whole message is compared, so wording, line and position are all fixed. The detail is
    // put in last, which keeps its text from being searched for placeholders.
    EXPECT_EQ(faultOf(outcome).toStdString(),
              QStringLiteral("это не правильный файл XML: строка %1, позиция %2 (%3)")
                  .arg(probe.line)
                  .arg(probe.column)
                  .arg(QString::fromUtf8(probe.fault))
                  .toStdString());
}

// In "a<b x=..." the text starts at 42, the "<" is at 43 and the name "b" at 44, where the
// repeated attribute is reported. The case with the grade closes the text element and opens
// another so that the tags still match; its reference follows 42 + 8 + 7 = 57 characters. In the
// case with two faults the title is never read as an entry, yet its fault is named because it
// comes first.
INSTANTIATE_TEST_SUITE_P(
    Kvtml, KvtmlStrictness,
    testing::Values(
        StrictCase{"EndOfCdataInReadText", entryDocument("", "a]]>b"), "«]]>» в тексте недопустимо", 2, 42},
        StrictCase{"EndOfCdataInUnreadPart",
                   entryDocument("<information><title>x]]></title></information>\n", "a"),
                   "«]]>» в тексте недопустимо", 2, 20},
        StrictCase{"UndeclaredEntityInReadText", entryDocument("", "&foo;"), "сущность «foo» не объявлена", 2,
                   42},
        StrictCase{"UndeclaredEntityInUnreadAttribute",
                   entryDocument("", "a", "<lessons><container name=\"&foo;\"/></lessons>\n"),
                   "сущность «foo» не объявлена", 3, 10},
        StrictCase{"LessThanInRootAttribute", "<kvtml version=\"2<0\"></kvtml>",
                   "знак «<» в значении атрибута", 1, 1},
        StrictCase{"RepeatedAttributeInsideText", entryDocument("", "a<b x=\"1\" x=\"2\"/>"),
                   "атрибут «x» задан дважды", 2, 44},
        StrictCase{"RepeatedAttributeOnTranslation",
                   "<kvtml>\n<entries><entry><translation id=\"0\" id=\"1\"><text>a</text></translation>"
                   "</entry></entries></kvtml>",
                   "атрибут «id» задан дважды", 2, 17},
        StrictCase{"BadCharacterReferenceInUnreadChild",
                   entryDocument("", "a</text><grade>&#0;</grade><text>"), "недопустимая ссылка на символ", 2,
                   57},
        StrictCase{"ReferenceWithoutSemicolonInComment",
                   "<kvtml>\n<entries><entry><comment>a &amp b</comment></entry></entries></kvtml>",
                   "ожидалась «;»", 2, 25},
        StrictCase{"BadReferenceInVersion1Attribute", "<kvtml>\n<e><o rm=\"&;\">a</o><t>b</t></e></kvtml>",
                   "после «&» ожидались «#» или буква", 2, 4},
        StrictCase{"FirstFaultInDocumentOrderWins",
                   entryDocument("<information><title>&bad;</title></information>\n", "]]>"),
                   "сущность «bad» не объявлена", 2, 20},
        StrictCase{"FaultAfterGoodEntries",
                   "<kvtml>\n<entries><entry><translation id=\"0\"><text>a</text></translation></entry>\n"
                   "<entry><translation id=\"0\"><text>&x;</text></translation></entry></entries></kvtml>",
                   "сущность «x» не объявлена", 3, 33}),
    [](const testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

// The faults the parser finds itself are worded in the user's language too, each kind as its own.
TEST(Kvtml, ParserFaultsAreWordedByTheirKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"<kvtml version=2.0></kvtml>", "ошибка в атрибуте"},
        {"<kvtml><!-- open", "ошибка в комментарии"},
        {"<kvtml><entries></entry></kvtml>", "открывающий и закрывающий теги не совпадают"},
        {"<kvtml><![CDATA[open", "ошибка в разделе CDATA"},
    };
    for (const auto& [text, detail] : cases) {
        const QString fault = faultOf(readKvtml(text));
        // Only the detail in brackets at the end is compared; the position before it is left open.
        EXPECT_TRUE(fault.endsWith(QStringLiteral("(%1)").arg(QString::fromUtf8(detail))))
            << text << ": " << fault.toStdString();
    }
}

TEST(Kvtml, ReferencesAndCdataReadAsText) {
    // Covers the kinds of reference together: an entity declared in the document, "&nbsp;", which
    // is accepted without a declaration, a character number and a predefined entity. Inside CDATA
    // nothing is decoded, so "&amp;" stays as five characters.
    const ImportOutcome declared = readKvtml("<!DOCTYPE kvtml [<!ENTITY me \"мяу\">]>\n" +
                                             entryDocument("", "&me;&nbsp;&#x41;&lt;<![CDATA[&amp;]]>"));
    EXPECT_EQ(sourceOf(declared).rows.at(0).at(0), "мяу A<&amp;");
    // A CDATA section cannot contain its own end mark, so the mark is spread over two sections:
    // the first holds "a]]", the second ">b". Joined they give "a]]>b", which must not be refused
    // like a bare "]]>" in text.
    const ImportOutcome cdata = readKvtml(entryDocument("", "<![CDATA[a]]]]><![CDATA[>b]]>"));
    EXPECT_EQ(sourceOf(cdata).rows.at(0).at(0), "a]]>b");
}

// A hostile file may nest elements far deeper than any stack would carry in recursion.
TEST(Kvtml, DeeplyNestedTextIsRead) {
    constexpr int kDepth = 200000;
    // The opening and closing tags alone make 1.4 million bytes, so this document also exceeds the
    // 1 MiB used for the large files below. The tags vanish from the cell and their text stays.
    std::string nested;
    for (int i = 0; i < kDepth; ++i) {
        nested += "<b>";
    }
    nested += "deep";
    for (int i = 0; i < kDepth; ++i) {
        nested += "</b>";
    }
    const ImportOutcome outcome = readKvtml(entryDocument("", nested));
    // The message after the assertion is evaluated only when it fails, so faultOf is not asked
    // about an outcome that has a value.
    ASSERT_TRUE(outcome.hasValue()) << faultOf(outcome).toStdString();
    EXPECT_EQ(outcome->rows.at(0).at(0), "deep");
}

// Many entries are read by two walks at once; what comes out must be what one walk in document order gives:
// every entry in its place, the first fault of the document, a new id in its slot.
struct ManyEntriesCase {
    const char* name;
    std::map<std::size_t, std::string> odd; // entries written otherwise, by index
    // Null means the document must be read. The test then expects the odd entries to give the row
    // of kNewIdEntry, so other odd entries belong in cases with a fault.
    const char* fault = nullptr;
    std::size_t faultLine = 0;
};

// Over 1 MiB of text, so that the bytes are checked beside the parse as well.
constexpr std::size_t kManyEntries = 12000;

// The head takes three lines and an entry one, so text given in `odd` must hold no line break or
// later faults move to other lines. `translation` is put before the entry's number: the default is
// Cyrillic, and an ASCII letter gives entries that read the same in UTF-8 and Windows-1251.
std::string manyEntries(const std::map<std::size_t, std::string>& odd, const std::string& translation = "п") {
    std::string text =
        "<kvtml version=\"2.0\">\n<identifiers><identifier id=\"0\"><name>English</name></identifier>"
        "<identifier id=\"1\"><name>Русский</name></identifier></identifiers>\n<entries>\n";
    for (std::size_t i = 0; i < kManyEntries; ++i) {
        const auto found = odd.find(i);
        text += found != odd.end() ? found->second
                                   : "<entry><translation id=\"0\"><text>w" + std::to_string(i) +
                                         "</text></translation><translation id=\"1\"><text>" + translation +
                                         std::to_string(i) + "</text></translation></entry>";
        text += '\n';
    }
    return text + "</entries>\n</kvtml>";
}

void PrintTo(const ManyEntriesCase& probe, std::ostream* out) {
    *out << probe.name;
}

class KvtmlManyEntries : public testing::TestWithParam<ManyEntriesCase> {};

TEST_P(KvtmlManyEntries, ReadAsOneWalkWould) {
    const ManyEntriesCase& probe = GetParam();
    const std::string text = manyEntries(probe.odd);
    // Guards the premise of the test: a smaller document might not be split and would pass without
    // trying anything. At about 121 bytes an entry, 12000 entries come to some 1.45 million bytes,
    // well over 1048576.
    ASSERT_GT(text.size(), 1u << 20);
    const ImportOutcome outcome = readKvtml(text);
    if (probe.fault != nullptr) {
        // Entry i stands on line i + 4; a fault in an entry's text is placed after "<entry><translation
        // id="0"><text>".
        EXPECT_EQ(faultOf(outcome).toStdString(),
                  QStringLiteral("это не правильный файл XML: строка %1, позиция 33 (%2)")
                      .arg(probe.faultLine)
                      .arg(QString::fromUtf8(probe.fault))
                      .toStdString());
        return;
    }
    const ImportSource& source = sourceOf(outcome);
    ASSERT_EQ(source.rows.size(), kManyEntries);
    for (std::size_t i = 0; i < kManyEntries; ++i) {
        if (probe.odd.contains(i)) {
            continue;
        }
        // Ordinary rows keep two cells even where another entry has added a third column: rows are
        // not padded to the number of columns.
        ASSERT_EQ(source.rows[i], (SourceRow{"w" + std::to_string(i), "п" + std::to_string(i)})) << i;
    }
    for (const auto& [index, entry] : probe.odd) {
        // Id 0 fills the first cell, the absent id 1 leaves the second empty, and id 9, which the
        // head does not declare, gets the next free column.
        EXPECT_EQ(source.rows[index], (SourceRow{"odd", "", "new id"})) << index;
    }
    // One extra column is expected even when both halves meet id 9, so the two walks have to agree
    // on a single slot for it.
    const bool newId = !probe.odd.empty();
    EXPECT_EQ(source.columnNames.size(), newId ? 3u : 2u);
}

const std::string kNewIdEntry =
    "<entry><translation id=\"0\"><text>odd</text></translation><translation id=\"9\"><text>new id</text>"
    "</translation></entry>";

// The text follows 7 + 20 + 6 = 33 characters, which is the position the large-file tests expect.
std::string faultyEntry(const char* text) {
    return "<entry><translation id=\"0\"><text>" + std::string(text) + "</text></translation></entry>";
}

INSTANTIATE_TEST_SUITE_P(
    Kvtml, KvtmlManyEntries,
    testing::Values(
        ManyEntriesCase{"AllInOrder", {}}, ManyEntriesCase{"NewIdInFirstHalf", {{10, kNewIdEntry}}},
        ManyEntriesCase{"NewIdInLaterHalf", {{9000, kNewIdEntry}}},
        ManyEntriesCase{"NewIdInBothHalves", {{10, kNewIdEntry}, {9000, kNewIdEntry}}},
        ManyEntriesCase{
            "FaultInLaterHalf", {{9000, faultyEntry("&late;")}}, "сущность «late» не объявлена", 9004},
        ManyEntriesCase{"FirstOfFaultsInBothHalves",
                        {{100, faultyEntry("&early;")}, {9000, faultyEntry("&late;")}},
                        "сущность «early» не объявлена",
                        104},
        ManyEntriesCase{"FaultAfterNewId",
                        {{10, kNewIdEntry}, {9000, faultyEntry("a]]>b")}},
                        "«]]>» в тексте недопустимо",
                        9004}),
    [](const testing::TestParamInfo<ManyEntriesCase>& info) { return std::string(info.param.name); });

TEST(Kvtml, LargeFilesHaveTheirBytesChecked) {
    // The forbidden byte is reported at its own place: the text starts at 33 with "a", and the
    // byte after it is at 34. A fault such as "]]>" would be placed at 33, the start of the text.
    const std::string control = manyEntries({{9000, faultyEntry("a\x01")}}, "t");
    ASSERT_GT(control.size(), 1u << 20);
    EXPECT_EQ(faultOf(readKvtml(control)).toStdString(),
              "это не правильный файл XML: строка 9004, позиция 34 (символ, недопустимый в XML)");
    // Not UTF-8 after all: Windows-1251 text in a file that declares none.
    const ImportOutcome codePage = readKvtml(manyEntries({{9000, faultyEntry("\xEA\xEE\xF2")}}, "t"));
    ASSERT_TRUE(codePage.hasValue()) << faultOf(codePage).toStdString();
    EXPECT_EQ(codePage->rows.at(9000).at(0), "кот");
    // This neighbour is plain ASCII thanks to the "t", so it reads the same in either encoding. It
    // shows that the rows around the Windows-1251 one keep their content and their index.
    EXPECT_EQ(codePage->rows.at(8999), (SourceRow{"w8999", "t8999"}));
}

// Debian's kdeedu-kvtml-data: real files of one identifier each, as KDE ships them.
TEST(Kvtml, DebianKdeeduFilesAllRead) {
    const QString folder = QStringLiteral("/usr/share/apps/kvtml");
    // The files belong to a system package, so a machine without it skips the test instead of
    // failing.
    if (!QDir(folder).exists()) {
        GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    }
    int files = 0;
    for (QDirIterator it(folder, {QStringLiteral("*.kvtml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const ImportOutcome outcome = importFile(path);
        ASSERT_TRUE(outcome.hasValue()) << outcome.fault().text().toStdString();
        const ImportSource& source = outcome.value();
        EXPECT_FALSE(source.rows.empty()) << path.toStdString();
        // One identifier still gives two columns, the word and its comment used as a hint.
        EXPECT_GE(source.columnNames.size(), 2u) << path.toStdString();
        ++files;
    }
    // Without a lower bound, an empty folder would pass with nothing checked.
    EXPECT_GT(files, 100);
}

// ---- export ----

TEST(Export, KvtmlReadsBackAsTheSameRows) {
    // The added row holds "&" and "<", which the writer has to escape for the document to read
    // back at all.
    const std::vector<ExportRow> clean = {
        kExportRows[0], kExportRows[1], kExportRows[2], {"a & b < c", "и", "x", ""}};
    const std::string kvtml = writeKvtml(clean, {"English", "Русский"}, "Урок");
    const ImportOutcome sourceOutcome = readKvtml(kvtml);
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames[0], "English");
    EXPECT_EQ(source.columnNames[1], "Русский");
    std::vector<Cells> expected(clean.begin(), clean.end());
    // Equal cells after writing and reading show that nothing was lost or moved, including the
    // empty notes.
    EXPECT_EQ(mappedCells(source), expected);
    EXPECT_EQ(detectImportFormat(QStringLiteral("out.kvtml"), kvtml), ImportFormat::Kvtml);
    // Looked for in the raw text because the comparison of rows above says nothing about lessons.
    EXPECT_NE(kvtml.find("<lessons>"), std::string::npos);
}

} // namespace
} // namespace kelo
