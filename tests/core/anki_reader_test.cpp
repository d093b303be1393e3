/*
 * Checks the Anki import, mostly against packages that the tests build on disk: they are read with
 * readAnkiPackage or importFile, and the groups of notes, the columns and languages or the text of
 * the fault are compared. AnkiPackageTest owns the temporary folder and the builders, and the
 * tests of languages in packages inherit it. Unusable content is expected as a fault in the
 * outcome, a missing file as an exception. Some tests with oversized content also measure memory
 * or lower the limits, so that a refusal that comes too late fails them as well.
 */
#include "interchange/anki_reader.h"
#include "interchange/format_detect.h"
#include "interchange/import_file.h"
#include "interchange/imported_list.h"
#include "support/io_error.h"
#include "anki_package_maker.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

namespace kelo {
namespace {

using test::AnkiNote;
using test::AnkiNoteType;
using test::AnkiSchema;
using test::AnkiTemplate;

// The first two types have the same field names and are expected to merge into one table, so four
// types give three groups.
const std::vector<AnkiNoteType> kTypes = {
    {1001, "Basic", {"Front", "Back"}},
    {1002, "Basic (and reversed card)", {"Front", "Back"}},
    {1003, "Cloze", {"Text", "Back Extra"}, true},
    {1004, "Vocabulary", {"Word", "Meaning", "Example"}},
};

// The notes of the shared table are not adjacent (cat, dog, then bird after the cloze note), which
// shows that grouping keeps the order of the notes. Between them the fields hold bold text, a
// non-breaking space, a sound, a line break, a cloze with a hint and an image.
const std::vector<AnkiNote> kNotes = {
    {1001, {"cat", "<b>кошка</b>&nbsp;[sound:cat.mp3]"}},
    {1002, {"dog", "собака<br>пёс"}},
    {1003, {"{{c1::Paris::city}} is the capital", "<img src=\"paris.jpg\">"}},
    {1001, {"bird", "птица"}},
    {1004, {"sun", "солнце", "the sun is hot"}},
};

class AnkiPackageTest : public ::testing::Test {
protected:
    // Each call rewrites the work file, and the package too when the name is the same, so a path
    // from an earlier call then leads to the new content. The types are kTypes in each case; a
    // test with types of its own calls writeAnkiPackage itself.
    QString package(AnkiSchema schema, const std::vector<AnkiNote>& notes = kNotes,
                    const QString& name = QStringLiteral("deck.apkg")) {
        const QString path = m_dir.filePath(name);
        test::writeAnkiPackage(path, m_dir.filePath(QStringLiteral("work.sqlite")), schema, kTypes, notes);
        return path;
    }

    QString zip(const std::vector<test::ZipMember>& members,
                const QString& name = QStringLiteral("made.apkg")) {
        const QString path = m_dir.filePath(name);
        test::writeZip(path, members);
        return path;
    }

    // Success gives an empty string, which starts with none of the expected texts, so a file
    // accepted by mistake fails the test.
    static QString faultOf(const AnkiOutcome& outcome) {
        return outcome ? QString() : outcome.fault().reason;
    }

