#include "import/kvtml_reader.h"

#include "import/cell_cleaning.h"
#include "text/text_1251.h"
#include "text/utf8.h"

#include <QByteArray>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <map>

namespace kelo {
namespace {

// More languages than any vocabulary file has; a file that names more is refused rather than spread over
// as many columns.
constexpr std::size_t kMostIdentifiers = 16;

// What a translation of an entry holds that a list can use.
struct Translation {
    std::string text;
    std::string comment;
    std::string example;
};

struct Identifier {
    std::string name;
    std::string locale;
};

// The entries as read, each translation under its identifier's slot.
struct KvtmlContent {
    std::vector<Identifier> identifiers;
    std::map<QString, std::size_t> slotOfId;
    std::vector<std::vector<Translation>> entries;

    std::size_t slot(const QString& id) {
        const auto found = slotOfId.find(id);
        if (found != slotOfId.end()) {
            return found->second;
        }
        return addSlot(id);
    }

    std::size_t addSlot(const QString& id) {
        if (identifiers.size() >= kMostIdentifiers) {
            tooManyIdentifiers = true;
            return kMostIdentifiers - 1;
        }
        slotOfId.emplace(id, identifiers.size());
        identifiers.push_back({});
        return identifiers.size() - 1;
    }

    bool tooManyIdentifiers = false;
};

// HTML's named entities for the undeclared ones that files written by hand use (&nbsp;): the files' DTD is
// out of date and never read, and no entity is ever looked up outside the file.
class HtmlEntityResolver : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override {
        const std::optional<char32_t> code = htmlEntity(name.toStdString());
        return code ? QString::fromUcs4(&*code, 1) : QString();
    }
};

std::string elementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
}

Translation& translationIn(std::vector<Translation>& entry, std::size_t slot) {
    if (entry.size() <= slot) {
        entry.resize(slot + 1);
    }
    return entry[slot];
}

