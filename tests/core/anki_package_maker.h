/*
 * Turns note types and notes given as plain structs into a SQLite file and then into a zip package
 * on disk. writeAnkiPackage drives the rest: writeAnkiCollection fills a work file through
 * FixtureDatabase, readBytes takes it back whole, zstdCompress shrinks it for schema 18 and
 * writeZip packs the members. The schema decides where note types go, into one JSON text or into
 * rows with protobuf blobs, while notes are inserted the same way for both. A step that fails its
 * check throws std::runtime_error, and files already at the target paths are replaced.
 */
#pragma once

// Builds Anki packages for the tests and benchmarks with the real engines, so that no binary fixture is
// committed: the collection is written with libsqlite3 in the schema that Anki itself creates (schema 11,
// note types as JSON in col.models; schema 18, note types in the notetypes and fields tables, whose names
// are declared COLLATE unicase), compressed with libzstd for collection.anki21b, and packed with libzip
// under the entry names that Anki uses.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kelo::test {

// A card template's question and answer formats.
struct AnkiTemplate {
    std::string question;
    std::string answer;
};

// The position of a name in fields becomes its ord, and a note's values belong to the names by
// that position. Empty templates are allowed and give an empty tmpls array or no rows.
struct AnkiNoteType {
    // Must be unique in one collection: a duplicate replaces the earlier type in the schema 11
    // JSON and breaks the primary key of notetypes in schema 18.
    std::int64_t id;
    std::string name;
    std::vector<std::string> fields;
    bool cloze = false;
    std::vector<AnkiTemplate> templates = {};
};

struct AnkiNote {
    std::int64_t typeId;
    std::vector<std::string> fields;
};

enum class AnkiSchema { V11, V18 };

inline void requireOk(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("anki fixture: " + what);
    }
}

// Both schemas use these tables. The INSERTs into col and notes give their 13 and 11 values by
// position, so a change of columns here needs the same change there. The cards table stays empty.
inline constexpr const char* kAnkiSchemaCommon = R"sql(
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL, scm integer NOT NULL,
  ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL, ls integer NOT NULL, conf text NOT NULL,
  models text NOT NULL, decks text NOT NULL, dconf text NOT NULL, tags text NOT NULL);
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL, mod integer NOT NULL,
  usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL, sfld integer NOT NULL, csum integer NOT NULL,
  flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL, ord integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL, queue integer NOT NULL, due integer NOT NULL,
  ivl integer NOT NULL, factor integer NOT NULL, reps integer NOT NULL, lapses integer NOT NULL,
  left integer NOT NULL, odue integer NOT NULL, odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE INDEX ix_notes_usn ON notes (usn);
)sql";

// Can only run on a connection that already knows the unicase collation, because SQLite refuses to
// create an index with an unknown one.
inline constexpr const char* kAnkiSchema18 = R"sql(
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL COLLATE unicase,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) without rowid;
CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);
CREATE TABLE templates (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL, PRIMARY KEY (ntid, ord))
  without rowid;
CREATE UNIQUE INDEX idx_templates_name_ntid ON templates (name, ntid);
)sql";

// Runs statements on an open database with text bound in order.
class FixtureDatabase {
public:
    // The collation belongs to the connection and is not stored in the file, so whoever opens a
    // schema 18 file later has to register one again before using these indexes.
    explicit FixtureDatabase(const QString& path) {
        requireOk(sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK, "open");
        // The maker's own "unicase", enough to create Anki's indexes.
        sqlite3_create_collation(
            m_db, "unicase", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
                return QString::fromUtf8(static_cast<const char*>(a), la)
                    .compare(QString::fromUtf8(static_cast<const char*>(b), lb), Qt::CaseInsensitive);
            });
    }
    // The file is complete once the connection is closed, so callers let the object go out of
    // scope before reading it. sqlite3_close refuses a connection with unfinished statements,
    // which is why run finalizes before it checks.
    ~FixtureDatabase() { sqlite3_close(m_db); }
    FixtureDatabase(const FixtureDatabase&) = delete;
    FixtureDatabase& operator=(const FixtureDatabase&) = delete;

    void exec(const std::string& sql) {
        requireOk(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
                  std::string("exec: ") + sqlite3_errmsg(m_db));
    }

    // Binds integers as integers and everything else as text or blob, in order.
    void run(const std::string& sql, const std::vector<std::pair<bool, std::string>>& values) {
        sqlite3_stmt* statement = nullptr;
        requireOk(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK,
                  std::string("prepare: ") + sqlite3_errmsg(m_db));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (values[i].first) {
                sqlite3_bind_int64(statement, index, std::stoll(values[i].second));
            } else {
                // The value is stored as a blob even in a column declared text, as text affinity
                // leaves blobs alone; a reader that asks for text still gets the bytes. The
                // explicit size keeps zero bytes, which the protobuf configs can contain.
                sqlite3_bind_blob(statement, index, values[i].second.data(),
                                  static_cast<int>(values[i].second.size()), SQLITE_TRANSIENT);
            }
        }
        // A statement that returns a row gives SQLITE_ROW and so counts as failed: run is for
        // statements without results.
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        requireOk(result == SQLITE_DONE, std::string("step: ") + sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
};

