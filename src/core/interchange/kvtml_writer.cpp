/*
 * Builds a kvtml 2.0 document in memory by passing one QXmlStreamWriter through the helpers from
 * front to back. Each helper closes the elements it opened, so the next one starts at the level
 * the caller expects. Entries are numbered by row index from 0, and the lesson repeats these
 * numbers to refer to them, so both loops must count alike.
 */
#include "interchange/kvtml_writer.h"

#include "interchange/kvtml_tags.h"
#include "text/utf8.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace kelo {
namespace {

namespace tags = kvtml_tags;

QString tag(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The text without the characters that XML 1.0 cannot hold.
QString xmlText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The test runs on UTF-16 units. Surrogate pairs stay whole, since neither half falls in the
    // tested ranges. For example, "a", U+0001, tab, "b" becomes "a", tab, "b".
    text.removeIf([](QChar c) {
        const char16_t code = c.unicode();
        return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE ||
               code == 0xFFFF;
    });
    return text;
}

void writeIdentifiers(QXmlStreamWriter& xml, const std::array<std::string, 2>& names) {
    xml.writeStartElement(tag(tags::kIdentifiers));
    for (std::size_t id = 0; id < names.size(); ++id) {
        xml.writeStartElement(tag(tags::kIdentifier));
        // The position, 0 or 1, is the id by which the translations in writeEntries refer to their
        // language.
        xml.writeAttribute(tag(tags::kId), QString::number(id));
        xml.writeTextElement(tag(tags::kName), xmlText(names[id]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeTranslation(QXmlStreamWriter& xml, int id, std::string_view text, std::string_view comment) {
    xml.writeStartElement(tag(tags::kTranslation));
    xml.writeAttribute(tag(tags::kId), QString::number(id));
    xml.writeTextElement(tag(tags::kText), xmlText(text));
    // An empty comment gets no element, whereas the text element is written even when empty.
    if (!comment.empty()) {
        xml.writeTextElement(tag(tags::kComment), xmlText(comment));
    }
    xml.writeEndElement();
}

void writeEntries(QXmlStreamWriter& xml, const std::vector<ExportRow>& rows) {
    xml.writeStartElement(tag(tags::kEntries));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ExportRow& row = rows[index];
        xml.writeStartElement(tag(tags::kEntry));
        xml.writeAttribute(tag(tags::kId), QString::number(index));
        // Notes sit two columns after their texts: row[2] belongs to row[0], row[3] to row[1].
        writeTranslation(xml, 0, row[0], row[2]);
        writeTranslation(xml, 1, row[1], row[3]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Parley shows entries through lessons, so every entry belongs to one.
void writeLesson(QXmlStreamWriter& xml, std::size_t entryCount, const QString& name) {
    xml.writeStartElement(tag(tags::kLessons));
    xml.writeStartElement(tag(tags::kContainer));
    xml.writeTextElement(tag(tags::kName), name);
    xml.writeTextElement(tag(tags::kInPractice), QStringLiteral("true"));
    for (std::size_t index = 0; index < entryCount; ++index) {
        // The writer still adds the attribute that follows to this empty element. It needs no
        // writeEndElement; one here would close the container instead.
        xml.writeEmptyElement(tag(tags::kEntry));
        xml.writeAttribute(tag(tags::kId), QString::number(index));
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

std::string writeKvtml(const std::vector<ExportRow>& rows, const std::array<std::string, 2>& identifierNames,
                       std::string_view title) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // The DTD has to stand between the XML declaration and the root element.
    xml.writeDTD(
        QStringLiteral("<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(tag(tags::kRoot));
    xml.writeAttribute(tag(tags::kVersion), QStringLiteral("2.0"));
    xml.writeStartElement(tag(tags::kInformation));
    xml.writeTextElement(tag(tags::kGenerator), QStringLiteral("Kelomira"));
    // One name serves as both document title and lesson name, with a fallback for an empty title.
    const QString lessonName = title.empty() ? QStringLiteral("Kelomira") : xmlText(title);
    xml.writeTextElement(tag(tags::kTitle), lessonName);
    xml.writeEndElement();
    writeIdentifiers(xml, identifierNames);
    writeEntries(xml, rows);
    writeLesson(xml, rows.size(), lessonName);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

} // namespace kelo
