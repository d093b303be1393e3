#include "interchange/kvtml_reader.h"
#include "interchange/format_detect.h"
#include "interchange/import_file.h"
#include "interchange/kvtml_writer.h"

#include <QDir>
#include <QDirIterator>
#include "import_fixtures.h"

#include <gtest/gtest.h>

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
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml2_two_identifiers.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.format, ImportFormat::Kvtml);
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
    const std::vector<MappedRow> rows = applyMapping(source, source.defaultMapping);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (Cells{"apple", "keeps the doctor away", "", ""}));
    EXPECT_EQ(rows[1].verdict.refusal, RowRefusal::EmptyTranslation);
}

TEST(Kvtml, Version1ReadsOriginalAndTranslations) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml1_original_translation.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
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
    const std::string cyrillic =
        "<kvtml version=\"2.0\"><entries><entry><translation id=\"0\"><text>\xEA\xEE\xF2"
        "</text></translation><translation id=\"1\"><text>cat</text></translation></entry>"
        "</entries></kvtml>";
    const ImportOutcome cyrillicOutcome = readKvtml(cyrillic);
    EXPECT_EQ(mappedCells(sourceOf(cyrillicOutcome)), (std::vector<Cells>{{"кот", "cat", "", ""}}));
}

TEST(Kvtml, DamagedOrForeignFilesAreFaults) {
    EXPECT_TRUE(faultOf(readKvtml(fixture("truncated_xml.kvtml")))
                    .startsWith(QStringLiteral("это не правильный файл XML")));
    EXPECT_EQ(faultOf(readKvtml("<html><body/></html>")),
              QStringLiteral("это файл XML, но не словарь kvtml"));
    EXPECT_FALSE(faultOf(readKvtml("")).isEmpty());
}

TEST(Kvtml, ExternalEntitiesAreNeverFetched) {
    const ImportOutcome outcome = readKvtml(fixture("external_entity.kvtml"));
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
    for (int id = 0; id < 40; ++id) {
        text += "<translation id=\"" + std::to_string(id) + "\"><text>x</text></translation>";
    }
    text += "</entry></entries></kvtml>";
    EXPECT_FALSE(faultOf(readKvtml(text)).isEmpty());
}

// Debian's kdeedu-kvtml-data: real files of one identifier each, as KDE ships them.
TEST(Kvtml, DebianKdeeduFilesAllRead) {
    const QString folder = QStringLiteral("/usr/share/apps/kvtml");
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
        EXPECT_GE(source.columnNames.size(), 2u) << path.toStdString();
        ++files;
    }
    EXPECT_GT(files, 100);
}

// ---- export ----

TEST(Export, KvtmlReadsBackAsTheSameRows) {
    const std::vector<ExportRow> clean = {
        kExportRows[0], kExportRows[1], kExportRows[2], {"a & b < c", "и", "x", ""}};
    const std::string kvtml = writeKvtml(clean, {"English", "Русский"}, "Урок");
    const ImportOutcome sourceOutcome = readKvtml(kvtml);
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames[0], "English");
    EXPECT_EQ(source.columnNames[1], "Русский");
    std::vector<Cells> expected(clean.begin(), clean.end());
    EXPECT_EQ(mappedCells(source), expected);
    EXPECT_EQ(detectImportFormat(QStringLiteral("out.kvtml"), kvtml), ImportFormat::Kvtml);
    EXPECT_NE(kvtml.find("<lessons>"), std::string::npos);
}

} // namespace
} // namespace kelo
