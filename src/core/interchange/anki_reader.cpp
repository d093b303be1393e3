/*
 * Turns an Anki package into groups of notes: one collection database is picked from the zip,
 * unpacked into a temporary folder and read through SQLite, and its notes are gathered into one
 * ImportSource for each distinct list of field names. Note types are read before the notes, since
 * they supply the field names, the cloze flag and the spoken languages. Trouble with the package
 * comes back as an ImportFault, while a temporary file or folder that cannot be created is thrown
 * as IoError. AnkiLimits caps the unpacked size, a single field and the text held in memory.
 */
#include "interchange/anki_reader.h"

#include "interchange/cell_cleaning.h"
#include "interchange/zstd_stream.h"
#include "sqlite/sqlite_database.h"
#include "support/io_error.h"
#include "support/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>

namespace kelo {
namespace {

constexpr char kFieldSeparator = '\x1f';
// SQLite refuses any longer value; a collection's JSON of note types stays far below.
constexpr std::int64_t kLongestSqliteValue = 64 << 20;
constexpr std::uint64_t kMebibyte = 1 << 20;
// Ties the memory allowed for the notes to the size of the collection file: 10 MiB on disk allow
// at most 40 MiB held, or less when AnkiLimits says so.
constexpr std::uint64_t kHeldPerCollectionByte = 4;
// The same value marks a cloze type in both schemas, as `type` in the JSON and as field 1 of the
// protobuf config.
constexpr int kClozeKind = 1;

// The order is the order of preference: chooseCollection() takes the first of these names that the
// package holds, so one with both collection.anki21 and collection.anki2 is read from the former.
constexpr std::array<std::pair<std::string_view, CollectionFile>, 3> kCollections = {{
    {"collection.anki21b", CollectionFile::Anki21b},
    {"collection.anki21", CollectionFile::Anki21},
    {"collection.anki2", CollectionFile::Anki2},
}};

ImportFault fault(const QString& reason) {
    return ImportFault{reason, {}};
}

QString mebibytes(std::uint64_t bytes) {
    // Whole mebibytes, rounded down: 1.5 MiB shows as 1.
    return QString::number(bytes / kMebibyte);
}

// A name that would lead out of the folder it is unpacked into.
bool isHostileName(std::string_view name) {
    // Refuses absolute paths and anything with a colon in second place, as in a drive letter such
    // as "C:".
    if (name.starts_with('/') || name.starts_with('\\') || (name.size() >= 2 && name[1] == ':')) {
        return true;
    }
    // Both kinds of slash split the name, and only a whole part equal to ".." counts: "a/../b" is
    // refused and "a..b" is not. The last part ends at name.size(), and since `start` may equal
    // that size but not exceed it, substr() stays in range after a trailing slash.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Writes the unpacked collection, refusing to grow past the limit.
class CappedWriter {
public:
    CappedWriter(QFile& file, std::uint64_t most) : m_file(file), m_most(most) {}

    bool write(std::string_view bytes) {
        // The count grows before the test, so the chunk that crosses the limit is not written at
        // all. With a limit of 100, chunks of 60 and 40 bytes pass and one byte more sets the
        // overflow.
        m_written += bytes.size();
        if (m_written > m_most) {
            m_overflow = true;
            return false;
        }
        writeAll(m_file, bytes.data(), static_cast<qint64>(bytes.size()));
        return true;
    }
    bool overflowed() const { return m_overflow; }

private:
    QFile& m_file;
    std::uint64_t m_most;
    std::uint64_t m_written = 0;
    bool m_overflow = false;
};

QString tooLarge(const AnkiLimits& limits) {
    return QCoreApplication::translate(
               "kelo::AnkiReader",
               "коллекция в пакете больше %1 МиБ (повреждённый или слишком большой пакет)")
        .arg(mebibytes(limits.mostCollectionBytes));
}

QString damagedArchive(const QString& detail) {
    return QCoreApplication::translate("kelo::AnkiReader", "архив пакета повреждён (%1)").arg(detail);
}

// Runs two streams in one: readEntry() pushes compressed chunks into the decompressor, which
// pushes its output into the writer. Nothing holds the whole collection in memory, and either sink
// can stop the reading by returning false.
std::optional<ImportFault> unpackCompressed(ZipArchive& archive, const PackageCollection& collection,
                                            CappedWriter& writer, const AnkiLimits& limits) {
    ZstdDecompressor decompressor;
    bool declaredTooLarge = false;
    bool first = true;
    std::optional<ImportFault> damaged;
    const auto sink = [&writer](std::string_view bytes) { return writer.write(bytes); };
    const std::optional<ImportFault> unread =
        archive.readEntry(collection.entry.index, [&](std::string_view compressed) {
            // The frame header stands at the start of the data, so only the first chunk is asked
            // for the declared size. A frame that declares too much is turned away before any of
            // it is decompressed; one that declares nothing is left to the writer's count.
            if (first) {
                first = false;
                const std::optional<unsigned long long> declared = ZstdDecompressor::declaredSize(compressed);
                declaredTooLarge = declared && *declared > limits.mostCollectionBytes;
            }
            if (declaredTooLarge) {
                return false;
            }
            damaged = decompressor.feed(compressed, sink);
            return !damaged && !writer.overflowed();
        });
    // The order of these tests matters. A stop made on purpose also ends readEntry() early, so the
    // limits are looked at first, then damage to the zstd data, and only then a failure of the
    // archive itself.
    if (declaredTooLarge || writer.overflowed()) {
        return fault(tooLarge(limits));
    }
    if (damaged) {
        return fault(QCoreApplication::translate("kelo::AnkiReader", "сжатая коллекция повреждена (%1)")
                         .arg(damaged->reason));
    }
    if (unread) {
        return fault(damagedArchive(unread->reason));
    }
    // When `first` is still true the entry gave no bytes at all. That has to be tested as well,
    // since a decompressor that was fed nothing has no unfinished frame to report.
    if (!decompressor.complete() || first) {
        return fault(QCoreApplication::translate("kelo::AnkiReader", "сжатая коллекция обрывается"));
    }
    return std::nullopt;
}

// What both schemas are reduced to. The order of `fields` must match the order of the cells in a
// note, because cells are matched to names by position.
struct NoteType {
    std::string name;
    std::vector<std::string> fields;
    bool cloze = false;
    // The language each field is spoken in by the type's card templates, by field name.
    std::map<std::string, std::string> spoken;
};

using NoteTypes = std::map<std::int64_t, NoteType>;

QString notACollection(const SqliteError& error) {
    return QCoreApplication::translate("kelo::AnkiReader",
                                       "коллекция пакета повреждена или это не база SQLite (%1)")
        .arg(error.systemText());
}

// The kinds of the tables that an Anki collection must or may have, by name.
std::map<std::string, std::string> tableKinds(SqliteDatabase& database) {
    // Names that the database lacks are simply absent from the map. The kind is kept because
    // sqlite_master lists views too, and the caller accepts only real tables.
    std::map<std::string, std::string> kinds;
    SqliteStatement statement = database.prepare("SELECT name, type FROM sqlite_master WHERE name IN "
                                                 "('col', 'notes', 'notetypes', 'fields', 'templates')");
    while (statement.step()) {
        kinds[statement.text(0)] = statement.text(1);
    }
    return kinds;
}

// The top-level fields of a protobuf message, enough to read Anki's configs without its schema: each varint
// field's number and value and each length-delimited field's number and bytes. A damaged message ends the
// walk where it breaks.
class ProtobufFields {
public:
    struct Field {
        std::uint64_t number = 0;
        std::optional<std::uint64_t> value;
        std::string_view bytes;
    };

    explicit ProtobufFields(std::string_view message) : m_message(message) {}

    // A key holds the field number above its three lowest bits and the wire type in them. The
    // bytes 08 01 thus read as field 1, varint, value 1. Fixed-size fields are stepped over by the
    // loop, and nothing is returned both at the end and at damage, so a caller keeps what it got
    // before the break.
    std::optional<Field> next() {
        while (m_at < m_message.size()) {
            const std::optional<std::uint64_t> key = varint();
            if (!key) {
                return std::nullopt;
            }
            const std::uint64_t wireType = *key & 7;
            if (wireType == kVarint) {
                const std::optional<std::uint64_t> value = varint();
                // A varint field has `value` set and a length-delimited one has only `bytes`;
                // callers tell the two apart by `value`.
                return value ? std::optional<Field>(Field{*key >> 3, value, {}}) : std::nullopt;
            }
            const std::optional<std::uint64_t> length = skippedLength(wireType);
            // Comparing with what is left, rather than adding the length to m_at, cannot overflow
            // however large the length claims to be.
            if (!length || *length > m_message.size() - m_at) {
                return std::nullopt;
            }
            const std::string_view bytes = m_message.substr(m_at, static_cast<std::size_t>(*length));
            m_at += bytes.size();
            if (wireType == kLengthDelimited) {
                return Field{*key >> 3, std::nullopt, bytes};
            }
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint64_t kVarint = 0;
    static constexpr std::uint64_t kFixed64 = 1;
    static constexpr std::uint64_t kLengthDelimited = 2;
    static constexpr std::uint64_t kFixed32 = 5;

    // Seven bits a byte, the lowest first, with the top bit set on every byte but the last: AC 02
    // gives 44 + (2 << 7) = 300. The shift stops below 64, so at most ten bytes are read, and a
    // number that is cut off or runs longer gives nothing.
    std::optional<std::uint64_t> varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && m_at < m_message.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(m_message[m_at++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    // The bytes a field of any other wire type takes; groups, long out of use, end the walk.
    std::optional<std::uint64_t> skippedLength(std::uint64_t wireType) {
        switch (wireType) {
        case kFixed64:
            return 8;
        case kFixed32:
            return 4;
        case kLengthDelimited:
            return varint();
        default:
            return std::nullopt;
        }
    }

    std::string_view m_message;
    std::size_t m_at = 0;
};

// Field 1 of Anki's NotetypeConfig message is its kind, 1 for cloze.
int notetypeKind(std::string_view config) {
    ProtobufFields fields(config);
    while (const std::optional<ProtobufFields::Field> field = fields.next()) {
        if (field->number == 1 && field->value) {
            // Capped before the narrowing cast, which could otherwise turn a huge value into the
            // cloze kind: 2^32 + 1 would come out as 1, but becomes 255 here.
            return static_cast<int>(std::min<std::uint64_t>(*field->value, 0xFF));
        }
    }
    // Protobuf may leave out a field that holds its default, so a missing kind is read as 0, not
    // cloze.
    return 0;
}

// The question (field 1) and answer (field 2) formats of Anki's CardTemplate.Config message.
std::vector<std::string_view> templateFormats(std::string_view config) {
    std::vector<std::string_view> formats;
    ProtobufFields fields(config);
    while (const std::optional<ProtobufFields::Field> field = fields.next()) {
        if ((field->number == 1 || field->number == 2) && !field->value) {
            formats.push_back(field->bytes);
        }
    }
    return formats;
}

// A field keeps the language of the first template that speaks it.
void learnSpokenFields(NoteType& type, std::string_view cardTemplate) {
    for (SpokenField& spoken : spokenFields(cardTemplate)) {
        // try_emplace leaves an existing entry alone, so the order in which templates are passed
        // in decides which language wins.
        type.spoken.try_emplace(std::move(spoken.field), std::move(spoken.language));
    }
}

// Schema 18 keeps note types in tables of their own, and their card templates in one more, which a
// collection made by another program may lack.
void readNoteTypes18(SqliteDatabase& database, NoteTypes& types, bool withTemplates) {
    SqliteStatement typeRows = database.prepare("SELECT id, name, config FROM notetypes");
    while (typeRows.step()) {
        NoteType& type = types[typeRows.int64(0)];
        type.name = typeRows.text(1);
        type.cloze = notetypeKind(typeRows.text(2)) == kClozeKind;
    }
    // Sorting by `ord` puts the names in the order of the cells, since each one is appended to its
    // type.
    SqliteStatement fieldRows = database.prepare("SELECT ntid, name FROM fields ORDER BY ntid, ord");
    while (fieldRows.step()) {
        types[fieldRows.int64(0)].fields.push_back(fieldRows.text(1));
    }
    if (!withTemplates) {
        return;
    }
    // The sort makes the template with the lowest `ord` the first to name a field's language.
    SqliteStatement templateRows = database.prepare("SELECT ntid, config FROM templates ORDER BY ntid, ord");
    while (templateRows.step()) {
        const auto type = types.find(templateRows.int64(0));
        // Templates only add to note types already known; find() is used so that a stray row does
        // not create one.
        if (type == types.end()) {
            continue;
        }
        // Kept in a variable because the formats below are views into it.
        const std::string config = templateRows.text(1);
        for (const std::string_view format : templateFormats(config)) {
            learnSpokenFields(type->second, format);
        }
    }
}

// Builds the same NoteType that schema 18 gives, from one object of the JSON. Missing keys read as
// empty text or 0 through Qt's defaults and are not reported.
NoteType noteTypeFromJson(const QJsonObject& model) {
    NoteType type;
    type.name = model.value(u"name").toString().toStdString();
    type.cloze = model.value(u"type").toInt() == kClozeKind;
    std::vector<std::pair<int, std::string>> fields;
    for (const QJsonValue& field : model.value(u"flds").toArray()) {
        const QJsonObject object = field.toObject();
        fields.emplace_back(object.value(u"ord").toInt(), object.value(u"name").toString().toStdString());
    }
    // The array's own order is not relied on, as `ord` gives a field's place in the note. A stable
    // sort keeps the array order for equal numbers, which includes fields without `ord`, all read
    // as 0.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& field : fields) {
        type.fields.push_back(std::move(field.second));
    }
    // Templates are taken in array order, the question before the answer, so the first to speak a
    // field settles its language.
    for (const QJsonValue& cardTemplate : model.value(u"tmpls").toArray()) {
        const QJsonObject object = cardTemplate.toObject();
        for (const QStringView format : {u"qfmt", u"afmt"}) {
            learnSpokenFields(type, object.value(format).toString().toStdString());
        }
    }
    return type;
}

// Schema 11 keeps note types as JSON in col.models.
std::optional<ImportFault> readNoteTypes11(SqliteDatabase& database, NoteTypes& types) {
    // Only the first row is read; a `col` table without rows is refused.
    SqliteStatement statement = database.prepare("SELECT models FROM col");
    if (!statement.step()) {
        return fault(
            QCoreApplication::translate("kelo::AnkiReader", "в коллекции нет описания типов записей"));
    }
    const std::string json = statement.text(0);
    QJsonParseError error{};
    // fromRawData does not copy, so `json` has to stay alive during the parse.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return fault(
            QCoreApplication::translate("kelo::AnkiReader", "описание типов записей в коллекции повреждено"));
    }
    const QJsonObject models = document.object();
    for (auto model = models.begin(); model != models.end(); ++model) {
        const QJsonObject object = model.value().toObject();
        // The key of the object stands in when the model has no `id`. Going through a double is
        // exact for whole numbers up to 2^53.
        const std::int64_t id = object.contains(u"id")
                                    ? static_cast<std::int64_t>(object.value(u"id").toDouble())
                                    : model.key().toLongLong();
        types[id] = noteTypeFromJson(object);
    }
    return std::nullopt;
}

// Returns a view into the same text, and an empty one when there is nothing but blanks.
std::string_view trimmedTag(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The language of a tag's leftmost filter when that is the speech filter: `tts` and a space, the language,
// then options. `tts-voices` lists the voices and speaks no field.
std::optional<std::string_view> ttsLanguage(std::string_view filter) {
    // For "tts en_US speed=0.8" the rest after the blank is "en_US speed=0.8", and the language
    // ends at the next blank: "en_US". A bare "tts", with or without blanks after it, gives
    // nothing.
    constexpr std::string_view kTts = "tts";
    if (!filter.starts_with(kTts) || filter.size() == kTts.size() ||
        (filter[kTts.size()] != ' ' && filter[kTts.size()] != '\t')) {
        return std::nullopt;
    }
    const std::string_view rest = trimmedTag(filter.substr(kTts.size()));
    const std::string_view language = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
    return language.empty() ? std::nullopt : std::optional<std::string_view>(language);
}

// There is always one field more than there are separators, and empty fields keep their place: a,
// separator, separator, b gives "a", "" and "b". Empty text gives one empty field, so a row is
// never without cells.
std::vector<std::string> splitFields(std::string_view flds) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = flds.find(kFieldSeparator, start);
        fields.emplace_back(
            flds.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// Stands in for the field names when a note's type is unknown. Names depend on the count alone, so
// such notes with equally many fields end up in the same group.
std::vector<std::string> numberedFields(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t field = 0; field < count; ++field) {
        names.push_back(
            QCoreApplication::translate("kelo::AnkiReader", "Поле %1").arg(field + 1).toStdString());
    }
    return names;
}

// An estimate of memory rather than of text: it takes capacities, not sizes, and counts the row
// and its string objects, so many tiny fields weigh in as well.
std::size_t heldBytes(const SourceRow& row) {
    std::size_t bytes = sizeof(SourceRow) + row.capacity() * sizeof(std::string);
    for (const std::string& cell : row) {
        bytes += cell.capacity();
    }
    return bytes;
}

// Collects the notes into their groups while minding what they hold.
class NoteGrouping {
public:
    NoteGrouping(const NoteTypes& types, std::uint64_t mostHeld, std::uint64_t mostField)
        : m_types(types), m_mostHeld(mostHeld), m_mostField(mostField) {}

    std::optional<ImportFault> add(std::int64_t typeId, std::string_view flds) {
        const auto type = m_types.find(typeId);
        SourceRow row = splitFields(flds);
        // A field's length is checked before its clozes are resolved, so an oversized one is
        // refused without that work. The number in the message counts notes from 1 in reading
        // order and is not the note's id.
        for (std::string& field : row) {
            if (field.size() > m_mostField) {
                return fault(QCoreApplication::translate("kelo::AnkiReader", "поле записи %1 длиннее %2 МиБ")
                                 .arg(m_notes + 1)
                                 .arg(mebibytes(m_mostField)));
            }
            if (type != m_types.end() && type->second.cloze) {
                field = resolveClozes(field);
            }
        }
        ImportSource& group = groupFor(type == m_types.end() ? nullptr : &type->second, row.size());
        // Counted after the clozes are resolved, so the total reflects the text that is really
        // kept. The total runs over all groups together.
        m_held += heldBytes(row);
        if (m_held > m_mostHeld) {
            return fault(
                QCoreApplication::translate("kelo::AnkiReader",
                                            "в коллекции больше текста, чем можно импортировать (%1 МиБ)")
                    .arg(mebibytes(m_mostHeld)));
        }
        group.rows.push_back(std::move(row));
        ++m_notes;
        return std::nullopt;
    }

    // The groups, the one with the most notes first.
    std::vector<ImportSource> take() {
        // Groups of equal size stay in the order in which their first notes came. Sorting makes
        // the positions in m_groupOf stale, and the groups are moved out below, so nothing may be
        // added afterwards.
        std::stable_sort(m_groups.begin(), m_groups.end(), [](const ImportSource& a, const ImportSource& b) {
            return a.rows.size() > b.rows.size();
        });
        for (ImportSource& group : m_groups) {
            // With 10 notes split 7 and 3, the first group gets 3 and the second 7.
            group.otherRows = m_notes - group.rows.size();
        }
        return std::move(m_groups);
    }

private:
    // Finds or makes the group for a list of field names. Note types with the same names in the
    // same order share a group, whatever they are called. The reference returned points into
    // m_groups and holds only until another group is added.
    ImportSource& groupFor(const NoteType* type, std::size_t fieldCount) {
        std::vector<std::string> names = type != nullptr ? type->fields : numberedFields(fieldCount);
        const std::string typeName = type != nullptr ? type->name : std::string("?");
        // The map stores a position, not a pointer, because m_groups may move its elements when it
        // grows. It also takes a copy of `names`, which leaves the original free to be moved into
        // the new source.
        const auto [found, added] = m_groupOf.try_emplace(names, m_groups.size());
        if (added) {
            ImportSource source;
            source.format = ImportFormat::Anki;
            source.html = true;
            source.columnNames = std::move(names);
            // The first two fields are proposed for the first two columns of the list, and the
            // other two columns start out unmapped.
            source.defaultMapping = {0, 1, std::nullopt, std::nullopt};
            m_groups.push_back(std::move(source));
        }
        ImportSource& group = m_groups[found->second];
        // A note type new to the group is named in its title and lends it the languages of its templates.
        if (group.title.find(typeName) == std::string::npos) {
            group.title += group.title.empty() ? typeName : ", " + typeName;
            if (type != nullptr) {
                learnLanguages(group, *type);
            }
        }
        return group;
    }

    // Note types that share their fields may speak different ones; each field keeps the first language
    // found for it.
    static void learnLanguages(ImportSource& group, const NoteType& type) {
        // Resizing keeps what earlier note types filled in and adds empty entries the first time.
        // A group made only of notes of unknown type never gets here, so its columnLanguages stays
        // as it was created.
        group.columnLanguages.resize(group.columnNames.size());
        for (std::size_t column = 0; column < group.columnNames.size(); ++column) {
            const auto spoken = type.spoken.find(group.columnNames[column]);
            if (group.columnLanguages[column].empty() && spoken != type.spoken.end()) {
                group.columnLanguages[column] = spoken->second;
            }
        }
    }

    const NoteTypes& m_types;
    std::uint64_t m_mostHeld;
    std::uint64_t m_mostField;
    std::uint64_t m_held = 0;
    std::size_t m_notes = 0;
    std::map<std::vector<std::string>, std::size_t> m_groupOf;
    std::vector<ImportSource> m_groups;
};

AnkiOutcome readNotes(SqliteDatabase& database, NoteGrouping& grouping) {
    // Ordering by id makes the order of rows, and of groups of equal size, the same on every
    // import of the same collection.
    SqliteStatement notes = database.prepare("SELECT mid, flds FROM notes ORDER BY id");
    while (notes.step()) {
        if (std::optional<ImportFault> refused = grouping.add(notes.int64(0), notes.text(1))) {
            return *refused;
        }
    }
    AnkiNotes found{grouping.take()};
    // This is what lets a caller rely on at least one group in a successful outcome.
    if (found.groups.empty()) {
        return fault(QCoreApplication::translate("kelo::AnkiReader", "в коллекции нет ни одной записи"));
    }
    return found;
}

// The collection's notes; SQLite's failures (a damaged file, one that is no database) come as SqliteError.
AnkiOutcome readCollection(const QString& collectionPath, const AnkiLimits& limits) {
    // A file from elsewhere: read-only and defensive, with a cap on any value, and the collation that Anki's
    // schema 18 declares.
    SqliteDatabase database(collectionPath, {.access = SqliteAccess::ReadOnly,
                                             .defensive = true,
                                             .longestValue = kLongestSqliteValue,
                                             .collations = {SqliteCollation::Unicase}});
    const std::map<std::string, std::string> kinds = tableKinds(database);
    // A view under one of these names does not count, since reading it would run a query stored in
    // the file.
    const auto isTable = [&kinds](const char* name) {
        const auto found = kinds.find(name);
        return found != kinds.end() && found->second == "table";
    };
    if (!isTable("col") || !isTable("notes")) {
        return fault(
            QCoreApplication::translate("kelo::AnkiReader", "это база SQLite, но не коллекция Anki"));
    }
    NoteTypes types;
    // The schema is told by the tables present, not by the name the collection had in the package.
    // Without both of these tables, the note types are expected in col.models.
    if (isTable("notetypes") && isTable("fields")) {
        readNoteTypes18(database, types, isTable("templates"));
    } else if (std::optional<ImportFault> refused = readNoteTypes11(database, types)) {
        return *refused;
    }
    // The stricter of the two caps applies: a collection of 5 MiB may hold 20 MiB of notes, unless
    // mostHeldBytes is lower.
    const auto collectionBytes = static_cast<std::uint64_t>(QFileInfo(collectionPath).size());
    NoteGrouping grouping(types, std::min(limits.mostHeldBytes, kHeldPerCollectionByte * collectionBytes),
                          limits.mostFieldBytes);
    return readNotes(database, grouping);
}

} // namespace

// Anki's filters stand left of the field, the first applied nearest to it, so the field is the last part
// of a tag and the speech filter, which must take the finished text, the first.
std::vector<SpokenField> spokenFields(std::string_view cardTemplate) {
    // For "{{tts en_US speed=0.8:cloze:Front}}" the part before the first colon gives the language
    // en_US and the part after the last colon the field Front. A tag without a colon has no filter
    // and is passed over, and an opening "{{" that is never closed ends the search.
    std::vector<SpokenField> spoken;
    std::size_t at = 0;
    while ((at = cardTemplate.find("{{", at)) != std::string_view::npos) {
        const std::size_t end = cardTemplate.find("}}", at + 2);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view tag = trimmedTag(cardTemplate.substr(at + 2, end - at - 2));
        at = end + 2;
        const std::size_t lastColon = tag.rfind(':');
        if (lastColon == std::string_view::npos) {
            continue;
        }
        // Only the leftmost filter is looked at, so a tts that stands further right does not
        // count.
        const std::optional<std::string_view> language = ttsLanguage(tag.substr(0, tag.find(':')));
        const std::string_view field = trimmedTag(tag.substr(lastColon + 1));
        if (language && !field.empty()) {
            spoken.push_back({std::string(field), std::string(*language)});
        }
    }
    return spoken;
}

CollectionChoice chooseCollection(const std::vector<ZipEntry>& entries) {
    // All names are checked before a collection is looked for, so one bad name refuses the whole
    // package, even though only the collection is unpacked and under a name chosen here.
    for (const ZipEntry& entry : entries) {
        if (isHostileName(entry.name)) {
            return fault(
                QCoreApplication::translate("kelo::AnkiReader",
                                            "в пакете есть файл с недопустимым именем «%1»")
                    .arg(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()))));
        }
    }
    // Running over the known names on the outside makes their preference decide, not the order of
    // entries in the archive. The comparison is exact, so a collection inside a folder is not
    // found.
    for (const auto& [name, file] : kCollections) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [name = name](const ZipEntry& entry) { return entry.name == name; });
        if (found != entries.end()) {
            return PackageCollection{*found, file};
        }
    }
    return fault(QCoreApplication::translate(
        "kelo::AnkiReader", "в пакете нет коллекции Anki (collection.anki21b, collection.anki21 или "
                            "collection.anki2)"));
}