    QTemporaryDir m_dir;
};

using Cells = std::array<std::string, kColumnCount>;

std::vector<Cells> cellsOf(const ImportSource& source) {
    std::vector<Cells> cells;
    for (const MappedRow& row : applyMapping(source, source.defaultMapping)) {
        cells.push_back(row.cells);
    }
    return cells;
}

// The result points into the outcome, so a temporary outcome may be used only within the same full
// expression; a test that reads on keeps the outcome in a variable. After a fault the test is
// marked failed and gets a static empty result, which stays valid.
const AnkiNotes& notesOf(const AnkiOutcome& outcome) {
    if (!outcome) {
        ADD_FAILURE() << outcome.fault().text().toStdString();
        static const AnkiNotes none{{ImportSource{}}};
        return none;
    }
    return outcome.value();
}

void expectTheFixtureNotes(const AnkiNotes& notes) {
    ASSERT_EQ(notes.groups.size(), 3u);
    const ImportSource& basic = notes.groups[0];
    EXPECT_EQ(basic.columnNames, (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(basic.title, "Basic, Basic (and reversed card)");
    EXPECT_TRUE(basic.html);
    EXPECT_EQ(basic.otherRows, 2u);
    // The tags, the non-breaking space and the sound are gone, and the line break between собака
    // and пёс has become a semicolon. A row has kColumnCount cells, and those without a mapped
    // field stay empty.
    EXPECT_EQ(cellsOf(basic),
              (std::vector<Cells>{
                  {"cat", "кошка", "", ""}, {"dog", "собака; пёс", "", ""}, {"bird", "птица", "", ""}}));
    const ImportSource& cloze = notes.groups[1];
    EXPECT_EQ(cloze.columnNames, (std::vector<std::string>{"Text", "Back Extra"}));
    // Of {{c1::Paris::city}} only the answer Paris remains, not the hint city; a field that holds
    // nothing but an image gives an empty cell.
    EXPECT_EQ(cellsOf(cloze), (std::vector<Cells>{{"Paris is the capital", "", "", ""}}));
    EXPECT_EQ(notes.groups[2].columnNames, (std::vector<std::string>{"Word", "Meaning", "Example"}));
}

TEST_F(AnkiPackageTest, Schema11PackageGroupsNotesByFieldNames) {
    const QString path = package(AnkiSchema::V11);
    EXPECT_EQ(detectFileFormat(path), ImportFormat::Anki);
    expectTheFixtureNotes(notesOf(readAnkiPackage(path)));
}

// The dummy has a single group with one note, so the check for three groups would fail if it were
// read.
TEST_F(AnkiPackageTest, Schema18PackageIsReadAndTheDummyIgnored) {
    const QString path = package(AnkiSchema::V18);
    expectTheFixtureNotes(notesOf(readAnkiPackage(path)));
}

TEST_F(AnkiPackageTest, AnOldPackageWithAnki2Only) {
    test::writeAnkiCollection(m_dir.filePath(QStringLiteral("old.sqlite")), AnkiSchema::V11, kTypes, kNotes);
    const QString path =
        zip({{"collection.anki2", test::readBytes(m_dir.filePath(QStringLiteral("old.sqlite")))}});
    expectTheFixtureNotes(notesOf(readAnkiPackage(path)));
}

TEST_F(AnkiPackageTest, ImportFileGivesTheLargestGroup) {
    const ImportOutcome outcome = importFile(package(AnkiSchema::V18, kNotes, QStringLiteral("deck.colpkg")));
    ASSERT_TRUE(outcome.hasValue());
    EXPECT_EQ(outcome.value().rows.size(), 3u);
    EXPECT_EQ(outcome.value().format, ImportFormat::Anki);
}

// The groups are offered as tables; asking past the last gives the last, a package of one group offers none.
TEST_F(AnkiPackageTest, ImportFileReadsTheChosenGroup) {
    const QString path = package(AnkiSchema::V18);
    const std::vector<ImportSource::Table> tables{
        {"Basic, Basic (and reversed card)", 3}, {"Cloze", 1}, {"Vocabulary", 1}};
    struct Case {
        std::size_t asked;
        std::size_t given;
        std::vector<std::string> columns;
    };
    // Only the last case asks for a table that does not exist: 9 is lowered to 2, the last index
    // of three.
    const Case cases[] = {
        {0, 0, {"Front", "Back"}},
        {1, 1, {"Text", "Back Extra"}},
        {2, 2, {"Word", "Meaning", "Example"}},
        {9, 2, {"Word", "Meaning", "Example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ImportOptions options;
        options.table = c.asked;
        const ImportOutcome outcome = importFile(path, options);
        ASSERT_TRUE(outcome.hasValue());
        const ImportSource& source = outcome.value();
        EXPECT_EQ(source.table, c.given);
        EXPECT_EQ(source.tables, tables);
        EXPECT_EQ(source.columnNames, c.columns);
        EXPECT_EQ(source.otherRows, kNotes.size() - tables[c.given].rows);
    }

    // Notes 0 and 3 are both of type 1001, so there is one group and nothing to choose from.
    const ImportOutcome single = importFile(package(AnkiSchema::V18, {kNotes[0], kNotes[3]}, "one.apkg"));
    ASSERT_TRUE(single.hasValue());
    EXPECT_TRUE(single.value().tables.empty());
}

// ---- damaged and foreign files ----

TEST_F(AnkiPackageTest, DamagedAndForeignPackagesAreFaults) {
    const std::string good = test::readBytes(package(AnkiSchema::V11));
    // A zip keeps its directory at the end, so the first half of the file cannot be opened as an
    // archive.
    const QString truncated = m_dir.filePath(QStringLiteral("truncated.apkg"));
    test::writeFile(truncated, QByteArray::fromStdString(good.substr(0, good.size() / 2)));
    EXPECT_TRUE(faultOf(readAnkiPackage(truncated)).startsWith(QStringLiteral("это не пакет Anki")));

    const QString text = m_dir.filePath(QStringLiteral("text.apkg"));
    test::writeFile(text, "cat,кошка\n");
    EXPECT_TRUE(faultOf(readAnkiPackage(text)).startsWith(QStringLiteral("это не пакет Anki")));

    EXPECT_TRUE(faultOf(readAnkiPackage(zip({{"media", "{}"}})))
                    .startsWith(QStringLiteral("в пакете нет коллекции")));

    const QString notSqlite = zip({{"collection.anki21", std::string(4096, 'x')}}, QStringLiteral("b.apkg"));
    EXPECT_TRUE(
        faultOf(readAnkiPackage(notSqlite)).startsWith(QStringLiteral("коллекция пакета повреждена")));

    const QString badZstd = zip({{"collection.anki21b", "not zstd at all"}}, QStringLiteral("c.apkg"));
    EXPECT_TRUE(faultOf(readAnkiPackage(badZstd)).startsWith(QStringLiteral("сжатая коллекция повреждена")));

    // Three bytes short, the frame begins correctly and never completes. It has a fault text of
    // its own, apart from the one for bytes that are no zstd.
    const std::string compressed = test::zstdCompress(std::string(100000, 'a'));
    const QString cut =
        zip({{"collection.anki21b", compressed.substr(0, compressed.size() - 3)}}, QStringLiteral("d.apkg"));
    EXPECT_EQ(faultOf(readAnkiPackage(cut)), QStringLiteral("сжатая коллекция обрывается"));
}

TEST_F(AnkiPackageTest, ASqliteFileThatIsNoCollectionIsAFault) {
    const QString foreign = m_dir.filePath(QStringLiteral("foreign.sqlite"));
    {
        test::FixtureDatabase db(foreign);
        db.exec("CREATE TABLE things (a); INSERT INTO things VALUES (1);");
    }
    EXPECT_EQ(faultOf(readAnkiCollection(foreign)), QStringLiteral("это база SQLite, но не коллекция Anki"));

    // A view in place of the notes could run without end; it is no table.
    const QString viewed = m_dir.filePath(QStringLiteral("viewed.sqlite"));
    {
        test::FixtureDatabase db(viewed);
        db.exec("CREATE TABLE col (models); CREATE VIEW notes AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                "SELECT x + 1 FROM n) SELECT x AS mid, x AS flds FROM n;");
    }
    EXPECT_EQ(faultOf(readAnkiCollection(viewed)), QStringLiteral("это база SQLite, но не коллекция Anki"));
}

TEST_F(AnkiPackageTest, AMissingPackageThrowsIoError) {
    EXPECT_THROW(readAnkiPackage(m_dir.filePath(QStringLiteral("missing.apkg"))), IoError);
}

// ---- hostile packages ----

TEST_F(AnkiPackageTest, EntryNamesThatLeaveTheFolderAreRefused) {
    const std::string collection = test::readBytes(package(AnkiSchema::V11));
    for (const char* name :
         {"../evil.txt", "/tmp/kelomira-evil.txt", "media/../../evil.txt", "..\\evil.txt"}) {
        // The collection itself is only the letter x, so the expected fault about the name shows
        // that names are checked before the collection is opened.
        const QString path =
            zip({{"collection.anki21", "x"}, {name, "owned"}}, QStringLiteral("hostile.apkg"));
        EXPECT_TRUE(faultOf(readAnkiPackage(path))
                        .startsWith(QStringLiteral("в пакете есть файл с недопустимым именем")))
            << name;
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("../evil.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/kelomira-evil.txt")));
}

// On Linux ru_maxrss is in KiB and is the peak of the whole process, which never falls. A
// difference therefore shows only growth beyond whatever earlier tests reached.
long peakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Half of the 256 MiB limit and an eighth of the 1 GiB content: a reader that held in memory as
// much as the limit allows would need twice this.
constexpr long kMostGrowthKib = 128 * 1024;

// A collection of 1 GiB of zeros packs into a few MiB: it is refused by its declared size at once.
TEST_F(AnkiPackageTest, AZipBombIsRefusedByItsDeclaredSize) {
    const QString sparse = m_dir.filePath(QStringLiteral("zeros"));
    QFile zeros(sparse);
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64(1) << 30));
    zeros.close();
    const QString path = zip({{"collection.anki21", {}, sparse}}, QStringLiteral("bomb.apkg"));
    QFile::remove(sparse);
    EXPECT_LT(QFileInfo(path).size(), 16 << 20);
    // Taken after the package is built, so the cost of building is in the baseline.
    const long before = peakResidentKib();
    EXPECT_TRUE(
        faultOf(readAnkiPackage(path)).startsWith(QStringLiteral("коллекция в пакете больше 256 МиБ")));
    EXPECT_LT(peakResidentKib() - before, kMostGrowthKib);
}

// A zstd frame that does not declare its size is held while it streams.
TEST_F(AnkiPackageTest, ACompressedBombIsStoppedWhileStreaming) {
    // The streaming interface is never told the total size, so the frame header cannot declare it;
    // zstdCompress would.
    ZSTD_CStream* stream = ZSTD_createCStream();
    ZSTD_initCStream(stream, 1);
    const std::string zeros(1 << 20, '\0');
    std::string compressed(ZSTD_CStreamOutSize(), '\0');
    std::string frame;
    for (int mebibyte = 0; mebibyte < 1024; ++mebibyte) {
        ZSTD_inBuffer in{zeros.data(), zeros.size(), 0};
        // One call may consume only part of the input when the output buffer fills up, so the rest
        // goes in with an emptied buffer.
        while (in.pos < in.size) {
            ZSTD_outBuffer out{compressed.data(), compressed.size(), 0};
            ZSTD_compressStream(stream, &out, &in);
            frame.append(compressed.data(), out.pos);
        }
    }
    ZSTD_outBuffer out{compressed.data(), compressed.size(), 0};
    // ZSTD_endStream returns the number of bytes it still holds back and 0 once the frame is
    // complete. The output of that last call is appended after the loop.
    while (ZSTD_endStream(stream, &out) != 0) {
        frame.append(compressed.data(), out.pos);
        out = {compressed.data(), compressed.size(), 0};
    }
    frame.append(compressed.data(), out.pos);
    ZSTD_freeCStream(stream);

    const QString path = zip({{"collection.anki21b", frame}}, QStringLiteral("zbomb.apkg"));
    const long before = peakResidentKib();
    EXPECT_TRUE(
        faultOf(readAnkiPackage(path)).startsWith(QStringLiteral("коллекция в пакете больше 256 МиБ")));
    EXPECT_LT(peakResidentKib() - before, kMostGrowthKib);
}

// The archive's declared size may lie; the bytes are counted as they come.
TEST_F(AnkiPackageTest, ALyingDeclaredSizeIsCaughtWhileStreaming) {
    const QString path =
        zip({{"collection.anki21", std::string(3 << 20, '\0')}}, QStringLiteral("liar.apkg"));
    AnkiLimits limits;
    limits.mostCollectionBytes = 1 << 20;
    const QString target = m_dir.filePath(QStringLiteral("unpacked.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The steps of the import are done one by one here, because the size has to be changed between
    // choosing the collection and unpacking it.
    Result<ZipArchive, ImportFault> archive = ZipArchive::fromFile(file);
    ASSERT_TRUE(archive.hasValue());
    std::vector<ZipEntry> entries = archive->entries().value();
    PackageCollection collection = chooseCollection(entries).value();
    // A size of 1000 is within the limit of 1 MiB, so only counting the 3 MiB that really arrive
    // can lead to the refusal.
    collection.entry.size = 1000;
    const std::optional<ImportFault> refused = unpackCollection(*archive, collection, target, limits);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->reason.startsWith(QStringLiteral("коллекция в пакете больше 1 МиБ")));
    EXPECT_LE(QFileInfo(target).size(), qint64(1) << 20);
}

TEST_F(AnkiPackageTest, AHugeFieldStopsTheImport) {
    // The second note's field is 5 MiB, above the 4 MiB of the default limit, and the fault counts
    // notes from 1.
    const QString path =
        package(AnkiSchema::V11, {{1001, {"cat", "кошка"}}, {1001, {"big", std::string(5 << 20, 'x')}}});
    EXPECT_EQ(faultOf(readAnkiPackage(path)), QStringLiteral("поле записи 2 длиннее 4 МиБ"));
}

TEST_F(AnkiPackageTest, TextHeldInMemoryIsCapped) {
    std::vector<AnkiNote> notes;
    for (int i = 0; i < 2000; ++i) {
        notes.push_back({1001, {"word " + std::to_string(i), "слово"}});
    }
    AnkiLimits limits;
    // The fields of the 2000 notes add up to 36890 bytes, less than this cap of 65536, so the
    // refusal relies on the reader counting more than the bare text.
    limits.mostHeldBytes = 64 * 1024;
    const AnkiOutcome outcome = readAnkiPackage(package(AnkiSchema::V18, notes), limits);
    EXPECT_TRUE(faultOf(outcome).startsWith(QStringLiteral("в коллекции больше текста")));
}

// A temporary folder of the test's own, since other tests running beside it use the system's.
TEST_F(AnkiPackageTest, NothingIsLeftInTheTemporaryFolder) {
    const QString path = package(AnkiSchema::V18);
    const QTemporaryDir temp;
    // A null value means that the variable was not set, so it is unset again below instead of
    // becoming empty.
    const QByteArray systemTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    ASSERT_EQ(QDir::tempPath(), QDir(temp.path()).canonicalPath());
    // The outcome is a temporary and is destroyed with this statement, so the folder is listed
    // after everything it owned is released.
    notesOf(readAnkiPackage(path));
    const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    systemTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", systemTemp);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

// ---- languages from the card templates ----

struct SpokenCase {
    const char* name;
    std::string_view cardTemplate;
    std::vector<SpokenField> spoken;
};

class SpokenFieldsTest : public testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenFieldsTest, FindsEachFieldTheTemplateSpeaks) {
    EXPECT_EQ(spokenFields(GetParam().cardTemplate), GetParam().spoken);
}

// The field is what follows the last colon, with spaces around it removed but those inside kept,
// and the language is the first word after tts, without the options. No result is expected when
// tts has no language, is not the first filter, is only the start of tts-voices or stands in a tag
// that is not closed.
INSTANTIATE_TEST_SUITE_P(
    Templates, SpokenFieldsTest,
    testing::Values(
        SpokenCase{"Plain", "{{Front}}{{tts en_US:Front}}", {{"Front", "en_US"}}},
        SpokenCase{"Options", "{{tts en_US voices=Apple_Samantha speed=1.4:Front}}", {{"Front", "en_US"}}},
        SpokenCase{"FilterBeforeTheField", "{{tts fr_FR:cloze-only:Text}}", {{"Text", "fr_FR"}}},
        SpokenCase{"SpacesInTheTag", "{{ tts de_DE : Wort mit Artikel }}", {{"Wort mit Artikel", "de_DE"}}},
        SpokenCase{"BothSides",
                   "{{tts en_US:Front}}<hr id=answer>{{tts ru_RU:Back}}",
                   {{"Front", "en_US"}, {"Back", "ru_RU"}}},
        SpokenCase{"NoSpeech", "{{Front}}<hr id=answer>{{type:Back}}", {}},
        SpokenCase{"VoiceList", "{{tts-voices:}}", {}}, SpokenCase{"TtsWithoutLanguage", "{{tts:Front}}", {}},
        SpokenCase{"SpeechAsALaterFilter", "{{text:tts en_US:Front}}", {}},
        SpokenCase{"Unclosed", "{{tts en_US:Front", {}}),
    [](const testing::TestParamInfo<SpokenCase>& info) { return std::string(info.param.name); });

struct AnkiLanguagesCase {
    const char* name;
    std::vector<AnkiTemplate> templates;
    std::optional<std::string> firstLine; // none when the first row is an entry
};

class AnkiLanguagesTest : public AnkiPackageTest, public testing::WithParamInterface<AnkiLanguagesCase> {};

// The offered mapping takes Word and Meaning; Example is left out of the list.
TEST_P(AnkiLanguagesTest, TheSpokenFieldsMappedNameTheListsLanguages) {
    const AnkiLanguagesCase& c = GetParam();
    const std::vector<AnkiNoteType> types = {
        {2001, "Vocabulary", {"Word", "Meaning", "Example"}, false, c.templates}};
    const std::vector<AnkiNote> notes = {{2001, {"Katze", "кошка", "Die Katze schläft."}}};
    // Templates are stored as JSON in schema 11 and as protobuf in schema 18, and both must lead
    // to the same line.
    for (const AnkiSchema schema : {AnkiSchema::V11, AnkiSchema::V18}) {
        SCOPED_TRACE(schema == AnkiSchema::V11 ? "schema 11" : "schema 18");
        const QString path = m_dir.filePath(QStringLiteral("spoken.apkg"));
        test::writeAnkiPackage(path, m_dir.filePath(QStringLiteral("work.sqlite")), schema, types, notes);
        const ImportOutcome outcome = importFile(path);
        ASSERT_TRUE(outcome.hasValue());
        const ImportedList imported = importedList(*outcome, outcome->defaultMapping);
        ASSERT_EQ(imported.document.rowCount(), c.firstLine ? 2u : 1u);
        EXPECT_EQ(imported.document.row(0),
                  c.firstLine ? commentRow(*c.firstLine) : entryRow("Katze", "кошка"));
    }
}

// Each mapped column gives one place in the line, with the underscore turned into a hyphen, or -
// when no template speaks it. In FirstTemplateWins de_AT beats de_DE because the question comes
// before the answer, and later cards count as well. Without speech for Word or Meaning there is no
// line at all, even if Example is spoken.
INSTANTIATE_TEST_SUITE_P(
    Templates, AnkiLanguagesTest,
    testing::Values(
        AnkiLanguagesCase{
            "BothSpoken", {{"{{tts de_DE:Word}}", "{{tts ru_RU:Meaning}}"}}, ";languages: de-DE ru-RU"},
        AnkiLanguagesCase{
            "WithOptions",
            {{"{{tts en_US voices=Apple_Samantha speed=1.4:Word}}", "{{FrontSide}}{{Meaning}}"}},
            ";languages: en-US -"},
        AnkiLanguagesCase{"OnTheSecondCard",
                          {{"{{Word}}", "{{Meaning}}"}, {"{{Meaning}}", "{{tts ru_RU:Meaning}}"}},
                          ";languages: - ru-RU"},
        AnkiLanguagesCase{
            "FirstTemplateWins", {{"{{tts de_AT:Word}}", "{{tts de_DE:Word}}"}}, ";languages: de-AT -"},
        AnkiLanguagesCase{"NoSpeech", {{"{{Word}}", "{{FrontSide}}<hr id=answer>{{Meaning}}"}}, std::nullopt},
        AnkiLanguagesCase{
            "OnlyAFieldNotMapped", {{"{{Word}}", "{{Meaning}}{{tts de_DE:Example}}"}}, std::nullopt},
        AnkiLanguagesCase{"OnlyTheVoiceList", {{"{{Word}}{{tts-voices:}}", "{{Meaning}}"}}, std::nullopt},
        AnkiLanguagesCase{"NoTemplates", {}, std::nullopt}),
    [](const testing::TestParamInfo<AnkiLanguagesCase>& info) { return std::string(info.param.name); });

// Note types that share their fields form one table; a field one of them does not speak takes the other's.
TEST_F(AnkiPackageTest, NoteTypesOfOneTableLendEachOtherTheirLanguages) {
    // Front is spoken in both types and keeps de_DE from the first; Back is silent in Forward and
    // takes ru from Backward.
    const std::vector<AnkiNoteType> types = {
        {3001, "Forward", {"Front", "Back"}, false, {{"{{tts de_DE:Front}}", "{{Back}}"}}},
        {3002, "Backward", {"Front", "Back"}, false, {{"{{tts fr_FR:Front}}{{tts ru:Back}}", "{{Front}}"}}},
    };
    const std::vector<AnkiNote> notes = {{3001, {"Katze", "кошка"}}, {3002, {"Hund", "собака"}}};
    const QString path = m_dir.filePath(QStringLiteral("shared.apkg"));
    test::writeAnkiPackage(path, m_dir.filePath(QStringLiteral("work.sqlite")), AnkiSchema::V18, types,
                           notes);
    const AnkiOutcome outcome = readAnkiPackage(path);
    const AnkiNotes& read = notesOf(outcome);
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0].columnLanguages, (std::vector<std::string>{"de_DE", "ru"}));
}

} // namespace
} // namespace kelo