inline std::pair<bool, std::string> integer(std::int64_t value) {
    return {true, std::to_string(value)};
}
inline std::pair<bool, std::string> text(std::string value) {
    return {false, std::move(value)};
}

inline std::string modelsJson(const std::vector<AnkiNoteType>& types) {
    QJsonObject models;
    for (const AnkiNoteType& type : types) {
        QJsonArray fields;
        for (std::size_t ord = 0; ord < type.fields.size(); ++ord) {
            fields.append(QJsonObject{{"name", QString::fromStdString(type.fields[ord])}, {"ord", int(ord)}});
        }
        QJsonArray templates;
        for (std::size_t ord = 0; ord < type.templates.size(); ++ord) {
            templates.append(QJsonObject{{"name", QStringLiteral("Card %1").arg(ord + 1)},
                                         {"ord", int(ord)},
                                         {"qfmt", QString::fromStdString(type.templates[ord].question)},
                                         {"afmt", QString::fromStdString(type.templates[ord].answer)}});
        }
        // The id is written twice, as the key "1001" and as the number 1001; a double holds
        // integers exactly up to 2^53.
        models.insert(QString::number(type.id), QJsonObject{{"id", double(type.id)},
                                                            {"name", QString::fromStdString(type.name)},
                                                            {"type", type.cloze ? 1 : 0},
                                                            {"flds", fields},
                                                            {"tmpls", templates}});
    }
    return QJsonDocument(models).toJson(QJsonDocument::Compact).toStdString();
}

// NotetypeConfig as Anki stores it: the CSS (field 3) first, then the kind (field 1), 1 for cloze.
inline std::string notetypeConfig(bool cloze) {
    // 0x1a is field 3 with wire type 2 (3 << 3 | 2), and 0x05 is the length of ".card".
    std::string config = std::string("\x1a\x05", 2) + ".card";
    // 0x08 is field 1 as a varint. The kind is appended as a char, so the zero for a plain type is
    // kept as a byte.
    config += std::string("\x08", 1) + (cloze ? '\x01' : '\x00');
    return config;
}

// A length-delimited protobuf field.
inline std::string protobufText(int number, const std::string& text) {
    // The key fits one byte only for field numbers up to 15; field 1 gives 0x0a and field 2 gives
    // 0x12.
    std::string field(1, static_cast<char>(number << 3 | 2));
    // The length goes out as a varint, seven bits at a time from the lowest, with the top bit set
    // while more follow: 300 becomes 0xac 0x02. There is no loop condition because an empty text
    // still needs its one length byte of 0.
    for (std::size_t length = text.size();; length >>= 7) {
        const auto low = static_cast<char>(length & 0x7F);
        field += length > 0x7F ? static_cast<char>(low | 0x80) : low;
        if (length <= 0x7F) {
            break;
        }
    }
    return field + text;
}

// CardTemplate.Config as Anki stores it: the question format (field 1), then the answer (field 2), then
// the browser's font size (field 7), a varint.
inline std::string templateConfig(const AnkiTemplate& cardTemplate) {
    return protobufText(1, cardTemplate.question) + protobufText(2, cardTemplate.answer) + "\x38\x0c";
}

inline void insertNotes(FixtureDatabase& db, const std::vector<AnkiNote>& notes) {
    db.exec("BEGIN");
    // Incremented before use, so ids rise from 1600000000001 in the order of the list.
    std::int64_t id = 1'600'000'000'000;
    for (const AnkiNote& note : notes) {
        std::string flds;
        for (std::size_t i = 0; i < note.fields.size(); ++i) {
            // Fields are joined with the byte 0x1f: cat and кошка become cat, 0x1f, кошка. A value
            // that held this byte itself would read as two fields.
            flds += (i > 0 ? "\x1f" : "") + note.fields[i];
        }
        db.run("INSERT INTO notes VALUES (?, 'guid', ?, 0, -1, '', ?, ?, 0, 0, '')",
               {integer(++id), integer(note.typeId), text(flds),
                text(note.fields.empty() ? "" : note.fields[0])});
    }
    db.exec("COMMIT");
}

