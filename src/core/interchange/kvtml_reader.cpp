#include "interchange/kvtml_reader.h"

#include "interchange/kvtml_tags.h"
#include "interchange/xml_strictness.h"
#include "support/whole_file.h"
#include "text/xml_encoding.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <span>

namespace kelo {
namespace {

namespace tags = kvtml_tags;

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

// The entries as read. An entry's translations, each under its identifier's slot, lie one after another in
// `translations`, from the entry's start to the next entry's: one array for all entries, not one each.
struct KvtmlContent {
    std::vector<Identifier> identifiers;
    std::vector<std::pair<std::string, std::size_t>> slotOfId;
    std::vector<Translation> translations;
    std::vector<std::size_t> entryStarts;
    bool tooManyIdentifiers = false;
    std::size_t nextId = 0;

    // A new id takes the next slot, in the order the ids come in the document.
    std::size_t slot(std::string_view id) {
        // Entries mostly give their translations in the identifiers' order: the id after the last one found
        // is tried first.
        if (nextId < slotOfId.size() && slotOfId[nextId].first == id) {
            return slotOfId[nextId++].second;
        }
        const auto found = std::find_if(slotOfId.begin(), slotOfId.end(),
                                        [id](const auto& known) { return known.first == id; });
        if (found == slotOfId.end()) {
            return addSlot(id);
        }
        nextId = static_cast<std::size_t>(found - slotOfId.begin()) + 1;
        return found->second;
    }

    std::size_t addSlot(std::string_view id) {
        if (identifiers.size() >= kMostIdentifiers) {
            tooManyIdentifiers = true;
            return kMostIdentifiers - 1;
        }
        slotOfId.emplace_back(std::string(id), identifiers.size());
        identifiers.push_back({});
        return identifiers.size() - 1;
    }

    void startEntry() { entryStarts.push_back(translations.size()); }

    // The last entry's translation in a slot, made (with those before it) when it is not there yet.
    Translation& translationIn(std::size_t slot) {
        const std::size_t start = entryStarts.back();
        if (translations.size() - start <= slot) {
            translations.resize(start + slot + 1);
        }
        return translations[start + slot];
    }

    std::span<Translation> entry(std::size_t index) {
        const std::size_t end = index + 1 < entryStarts.size() ? entryStarts[index + 1] : translations.size();
        return {translations.data() + entryStarts[index], end - entryStarts[index]};
    }
};

std::string_view localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* local = name;
    const char* end = name;
    for (; *end != '\0'; ++end) {
        if (*end == ':' && local == name) {
            local = end + 1;
        }
    }
    return {local, static_cast<std::size_t>(end - local)};
}

std::string_view elementName(const pugi::xml_node& node) {
    return node.type() == pugi::node_element ? localName(node) : std::string_view();
}

// Reads the identifiers and entries of the parsed document, handing every node, read or not, to the
// strictness checks in the document's order. No recursion: a hostile file may nest deeply.
class KvtmlWalk {
public:
    KvtmlWalk(XmlStrictness& xml, KvtmlContent& content, std::size_t textSize)
        : m_xml(xml), m_content(content), m_textSize(textSize) {}

    void readDocument(const pugi::xml_document& document) {
        const pugi::xml_node root = document.document_element();
        for (pugi::xml_node node = document.first_child(); node && !failed(); node = node.next_sibling()) {
            if (node == root) {
                readRoot(root);
            } else {
                m_xml.checkTree(node);
            }
        }
    }

private:
    bool failed() const { return m_xml.fault().has_value(); }

    // The identifiers and entries of kvtml 2.0 and the <e> entries of kvtml 1.0 (whose files do not always
    // give their version); lessons, word types and the rest are only checked.
    void readRoot(const pugi::xml_node& root) {
        m_xml.checkAttributes(root);
        for (pugi::xml_node child = root.first_child(); child && !failed(); child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == tags::kEntry1) {
                readEntry1(child);
            } else if (name == tags::kIdentifiers) {
                readIdentifiers(child);
            } else if (name == tags::kEntries) {
                readEntries(child);
            } else {
                m_xml.checkTree(child);
            }
        }
    }

