#pragma once

#include "interchange/import_source.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace kelo {

// How much of a file's start detectImportFormat needs.
inline constexpr std::size_t kFormatProbeBytes = 64 * 1024;

// The format of a file by its first bytes (up to kFormatProbeBytes), its name's ending breaking ties:
// 1. a zip archive is an Anki package;
// 2. text that starts with "<" (after a byte order mark and spaces) is kvtml when "<kvtml" is in it, and
//    of no known format otherwise;
// 3. a first line of Anki's "#key:value" form with a key that Anki writes makes a CSV;
// 4. a tab list is a word list: every line with text among the first 50 (the last one cut off by the
//    probe's end left out) is either a comment (";" first) or splits at TABs into at least two fields, the
//    first two not empty, and holds no quoted line break. When the list has no comment line, a name ending
//    in .csv or .tsv makes it a CSV instead;
// 5. a delimiter (TAB, semicolon, comma or "|") that splits the first records into the same number of
//    fields, at least two, makes a CSV;
// 6. else the name decides: .kvtml and .xml kvtml, .apkg and .colpkg Anki, .csv and .tsv CSV, .txt a word
//    list (whose reader then tells what is wrong); any other name is of no known format.
// Each reader in the list (import_readers.h) claims a file by one of these rules; the strongest claim wins.
ImportFormat detectImportFormat(const QString& path, std::string_view firstBytes);

// What a reader is shown of a file to claim it: its first bytes and its name's ending.
class FileStart {
public:
    FileStart(const QString& path, std::string_view firstBytes);

    std::string_view bytes() const { return m_bytes; }
    // The bytes without a UTF-8 byte order mark.
    std::string_view text() const { return m_text; }
    // The probe ended before the file did, so that its last line may be cut off.
    bool isCutOff() const { return m_bytes.size() >= kFormatProbeBytes; }
    // The text starts with "<" after spaces (rule 2).
    bool looksLikeMarkup() const;
    // The name ends in one of the endings (lower case, without the dot), letter case aside.
    bool isNamed(std::initializer_list<QStringView> endings) const;

private:
    std::string_view m_bytes;
    std::string_view m_text;
    QString m_ending;
};

// By which of the rules above a reader claims a file, weakest first.
enum class Claim {
    None,
    Name,       // 6
    Delimiter,  // 5
    TabList,    // 4
    HeaderLine, // 3
    Markup,     // 2
    Signature,  // 1
};

} // namespace kelo