void readIdentifier(QXmlStreamReader& xml, KvtmlContent& content) {
    Identifier& identifier =
        content.identifiers[content.slot(xml.attributes().value(QLatin1StringView("id")).toString())];
    while (xml.readNextStartElement()) {
        if (xml.name() == u"name") {
            identifier.name = elementText(xml);
        } else if (xml.name() == u"locale") {
            identifier.locale = elementText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readTranslation(QXmlStreamReader& xml, KvtmlContent& content, std::vector<Translation>& entry) {
    const std::size_t slot = content.slot(xml.attributes().value(QLatin1StringView("id")).toString());
    while (xml.readNextStartElement()) {
        Translation& translation = translationIn(entry, slot);
        if (xml.name() == u"text") {
            translation.text = elementText(xml);
        } else if (xml.name() == u"comment" || (xml.name() == u"hint" && translation.comment.empty())) {
            translation.comment = elementText(xml);
        } else if (xml.name() == u"example") {
            translation.example = elementText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readEntry2(QXmlStreamReader& xml, KvtmlContent& content) {
    std::vector<Translation> entry;
    std::string hint;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"translation") {
            readTranslation(xml, content, entry);
        } else if (xml.name() == u"hint" || xml.name() == u"comment") {
            hint = elementText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    // An entry's own hint stands for the comment of its first translation when that has none.
    if (!hint.empty() && translationIn(entry, 0).comment.empty()) {
        entry[0].comment = hint;
    }
    content.entries.push_back(std::move(entry));
}

// One <o> or <t> of kvtml 1.0: its language names its identifier the first time it is given.
void readVersion1Translation(QXmlStreamReader& xml, KvtmlContent& content, std::vector<Translation>& entry,
                             std::size_t slot) {
    while (content.identifiers.size() <= slot && !content.tooManyIdentifiers) {
        content.addSlot(QString::number(content.identifiers.size()));
    }
    slot = std::min(slot, content.identifiers.size() - 1);
    const QXmlStreamAttributes attributes = xml.attributes();
    if (content.identifiers[slot].locale.empty()) {
        content.identifiers[slot].locale = attributes.value(QLatin1StringView("l")).toString().toStdString();
    }
    Translation& translation = translationIn(entry, slot);
    translation.comment = attributes.value(QLatin1StringView("rm")).toString().toStdString();
    translation.example = attributes.value(QLatin1StringView("x")).toString().toStdString();
    translation.text = elementText(xml);
}

// An <e> of kvtml 1.0: the original and its translations.
void readEntry1(QXmlStreamReader& xml, KvtmlContent& content) {
    std::vector<Translation> entry;
    std::size_t translations = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"o") {
            readVersion1Translation(xml, content, entry, 0);
        } else if (xml.name() == u"t") {
            readVersion1Translation(xml, content, entry, ++translations);
        } else {
            xml.skipCurrentElement();
        }
    }
    content.entries.push_back(std::move(entry));
}

// The identifiers and entries of kvtml 2.0 and the <e> entries of kvtml 1.0 (whose files do not always
// give their version); lessons, word types and the rest are skipped.
void readDocument(QXmlStreamReader& xml, KvtmlContent& content) {
    while (xml.readNextStartElement()) {
        if (xml.name() == u"e") {
            readEntry1(xml, content);
        } else if (xml.name() == u"identifiers" || xml.name() == u"entries") {
            const bool identifiers = xml.name() == u"identifiers";
            while (xml.readNextStartElement()) {
                if (identifiers && xml.name() == u"identifier") {
                    readIdentifier(xml, content);
                } else if (!identifiers && xml.name() == u"entry") {
                    readEntry2(xml, content);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Whatever follows the root is read too, so that a damaged end is found.
    while (!xml.atEnd()) {
        xml.readNext();
    }
}

std::string identifierName(const Identifier& identifier, std::size_t slot) {
    if (!identifier.name.empty()) {
        return identifier.name;
    }
    if (!identifier.locale.empty()) {
        return identifier.locale;
    }
    return QStringLiteral("Язык %1").arg(slot + 1).toStdString();
}

bool anyHas(const KvtmlContent& content, std::size_t slot, std::string Translation::*part) {
    for (const std::vector<Translation>& entry : content.entries) {
        if (slot < entry.size() && !(entry[slot].*part).empty()) {
            return true;
        }
    }
    return false;
}

// A column of the table: which part of which identifier's translation it shows.
struct KvtmlColumn {
    std::size_t slot;
    std::string Translation::*part;
};

ImportSource tableOf(const KvtmlContent& content) {
    ImportSource source;
    source.format = ImportFormat::Kvtml;
    std::vector<KvtmlColumn> columns;
    std::vector<std::optional<std::size_t>> commentColumn(content.identifiers.size());
    const bool single = content.identifiers.size() == 1;
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        columns.push_back({slot, &Translation::text});
        source.columnNames.push_back(identifierName(content.identifiers[slot], slot));
    }
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        if (single || anyHas(content, slot, &Translation::comment)) {
            commentColumn[slot] = columns.size();
            columns.push_back({slot, &Translation::comment});
            source.columnNames.push_back(source.columnNames[slot] + ": комментарий");
        }
    }
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        if (anyHas(content, slot, &Translation::example)) {
            columns.push_back({slot, &Translation::example});
            source.columnNames.push_back(source.columnNames[slot] + ": пример");
        }
    }
    source.rows.reserve(content.entries.size());
    for (const std::vector<Translation>& entry : content.entries) {
        SourceRow row(columns.size());
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (columns[column].slot < entry.size()) {
                row[column] = entry[columns[column].slot].*columns[column].part;
            }
        }
        // A row ends at its last cell with text; the cells after it read as empty.
        while (!row.empty() && row.back().empty()) {
            row.pop_back();
        }
        source.rows.push_back(std::move(row));
    }
    if (single) {
        source.defaultMapping = {0, *commentColumn[0], std::nullopt, std::nullopt};
    } else if (content.identifiers.size() >= 2) {
        source.defaultMapping = {0, 1, commentColumn[0], commentColumn[1]};
    }
    return source;
}

// The text of a file whose bytes are not the UTF-8 that it declares (one of KDE's own is Latin-1): Cyrillic
// in Windows-1251 comes in runs of high bytes, accented Latin-1 letters stand alone among ASCII ones.
QString mislabelledText(std::string_view bytes) {
    std::size_t high = 0;
    std::size_t inRuns = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            ++high;
            inRuns += i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0x80 ? 1 : 0;
        }
    }
    if (inRuns * 2 > high) {
        return QString::fromStdString(utf8From1251(bytes));
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString xmlFault(const QXmlStreamReader& xml) {
    return QStringLiteral("это не правильный файл XML: строка %1, позиция %2 (%3)")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

} // namespace

ImportOutcome readKvtml(std::string_view bytes) {
    QXmlStreamReader xml;
    if (isValidUtf8(bytes) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        xml.addData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } else {
        xml.addData(mislabelledText(bytes));
    }
    // kvtml uses no namespaces, and without their processing Qt's reader is a third faster.
    xml.setNamespaceProcessing(false);
    HtmlEntityResolver resolver;
    xml.setEntityResolver(&resolver);
    KvtmlContent content;
    if (!xml.readNextStartElement()) {
        return ImportFault{xml.hasError() ? xmlFault(xml) : QStringLiteral("файл пуст"), {}};
    }
    if (xml.name() != u"kvtml") {
        return ImportFault{QStringLiteral("это файл XML, но не словарь kvtml"), {}};
    }
    readDocument(xml, content);
    if (xml.hasError()) {
        return ImportFault{xmlFault(xml), {}};
    }
    if (content.tooManyIdentifiers) {
        return ImportFault{QStringLiteral("в файле больше %1 языков").arg(kMostIdentifiers), {}};
    }
    return tableOf(content);
}

} // namespace kelo