    void readIdentifiers(const pugi::xml_node& list) {
        m_xml.checkAttributes(list);
        for (pugi::xml_node item = list.first_child(); item && !failed(); item = item.next_sibling()) {
            if (elementName(item) == tags::kIdentifier) {
                readIdentifier(item);
            } else {
                m_xml.checkTree(item);
            }
        }
    }

    void readEntries(const pugi::xml_node& list) {
        m_xml.checkAttributes(list);
        reserveEntries(list);
        for (pugi::xml_node item = list.first_child(); item && !failed(); item = item.next_sibling()) {
            if (elementName(item) == tags::kEntry) {
                readEntry2(item);
            } else {
                m_xml.checkTree(item);
            }
        }
    }

    // The entries' arrays grow once; never beyond what the text could hold, whatever its entries claim.
    void reserveEntries(const pugi::xml_node& list) {
        constexpr std::size_t kShortestTranslation =
            std::string_view("<translation><t/></translation>").size();
        std::size_t count = 0;
        for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
            ++count;
        }
        const std::size_t perEntry = std::max<std::size_t>(m_content.identifiers.size(), 1);
        m_content.entryStarts.reserve(m_content.entryStarts.size() + count);
        m_content.translations.reserve(m_content.translations.size() +
                                       std::min(count * perEntry, m_textSize / kShortestTranslation));
    }

    // The slot of the element's id; its attributes are checked first.
    std::optional<std::size_t> checkedSlot(const pugi::xml_node& element) {
        m_xml.checkAttributes(element);
        if (failed()) {
            return std::nullopt;
        }
        return m_content.slot(m_xml.attributeText(element.attribute(tags::kId.data()).value()));
    }

    void readIdentifier(const pugi::xml_node& element) {
        const std::optional<std::size_t> slot = checkedSlot(element);
        for (pugi::xml_node child = element.first_child(); child && !failed(); child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == tags::kName) {
                m_content.identifiers[*slot].name = m_xml.elementText(child);
            } else if (name == tags::kLocale) {
                m_content.identifiers[*slot].locale = m_xml.elementText(child);
            } else {
                m_xml.checkTree(child);
            }
        }
    }

    void readEntry2(const pugi::xml_node& element) {
        m_xml.checkAttributes(element);
        m_content.startEntry();
        std::string hint;
        for (pugi::xml_node child = element.first_child(); child && !failed(); child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == tags::kTranslation) {
                readTranslation(child);
            } else if (name == tags::kHint || name == tags::kComment) {
                hint = m_xml.elementText(child);
            } else {
                m_xml.checkTree(child);
            }
        }
        // An entry's own hint stands for the comment of its first translation when that has none.
        if (!hint.empty() && m_content.translationIn(0).comment.empty()) {
            m_content.translationIn(0).comment = std::move(hint);
        }
    }

    void readTranslation(const pugi::xml_node& element) {
        const std::optional<std::size_t> slot = checkedSlot(element);
        for (pugi::xml_node child = element.first_child(); child && !failed(); child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                readTranslationPart(child, m_content.translationIn(*slot));
            } else {
                m_xml.checkTree(child);
            }
        }
    }

    void readTranslationPart(const pugi::xml_node& element, Translation& translation) {
        const std::string_view name = localName(element);
        if (name == tags::kText) {
            translation.text = m_xml.elementText(element);
        } else if (name == tags::kComment || (name == tags::kHint && translation.comment.empty())) {
            translation.comment = m_xml.elementText(element);
        } else if (name == tags::kExample) {
            translation.example = m_xml.elementText(element);
        } else {
            m_xml.checkTree(element);
        }
    }

    // An <e> of kvtml 1.0: the original and its translations.
    void readEntry1(const pugi::xml_node& element) {
        m_xml.checkAttributes(element);
        m_content.startEntry();
        std::size_t translations = 0;
        for (pugi::xml_node child = element.first_child(); child && !failed(); child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == tags::kOriginal1) {
                readTranslation1(child, 0);
            } else if (name == tags::kTranslation1) {
                readTranslation1(child, ++translations);
            } else {
                m_xml.checkTree(child);
            }
        }
    }

    // One <o> or <t> of kvtml 1.0: its language names its identifier the first time it is given.
    void readTranslation1(const pugi::xml_node& element, std::size_t slot) {
        m_xml.checkAttributes(element);
        if (failed()) {
            return;
        }
        while (m_content.identifiers.size() <= slot && !m_content.tooManyIdentifiers) {
            m_content.addSlot(std::to_string(m_content.identifiers.size()));
        }
        slot = std::min(slot, m_content.identifiers.size() - 1);
        if (m_content.identifiers[slot].locale.empty()) {
            m_content.identifiers[slot].locale = attribute(element, tags::kLanguage1);
        }
        Translation& translation = m_content.translationIn(slot);
        translation.comment = attribute(element, tags::kComment1);
        translation.example = attribute(element, tags::kExample1);
        translation.text = m_xml.contentText(element);
    }

    std::string attribute(const pugi::xml_node& element, std::string_view name) const {
        return m_xml.attributeText(element.attribute(name.data()).value());
    }

    XmlStrictness& m_xml;
    KvtmlContent& m_content;
    std::size_t m_textSize;
};