// Writes a collection file of the schema with the note types and notes.
inline void writeAnkiCollection(const QString& path, AnkiSchema schema,
                                const std::vector<AnkiNoteType>& types, const std::vector<AnkiNote>& notes) {
    // SQLite would open an existing file and the CREATE TABLE statements would then fail, as when
    // the work file is used again.
    QFile::remove(path);
    FixtureDatabase db(path);
    // No rollback journal and no waiting for the disk: the file is made anew on each call, so
    // surviving a crash has no value.
    db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    db.exec(kAnkiSchemaCommon);
    const bool v18 = schema == AnkiSchema::V18;
    db.run("INSERT INTO col VALUES (1, 0, 0, 0, ?, 0, 0, 0, '{}', ?, '{}', '{}', '{}')",
           {integer(v18 ? 18 : 11), text(v18 ? "" : modelsJson(types))});
    if (v18) {
        db.exec(kAnkiSchema18);
        for (const AnkiNoteType& type : types) {
            db.run("INSERT INTO notetypes VALUES (?, ?, 0, 0, ?)",
                   {integer(type.id), text(type.name), text(notetypeConfig(type.cloze))});
            for (std::size_t ord = 0; ord < type.fields.size(); ++ord) {
                db.run("INSERT INTO fields VALUES (?, ?, ?, '')",
                       {integer(type.id), integer(static_cast<std::int64_t>(ord)), text(type.fields[ord])});
            }
            for (std::size_t ord = 0; ord < type.templates.size(); ++ord) {
                db.run("INSERT INTO templates VALUES (?, ?, ?, 0, 0, ?)",
                       {integer(type.id), integer(static_cast<std::int64_t>(ord)),
                        text("Card " + std::to_string(ord + 1)), text(templateConfig(type.templates[ord]))});
            }
        }
    }
    insertNotes(db, notes);
}

inline std::string readBytes(const QString& path) {
    QFile file(path);
    requireOk(file.open(QIODevice::ReadOnly), "read " + path.toStdString());
    return file.readAll().toStdString();
}

// One zstd frame, its size declared, as Anki writes collection.anki21b.
inline std::string zstdCompress(const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    requireOk(!ZSTD_isError(size), "zstd");
    out.resize(size);
    return out;
}

struct ZipMember {
    std::string name;
    std::string bytes;       // ignored when `sourceFile` is set
    QString sourceFile = {}; // a file to pack, e.g. a large sparse one
};

// Packs the members with deflate (fastest level), in order.
inline void writeZip(const QString& path, const std::vector<ZipMember>& members) {
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    requireOk(archive != nullptr, "zip_open");
    for (const ZipMember& member : members) {
        // libzip reads a source only when the archive is closed and does not copy the buffer, so
        // members and source files must stay unchanged until then.
        zip_source_t* source =
            member.sourceFile.isEmpty()
                ? zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0)
                : zip_source_file(archive, QFile::encodeName(member.sourceFile).constData(), 0, -1);
        requireOk(source != nullptr, "zip source");
        const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        requireOk(index >= 0, "zip_file_add");
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    requireOk(zip_close(archive) == 0, std::string("zip_close: ") + zip_strerror(archive));
}

// A package as current Anki exports it: collection.anki21b (schema 18, compressed) with the dummy
// collection.anki2 beside it, or a schema 11 collection.anki21 or collection.anki2.
inline void writeAnkiPackage(const QString& path, const QString& workFile, AnkiSchema schema,
                             const std::vector<AnkiNoteType>& types, const std::vector<AnkiNote>& notes) {
    writeAnkiCollection(workFile, schema, types, notes);
    std::vector<ZipMember> members;
    if (schema == AnkiSchema::V18) {
        // A name of its own, since the work file is read only after the dummy has been written.
        const QString dummyFile = workFile + QStringLiteral(".dummy");
        // Holds one note of one type, so a reader that took collection.anki2 here would return
        // this message in place of the notes.
        writeAnkiCollection(
            dummyFile, AnkiSchema::V11, {{1, "Basic", {"Front", "Back"}}},
            {{1,
              {"Please update to the latest Anki version, then import the .colpkg/.apkg file again.", ""}}});
        members.push_back({"collection.anki2", readBytes(dummyFile)});
        members.push_back({"collection.anki21b", zstdCompress(readBytes(workFile))});
    } else {
        // Schema 11 always goes in as collection.anki21; a package with only collection.anki2 is
        // put together with writeZip.
        members.push_back({"collection.anki21", readBytes(workFile)});
    }
    members.push_back({"media", "{}"});
    writeZip(path, members);
}

} // namespace kelo::test