std::optional<ImportFault> unpackCollection(ZipArchive& archive, const PackageCollection& collection,
                                            const QString& target, const AnkiLimits& limits) {
    // A cheap early refusal on the declared size, which for collection.anki21b is the size before
    // zstd decompression. The writer below enforces the limit on the bytes that really come out.
    if (collection.entry.size > limits.mostCollectionBytes) {
        return fault(tooLarge(limits));
    }
    QFile file(target);
    // NewOnly makes the opening fail when the target already exists, so nothing is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw IoError(target, file.errorString());
    }
    CappedWriter writer(file, limits.mostCollectionBytes);
    // Only collection.anki21b is zstd-compressed inside the zip; the other two are copied out as
    // they are. In both cases the file is closed when this function returns, so the database
    // should be opened only after that.
    if (collection.file == CollectionFile::Anki21b) {
        return unpackCompressed(archive, collection, writer, limits);
    }
    const std::optional<ImportFault> unread = archive.readEntry(
        collection.entry.index, [&writer](std::string_view bytes) { return writer.write(bytes); });
    // Tested before `unread`, because a writer that stops at the limit also ends the reading
    // early.
    if (writer.overflowed()) {
        return fault(tooLarge(limits));
    }
    if (unread) {
        return fault(damagedArchive(unread->reason));
    }
    return std::nullopt;
}