std::string identifierName(const Identifier& identifier, std::size_t slot) {
    if (!identifier.name.empty()) {
        return identifier.name;
    }
    if (!identifier.locale.empty()) {
        return identifier.locale;
    }
    return QCoreApplication::translate("kelo::KvtmlReader", "Язык %1").arg(slot + 1).toStdString();
}

// A column of the table: which part of which identifier's translation it shows.
struct KvtmlColumn {
    std::size_t slot;
    std::string Translation::*part;
};

// The columns: every identifier's text, then the comments of those that have any (always, with a single
// identifier, whose hint is its translation), then the examples of those that have any.
struct KvtmlColumns {
    std::vector<KvtmlColumn> columns;
    std::vector<std::string> names;
    std::vector<std::optional<std::size_t>> commentColumn;
};

// Which identifiers have some text in a part of their translations.
std::vector<bool> slotsWithText(KvtmlContent& content, std::string Translation::*part) {
    std::vector<bool> found(content.identifiers.size());
    for (std::size_t index = 0; index < content.entryStarts.size(); ++index) {
        const std::span<Translation> entry = content.entry(index);
        for (std::size_t slot = 0; slot < entry.size() && slot < found.size(); ++slot) {
            found[slot] = found[slot] || !(entry[slot].*part).empty();
        }
    }
    return found;
}

void addPartColumns(KvtmlColumns& table, const std::vector<bool>& wanted, std::string Translation::*part,
                    const QString& suffix) {
    for (std::size_t slot = 0; slot < wanted.size(); ++slot) {
        if (wanted[slot]) {
            if (part == &Translation::comment) {
                table.commentColumn[slot] = table.columns.size();
            }
            table.columns.push_back({slot, part});
            table.names.push_back(table.names[slot] + suffix.toStdString());
        }
    }
}

KvtmlColumns columnsOf(KvtmlContent& content) {
    const std::size_t identifiers = content.identifiers.size();
    KvtmlColumns table{{}, {}, std::vector<std::optional<std::size_t>>(identifiers)};
    for (std::size_t slot = 0; slot < identifiers; ++slot) {
        table.columns.push_back({slot, &Translation::text});
        table.names.push_back(identifierName(content.identifiers[slot], slot));
    }
    std::vector<bool> comments = slotsWithText(content, &Translation::comment);
    if (identifiers == 1) {
        comments[0] = true;
    }
    addPartColumns(table, comments, &Translation::comment,
                   QCoreApplication::translate("kelo::KvtmlReader", ": комментарий"));
    addPartColumns(table, slotsWithText(content, &Translation::example), &Translation::example,
                   QCoreApplication::translate("kelo::KvtmlReader", ": пример"));
    return table;
}

// Each part of a translation fills one column at most, so the cells are moved out of the entry. A row ends
// at its last cell with text; the cells after it read as empty.
SourceRow rowOf(std::span<Translation> entry, const std::vector<KvtmlColumn>& columns) {
    const auto hasText = [&entry](const KvtmlColumn& column) {
        return column.slot < entry.size() && !(entry[column.slot].*column.part).empty();
    };
    std::size_t length = columns.size();
    while (length > 0 && !hasText(columns[length - 1])) {
        --length;
    }
    SourceRow row(length);
    for (std::size_t column = 0; column < length; ++column) {
        if (columns[column].slot < entry.size()) {
            row[column] = std::move(entry[columns[column].slot].*columns[column].part);
        }
    }
    return row;
}

ImportSource tableOf(KvtmlContent content) {
    ImportSource source;
    source.format = ImportFormat::Kvtml;
    KvtmlColumns table = columnsOf(content);
    source.columnNames = std::move(table.names);
    // Only an identifier's own words are surely in its language; its comments and examples may not be.
    for (const Identifier& identifier : content.identifiers) {
        source.columnLanguages.push_back(identifier.locale);
    }
    source.rows.reserve(content.entryStarts.size());
    for (std::size_t index = 0; index < content.entryStarts.size(); ++index) {
        source.rows.push_back(rowOf(content.entry(index), table.columns));
    }
    if (content.identifiers.size() == 1) {
        source.defaultMapping = {0, *table.commentColumn[0], std::nullopt, std::nullopt};
    } else if (content.identifiers.size() >= 2) {
        source.defaultMapping = {0, 1, table.commentColumn[0], table.commentColumn[1]};
    }
    return source;
}

ImportFault xmlImportFault(const XmlFault& fault, std::string_view text) {
    return ImportFault{xmlFaultReason(fault, text), {}};
}

// pugixml parses a copy in place, so that a fault can still be placed in the text; the DTD is never read.
struct ParsedText {
    explicit ParsedText(std::string_view text) : buffer(bufferToFill(text.size())) {
        constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                      pugi::parse_declaration | pugi::parse_doctype;
        std::copy(text.begin(), text.end(), buffer.get());
        result = document.load_buffer_inplace(buffer.get(), text.size(), kOptions, pugi::encoding_utf8);
    }

    std::unique_ptr<char[]> buffer;
    pugi::xml_document document;
    pugi::xml_parse_result result;
};

// The root's name is judged once its start tag is read, as a streaming reader would.
bool isOtherXml(const ParsedText& parsed) {
    const pugi::xml_node root = parsed.document.document_element();
    return root && localName(root) != tags::kRoot &&
           (parsed.result || parsed.result.offset > root.offset_debug());
}

ImportOutcome readParsed(const ParsedText& parsed, std::string_view text) {
    if (isOtherXml(parsed)) {
        return ImportFault{
            QCoreApplication::translate("kelo::KvtmlReader", "это файл XML, но не словарь kvtml"), {}};
    }
    if (!parsed.result) {
        return xmlImportFault(parseFault(parsed.result, text), text);
    }
    XmlStrictness xml;
    if (std::optional<XmlFault> fault = xml.checkDocument(parsed.document, text)) {
        return xmlImportFault(*fault, text);
    }
    KvtmlContent content;
    KvtmlWalk(xml, content, text.size()).readDocument(parsed.document);
    if (xml.fault()) {
        return xmlImportFault(*xml.fault(), text);
    }
    if (content.tooManyIdentifiers) {
        return ImportFault{QCoreApplication::translate("kelo::KvtmlReader", "в файле больше %1 языков")
                               .arg(kMostIdentifiers),
                           {}};
    }
    return tableOf(std::move(content));
}

} // namespace

ImportOutcome readKvtml(std::string_view bytes) {
    const XmlText decoded = xmlTextOf(bytes);
    if (const auto* refused = std::get_if<XmlEncodingRefused>(&decoded)) {
        return xmlImportFault(encodingFault(*refused), {});
    }
    const auto* converted = std::get_if<XmlConvertedText>(&decoded);
    const std::string_view text = converted != nullptr ? std::string_view(converted->utf8) : bytes;
    if (const std::optional<XmlFault> fault = forbiddenCharacterFault(text)) {
        return xmlImportFault(*fault, text);
    }
    return readParsed(ParsedText(text), text);
}

} // namespace kelo