AnkiOutcome readAnkiCollection(const QString& collectionPath, const AnkiLimits& limits) {
    // SQLite reads pages as they are needed, so damage can surface at any query; one catch around
    // the whole reading covers them all. Other exceptions pass through.
    try {
        return readCollection(collectionPath, limits);
    } catch (const SqliteError& error) {
        return fault(notACollection(error));
    }
}

AnkiOutcome readAnkiPackage(const QString& path, const AnkiLimits& limits) {
    // Declared ahead of the archive, so that it is destroyed after it and stays open while entries
    // are read.
    QFile file;
    openRegularFile(file, path);
    Result<ZipArchive, ImportFault> archive = ZipArchive::fromFile(file);
    if (!archive) {
        return fault(
            QCoreApplication::translate("kelo::AnkiReader", "это не пакет Anki: архив zip не читается (%1)")
                .arg(archive.fault().reason));
    }
    const Result<std::vector<ZipEntry>, ImportFault> entries = archive->entries();
    if (!entries) {
        return fault(damagedArchive(entries.fault().reason));
    }
    const CollectionChoice choice = chooseCollection(*entries);
    if (!choice) {
        return choice.fault();
    }
    // The folder and the unpacked collection are deleted when this function returns. By then
    // readCollection() has closed its database, and the outcome holds the notes in memory.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        throw IoError(folder.path(), folder.errorString());
    }
    const QString collection = folder.filePath(QStringLiteral("collection.sqlite"));
    if (std::optional<ImportFault> refused = unpackCollection(*archive, *choice, collection, limits)) {
        return *refused;
    }
    return readAnkiCollection(collection, limits);
}

} // namespace kelo
