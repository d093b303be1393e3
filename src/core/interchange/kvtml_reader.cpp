#include "interchange/kvtml_reader.h"

#include "interchange/cell_cleaning.h"
#include "support/whole_file.h"
#include "text/text_1251.h"
#include "text/utf8.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <span>

namespace kelo {
namespace {

// From this size on, a file's bytes are checked beside its parse.
constexpr std::size_t kBytesForCheckBesideParse = 1 << 20;
// From this many entries on, two walks read them at once.
constexpr std::size_t kEntriesForTwoWalks = 4096;
// More languages than any vocabulary file has; a file that names more is refused rather than spread over
// as many columns.
constexpr std::size_t kMostIdentifiers = 16;
// What entities declared in the file itself may grow to, so that entities made of entities cannot eat the
// memory.
constexpr std::size_t kLongestEntityValue = 1 << 20;

// A place in the text that the fault names: lines from 1, characters of the line from 0.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 0;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    TextPlace place;
    place.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::string_view line = before.substr(lineStart);
    place.column = isValidUtf8(line) ? codePointCount(line) : line.size();
    return place;
}

// Why the text is no well-formed XML, where it was found when that is known.
struct XmlFault {
    QString what;
    std::size_t offset = 0;
};

ImportFault importFault(const XmlFault& fault, std::string_view text) {
    const TextPlace place = placeOf(text, fault.offset);
    return ImportFault{QCoreApplication::translate("kelo::KvtmlReader",
                                                   "это не правильный файл XML: строка %1, позиция %2 (%3)")
                           .arg(place.line)
                           .arg(place.column)
                           .arg(fault.what),
                       {}};
}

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

    std::size_t slot(std::string_view id) {
        // Entries mostly give their translations in the identifiers' order: the id after the last one found
        // is tried first.
        if (nextId < slotOfId.size() && slotOfId[nextId].first == id) {
            return slotOfId[nextId++].second;
        }
        const auto found = std::find_if(slotOfId.begin(), slotOfId.end(),
                                        [id](const auto& known) { return known.first == id; });
        if (found == slotOfId.end()) {
            if (idsFixed) {
                metNewId = true;
                return 0;
            }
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

    // While two walks read entries at once, neither may give a new id a slot: it tells that it met one.
    bool idsFixed = false;
    bool metNewId = false;

    void startEntry() { entryStarts.push_back(translations.size()); }

    void reserveEntries(std::size_t count, std::size_t translationCount) {
        entryStarts.reserve(entryStarts.size() + count);
        translations.reserve(translations.size() + translationCount);
    }

    // Content with the same identifiers and no entries, for a second walk.
    KvtmlContent sameIdentifiers() const {
        KvtmlContent content;
        content.identifiers = identifiers;
        content.slotOfId = slotOfId;
        content.idsFixed = true;
        return content;
    }

    struct Mark {
        std::size_t translations;
        std::size_t entries;
    };

    Mark mark() const { return {translations.size(), entryStarts.size()}; }

    void rollBack(Mark mark) {
        translations.resize(mark.translations);
        entryStarts.resize(mark.entries);
        metNewId = false;
    }

    // Moves the entries of a second walk after these.
    void append(KvtmlContent&& later) {
        const std::size_t offset = translations.size();
        for (const std::size_t start : later.entryStarts) {
            entryStarts.push_back(offset + start);
        }
        translations.insert(translations.end(), std::make_move_iterator(later.translations.begin()),
                            std::make_move_iterator(later.translations.end()));
    }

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

bool isXmlChar(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::optional<char32_t> characterReference(std::string_view digits) {
    const bool hex = digits.starts_with('x');
    digits.remove_prefix(hex ? 1 : 0);
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    char32_t code = 0;
    for (const char c : digits) {
        const char lower = static_cast<char>(c | 0x20);
        if (c >= '0' && c <= '9') {
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(c - '0');
        } else if (hex && lower >= 'a' && lower <= 'f') {
            code = code * 16 + static_cast<char32_t>(lower - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return isXmlChar(code) ? std::optional<char32_t>(code) : std::nullopt;
}

// The character of one of XML's own entities, or 0.
char predefinedEntity(std::string_view name) {
    switch (name.size()) {
    case 2:
        return name == "lt" ? '<' : name == "gt" ? '>' : '\0';
    case 3:
        return name == "amp" ? '&' : '\0';
    case 4:
        return name == "quot" ? '"' : name == "apos" ? '\'' : '\0';
    default:
        return '\0';
    }
}

// The general entities of a file: XML's own, those its internal DTD subset declares, and HTML's named ones
// for the undeclared ones that files written by hand use (&nbsp;). The files' DTD is out of date and never
// read, and nothing outside the file is ever looked up: an external entity stands for nothing.
class Entities {
public:
    // Reads the declarations of a DOCTYPE's text (what pugixml keeps of it: the name, the external id and
    // the internal subset).
    std::optional<XmlFault> declare(std::string_view doctype, bool standalone) {
        const std::size_t subset = doctype.find('[');
        const std::string_view head = doctype.substr(0, subset);
        m_undeclaredSkipped = !standalone && (head.find("SYSTEM") != std::string_view::npos ||
                                              head.find("PUBLIC") != std::string_view::npos);
        if (subset == std::string_view::npos) {
            return std::nullopt;
        }
        constexpr std::string_view kDeclaration = "<!ENTITY";
        for (std::size_t at = doctype.find(kDeclaration, subset); at != std::string_view::npos;
             at = doctype.find(kDeclaration, at + 1)) {
            std::size_t cursor = at + kDeclaration.size();
            const auto skipSpace = [&] {
                while (cursor < doctype.size() && std::strchr(" \t\r\n", doctype[cursor]) != nullptr) {
                    ++cursor;
                }
            };
            skipSpace();
            if (cursor < doctype.size() && doctype[cursor] == '%') {
                continue; // a parameter entity, used only in the DTD
            }
            const std::size_t nameStart = cursor;
            while (cursor < doctype.size() && isNameChar(doctype[cursor])) {
                ++cursor;
            }
            const std::string name(doctype.substr(nameStart, cursor - nameStart));
            skipSpace();
            if (name.empty() || cursor >= doctype.size() || m_declared.contains(name)) {
                continue;
            }
            const char quote = doctype[cursor];
            if (quote != '"' && quote != '\'') {
                m_declared.emplace(name, std::nullopt); // SYSTEM or PUBLIC: never fetched
                continue;
            }
            const std::size_t close = doctype.find(quote, cursor + 1);
            if (close == std::string_view::npos) {
                return XmlFault{QStringLiteral("Unterminated entity value."), 0};
            }
            std::string value;
            if (std::optional<XmlFault> fault =
                    decode(doctype.substr(cursor + 1, close - cursor - 1), value)) {
                return fault;
            }
            if (value.size() > kLongestEntityValue) {
                return XmlFault{QStringLiteral("Entity '%1' is too long.").arg(QString::fromStdString(name)),
                                0};
            }
            m_declared.emplace(name, std::move(value));
        }
        return std::nullopt;
    }

    // Appends the text with its references replaced; a reference that XML does not allow is a fault.
    std::optional<XmlFault> decode(std::string_view text, std::string& out) const {
        out.reserve(out.size() + text.size());
        std::size_t at = 0;
        for (;;) {
            const std::size_t amp = text.find('&', at);
            if (amp == std::string_view::npos) {
                out.append(text.substr(at));
                return std::nullopt;
            }
            out.append(text.substr(at, amp - at));
            if (amp + 1 == text.size() || (text[amp + 1] != '#' && !isNameStart(text[amp + 1]))) {
                return XmlFault{QStringLiteral("Expected '#' or '[a-zA-Z]'."), 0};
            }
            std::size_t end = amp + 2;
            while (end < text.size() && isNameChar(text[end])) {
                ++end;
            }
            if (end == text.size() || text[end] != ';') {
                return XmlFault{QStringLiteral("Expected ';'."), 0};
            }
            if (std::optional<XmlFault> fault = append(text.substr(amp + 1, end - amp - 1), out)) {
                return fault;
            }
            at = end + 1;
        }
    }

private:
    std::optional<XmlFault> append(std::string_view reference, std::string& out) const {
        if (reference.front() == '#') {
            const std::optional<char32_t> code = characterReference(reference.substr(1));
            if (!code) {
                return XmlFault{QStringLiteral("Invalid character reference."), 0};
            }
            appendUtf8(out, *code);
            return std::nullopt;
        }
        if (const char predefined = predefinedEntity(reference)) {
            out += predefined;
            return std::nullopt;
        }
        if (!m_declared.empty()) {
            const auto declared = m_declared.find(std::string(reference));
            if (declared != m_declared.end()) {
                out += declared->second.value_or(std::string());
                return std::nullopt;
            }
        }
        if (const std::optional<char32_t> code = htmlEntity(reference)) {
            appendUtf8(out, *code);
            return std::nullopt;
        }
        if (m_undeclaredSkipped) {
            return std::nullopt; // it may be declared in the external DTD, which is never read
        }
        return XmlFault{
            QStringLiteral("Entity '%1' not declared.")
                .arg(QString::fromUtf8(reference.data(), static_cast<qsizetype>(reference.size()))),
            0};
    }

    std::map<std::string, std::optional<std::string>, std::less<>> m_declared;
    bool m_undeclaredSkipped = false;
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

// Reads the content of the parsed document and, on the way, refuses what XML forbids that pugixml lets pass:
// references that are not allowed, "]]>" in text, "<" in and repeated names of attributes. A strict reader
// refuses them in the parts that are never read as well; each node is looked at once, in the document's
// order, so the fault named is the first. No recursion: a hostile file may nest deeply.
class KvtmlWalk {
public:
    KvtmlWalk(const Entities& entities, KvtmlContent& content, std::size_t textSize)
        : m_entities(entities), m_content(content), m_textSize(textSize) {}

    std::optional<XmlFault> fault() const { return m_fault; }

    void readDocument(const pugi::xml_document& document) {
        const pugi::xml_node root = document.document_element();
        for (pugi::xml_node node = document.first_child(); node && !m_fault; node = node.next_sibling()) {
            if (node == root) {
                readRoot(root);
            } else {
                checkTree(node);
            }
        }
    }

private:
    static std::string_view elementName(const pugi::xml_node& node) {
        return node.type() == pugi::node_element ? localName(node) : std::string_view();
    }

    // The identifiers and entries of kvtml 2.0 and the <e> entries of kvtml 1.0 (whose files do not always
    // give their version); lessons, word types and the rest are only checked.
    void readRoot(const pugi::xml_node& root) {
        checkAttributes(root);
        for (pugi::xml_node child = root.first_child(); child && !m_fault; child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == "e") {
                readEntry1(child);
            } else if (name == "identifiers" || name == "entries") {
                readItems(child, name == "identifiers" ? "identifier" : "entry");
            } else {
                checkTree(child);
            }
        }
    }

    void readItems(const pugi::xml_node& list, std::string_view itemName) {
        checkAttributes(list);
        if (itemName == "entry") {
            readEntries(list);
            return;
        }
        for (pugi::xml_node item = list.first_child(); item && !m_fault; item = item.next_sibling()) {
            if (elementName(item) != itemName) {
                checkTree(item);
            } else {
                readIdentifier(item);
            }
        }
    }

    void readEntries(const pugi::xml_node& list) {
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
            items.push_back(item);
        }
        reserveEntries(items.size());
        if (items.size() >= kEntriesForTwoWalks && !m_content.slotOfId.empty()) {
            const KvtmlContent::Mark mark = m_content.mark();
            if (readInTwo(items)) {
                return;
            }
            m_content.rollBack(mark);
            m_fault.reset();
        }
        readEntryRange(items, 0, items.size());
    }

    // The later half of many entries is read on a thread of its own, while this walk reads the first. That
    // holds only while every id they give is known: a new one takes the next slot in the order the ids come,
    // which one walk in document order alone can tell, so then the entries are read again by one walk.
    bool readInTwo(const std::vector<pugi::xml_node>& items) {
        const std::size_t half = items.size() / 2;
        KvtmlContent later = m_content.sameIdentifiers();
        m_content.idsFixed = true;
        KvtmlWalk laterWalk(m_entities, later, m_textSize);
        laterWalk.reserveEntries(items.size() - half);
        std::future<void> laterRead = std::async(std::launch::async, [&laterWalk, &items, half] {
            laterWalk.readEntryRange(items, half, items.size());
        });
        readEntryRange(items, 0, half);
        laterRead.get();
        m_content.idsFixed = false;
        if (m_content.metNewId || later.metNewId) {
            return false;
        }
        if (m_fault) {
            return true;
        }
        m_fault = laterWalk.m_fault;
        m_content.append(std::move(later));
        return true;
    }

    void readEntryRange(const std::vector<pugi::xml_node>& items, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to && !m_fault && !m_content.metNewId; ++at) {
            if (elementName(items[at]) != "entry") {
                checkTree(items[at]);
            } else {
                readEntry2(items[at]);
            }
        }
    }

    // The entries' arrays grow once; never beyond what the text could hold, whatever its entries claim.
    void reserveEntries(std::size_t count) {
        constexpr std::size_t kShortestTranslation =
            std::string_view("<translation><t/></translation>").size();
        const std::size_t perEntry = std::max<std::size_t>(m_content.identifiers.size(), 1);
        m_content.reserveEntries(count, std::min(count * perEntry, m_textSize / kShortestTranslation));
    }

    void readIdentifier(const pugi::xml_node& element) {
        checkAttributes(element);
        if (m_fault) {
            return;
        }
        const std::size_t slot = slotOfId();
        for (pugi::xml_node child = element.first_child(); child && !m_fault; child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == "name") {
                m_content.identifiers[slot].name = elementText(child);
            } else if (name == "locale") {
                m_content.identifiers[slot].locale = elementText(child);
            } else {
                checkTree(child);
            }
        }
    }

    void readEntry2(const pugi::xml_node& element) {
        checkAttributes(element);
        m_content.startEntry();
        std::string hint;
        for (pugi::xml_node child = element.first_child(); child && !m_fault; child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == "translation") {
                readTranslation(child);
            } else if (name == "hint" || name == "comment") {
                hint = elementText(child);
            } else {
                checkTree(child);
            }
        }
        // An entry's own hint stands for the comment of its first translation when that has none.
        if (!hint.empty() && m_content.translationIn(0).comment.empty()) {
            m_content.translationIn(0).comment = std::move(hint);
        }
    }

    void readTranslation(const pugi::xml_node& element) {
        checkAttributes(element);
        if (m_fault) {
            return;
        }
        const std::size_t slot = slotOfId();
        for (pugi::xml_node child = element.first_child(); child && !m_fault; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                checkTree(child);
                continue;
            }
            Translation& translation = m_content.translationIn(slot);
            const std::string_view name = localName(child);
            if (name == "text") {
                translation.text = elementText(child);
            } else if (name == "comment" || (name == "hint" && translation.comment.empty())) {
                translation.comment = elementText(child);
            } else if (name == "example") {
                translation.example = elementText(child);
            } else {
                checkTree(child);
            }
        }
    }

    // An <e> of kvtml 1.0: the original and its translations.
    void readEntry1(const pugi::xml_node& element) {
        checkAttributes(element);
        m_content.startEntry();
        std::size_t translations = 0;
        for (pugi::xml_node child = element.first_child(); child && !m_fault; child = child.next_sibling()) {
            const std::string_view name = elementName(child);
            if (name == "o") {
                readVersion1Translation(child, 0);
            } else if (name == "t") {
                readVersion1Translation(child, ++translations);
            } else {
                checkTree(child);
            }
        }
    }

    // One <o> or <t> of kvtml 1.0: its language names its identifier the first time it is given.
    void readVersion1Translation(const pugi::xml_node& element, std::size_t slot) {
        checkAttributes(element);
        if (m_fault) {
            return;
        }
        while (m_content.identifiers.size() <= slot && !m_content.tooManyIdentifiers) {
            m_content.addSlot(std::to_string(m_content.identifiers.size()));
        }
        slot = std::min(slot, m_content.identifiers.size() - 1);
        if (m_content.identifiers[slot].locale.empty()) {
            m_content.identifiers[slot].locale = attribute(element, "l");
        }
        Translation& translation = m_content.translationIn(slot);
        translation.comment = attribute(element, "rm");
        translation.example = attribute(element, "x");
        translation.text = contentText(element);
    }

    // The text of an element and all it holds, tags left out, as Qt's readElementText gave it.
    std::string elementText(const pugi::xml_node& element) {
        checkAttributes(element);
        return contentText(element);
    }

    std::string contentText(const pugi::xml_node& element) {
        const pugi::xml_node first = element.first_child();
        if (first && first.type() == pugi::node_pcdata && !first.next_sibling()) {
            const char* value = first.value();
            if (const std::optional<std::size_t> length = plainLength(value)) {
                return std::string(value, *length);
            }
        }
        std::string text;
        pugi::xml_node node = first;
        while (node && !m_fault) {
            if (node.type() == pugi::node_pcdata) {
                if (std::optional<XmlFault> fault = checkedText(node.value(), text)) {
                    fail(node, std::move(*fault));
                }
            } else if (node.type() == pugi::node_cdata) {
                text += node.value();
            } else if (node.type() == pugi::node_element) {
                checkAttributes(node);
            }
            node = nextWithin(node, element);
        }
        return text;
    }

    std::string attribute(const pugi::xml_node& element, const char* name) const {
        return attributeText(element.attribute(name).value());
    }

    // An attribute's value with its references replaced; they were checked with the element.
    std::string attributeText(const char* value) const {
        if (std::strchr(value, '&') == nullptr) {
            return value;
        }
        std::string decoded;
        m_entities.decode(value, decoded);
        return decoded;
    }

    // The length of a text that is taken as it stands: one with no reference to replace and no "]]>" to
    // refuse.
    static std::optional<std::size_t> plainLength(const char* text) {
        const std::size_t length = std::strcspn(text, "&]");
        return text[length] == '\0' ? std::optional<std::size_t>(length) : std::nullopt;
    }

    // Appends a text node's text with its references replaced, or finds why XML refuses it.
    std::optional<XmlFault> checkedText(const char* text, std::string& out) const {
        if (std::strchr(text, ']') != nullptr && std::strstr(text, "]]>") != nullptr) {
            return XmlFault{QStringLiteral("Sequence ']]>' not allowed in content."), 0};
        }
        return m_entities.decode(text, out);
    }

    // Also keeps the element's id, which the identifiers and translations are matched by.
    void checkAttributes(const pugi::xml_node& element) {
        m_id = "";
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute && !m_fault;
             attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            const char* value = attribute.value();
            const char* special = value;
            while (*special != '\0' && *special != '<' && *special != '&') {
                ++special;
            }
            if (*special != '\0') {
                if (std::strchr(special, '<') != nullptr) {
                    fail(element, {QStringLiteral("Unexpected '<'."), 0});
                    return;
                }
                m_scratch.clear();
                if (std::optional<XmlFault> fault = m_entities.decode(special, m_scratch)) {
                    fail(element, std::move(*fault));
                    return;
                }
            }
            for (pugi::xml_attribute other = attribute.next_attribute(); other;
                 other = other.next_attribute()) {
                if (std::strcmp(name, other.name()) == 0) {
                    fail(element,
                         {QStringLiteral("Attribute '%1' redefined.").arg(QString::fromUtf8(name)), 0});
                    return;
                }
            }
            if (std::strcmp(name, "id") == 0) {
                m_id = value;
            }
        }
    }

    // The slot of the id of the element last checked.
    std::size_t slotOfId() { return m_content.slot(attributeText(m_id)); }

    // A part that is not read: only what XML refuses in it is looked for.
    void checkTree(const pugi::xml_node& top) {
        pugi::xml_node node = top;
        while (node && !m_fault) {
            if (node.type() == pugi::node_pcdata) {
                const char* value = node.value();
                if (!plainLength(value)) {
                    m_scratch.clear();
                    if (std::optional<XmlFault> fault = checkedText(value, m_scratch)) {
                        fail(node, std::move(*fault));
                    }
                }
            } else if (node.type() == pugi::node_element) {
                checkAttributes(node);
            }
            node = nextWithin(node, top);
        }
    }

    // The node after `node` in document order that `top` holds; none after the last.
    static pugi::xml_node nextWithin(pugi::xml_node node, const pugi::xml_node& top) {
        if (const pugi::xml_node child = node.first_child()) {
            return child;
        }
        while (node != top && !node.next_sibling()) {
            node = node.parent();
        }
        return node == top ? pugi::xml_node() : node.next_sibling();
    }

    void fail(const pugi::xml_node& node, XmlFault fault) {
        if (!m_fault) {
            fault.offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
            m_fault = std::move(fault);
        }
    }

    const Entities& m_entities;
    KvtmlContent& m_content;
    std::size_t m_textSize;
    std::optional<XmlFault> m_fault;
    std::string m_scratch;
    const char* m_id = "";
};

// Characters that XML 1.0 cannot hold at all: controls other than TAB and the line ends, U+FFFE and U+FFFF.
std::optional<std::size_t> firstForbiddenChar(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    // Most text has none: a block is looked into only when it holds one. The test has no branch, so that
    // the compiler makes it vector code.
    for (; at + kBlock <= text.size(); at += kBlock) {
        unsigned char forbidden = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const unsigned char c = bytes[at + k];
            forbidden |= static_cast<unsigned char>((c < 0x20) & (c != '\t') & (c != '\n') & (c != '\r'));
        }
        if (forbidden != 0) {
            break;
        }
    }
    for (; at < text.size(); ++at) {
        const unsigned char c = bytes[at];
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return at;
        }
    }
    for (std::size_t found = text.find("\xEF\xBF"); found != std::string_view::npos;
         found = text.find("\xEF\xBF", found + 1)) {
        if (found + 2 < text.size() && (bytes[found + 2] == 0xBE || bytes[found + 2] == 0xBF)) {
            return found;
        }
    }
    return std::nullopt;
}

std::string identifierName(const Identifier& identifier, std::size_t slot) {
    if (!identifier.name.empty()) {
        return identifier.name;
    }
    if (!identifier.locale.empty()) {
        return identifier.locale;
    }
    return QCoreApplication::translate("kelo::KvtmlReader", "Язык %1").arg(slot + 1).toStdString();
}

// Which identifiers have a comment, and which an example, with text in some entry.
struct PartsWithText {
    std::vector<bool> comment;
    std::vector<bool> example;
};

PartsWithText partsWithText(KvtmlContent& content) {
    PartsWithText found{std::vector<bool>(content.identifiers.size()),
                        std::vector<bool>(content.identifiers.size())};
    for (std::size_t index = 0; index < content.entryStarts.size(); ++index) {
        const std::span<Translation> entry = content.entry(index);
        for (std::size_t slot = 0; slot < entry.size() && slot < content.identifiers.size(); ++slot) {
            found.comment[slot] = found.comment[slot] || !entry[slot].comment.empty();
            found.example[slot] = found.example[slot] || !entry[slot].example.empty();
        }
    }
    return found;
}

// A column of the table: which part of which identifier's translation it shows.
struct KvtmlColumn {
    std::size_t slot;
    std::string Translation::*part;
};

// Each part of a translation fills one column at most, so the cells are moved out of the content.
ImportSource tableOf(KvtmlContent content) {
    ImportSource source;
    source.format = ImportFormat::Kvtml;
    std::vector<KvtmlColumn> columns;
    std::vector<std::optional<std::size_t>> commentColumn(content.identifiers.size());
    const bool single = content.identifiers.size() == 1;
    const PartsWithText withText = partsWithText(content);
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        columns.push_back({slot, &Translation::text});
        source.columnNames.push_back(identifierName(content.identifiers[slot], slot));
    }
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        if (single || withText.comment[slot]) {
            commentColumn[slot] = columns.size();
            columns.push_back({slot, &Translation::comment});
            source.columnNames.push_back(
                source.columnNames[slot] +
                QCoreApplication::translate("kelo::KvtmlReader", ": комментарий").toStdString());
        }
    }
    for (std::size_t slot = 0; slot < content.identifiers.size(); ++slot) {
        if (withText.example[slot]) {
            columns.push_back({slot, &Translation::example});
            source.columnNames.push_back(
                source.columnNames[slot] +
                QCoreApplication::translate("kelo::KvtmlReader", ": пример").toStdString());
        }
    }
    source.rows.reserve(content.entryStarts.size());
    for (std::size_t index = 0; index < content.entryStarts.size(); ++index) {
        const std::span<Translation> entry = content.entry(index);
        // A row ends at its last cell with text; the cells after it read as empty.
        std::size_t length = columns.size();
        while (length > 0 && (columns[length - 1].slot >= entry.size() ||
                              (entry[columns[length - 1].slot].*columns[length - 1].part).empty())) {
            --length;
        }
        SourceRow& row = source.rows.emplace_back(length);
        for (std::size_t column = 0; column < length; ++column) {
            if (columns[column].slot < entry.size()) {
                row[column] = std::move(entry[columns[column].slot].*columns[column].part);
            }
        }
    }
    if (single) {
        source.defaultMapping = {0, *commentColumn[0], std::nullopt, std::nullopt};
    } else if (content.identifiers.size() >= 2) {
        source.defaultMapping = {0, 1, commentColumn[0], commentColumn[1]};
    }
    return source;
}

std::string utf8FromLatin1(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        appendUtf8(text, static_cast<unsigned char>(c));
    }
    return text;
}

// The text of a file whose bytes are not the UTF-8 that it declares (one of KDE's own is Latin-1): Cyrillic
// in Windows-1251 comes in runs of high bytes, accented Latin-1 letters stand alone among ASCII ones.
std::string mislabelledText(std::string_view bytes) {
    std::size_t high = 0;
    std::size_t inRuns = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            ++high;
            inRuns += i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0x80 ? 1 : 0;
        }
    }
    return inRuns * 2 > high ? utf8From1251(bytes) : utf8FromLatin1(bytes);
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// The encoding that the XML declaration at the start names, lower case; empty when none is named.
std::string declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml")) {
        return {};
    }
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) {
        return {};
    }
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) {
        return {};
    }
    const std::size_t close = declaration.find(declaration[open], open + 1);
    return lowerAscii(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
}

// Whether a document in valid UTF-8 is read as its bytes stand: it has no UTF-16 byte order mark and
// declares UTF-8 (or ASCII) or no encoding.
bool readAsTheyStand(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return false;
    }
    const std::string encoding = declaredEncoding(withoutByteOrderMark(bytes));
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii" ||
           encoding == "ascii";
}

// The document's text in UTF-8 when it has to be converted: by the encoding that valid UTF-8 declares, or,
// for text that is no valid UTF-8 and so mislabelled, by its bytes. Nothing when the bytes are read as they
// are (UTF-8).
Result<std::optional<std::string>, XmlFault> convertedText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        QStringDecoder decoder(bytes.starts_with("\xFF\xFE") ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE);
        const QString text =
            decoder(QByteArrayView(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2)));
        return std::optional<std::string>(text.toStdString());
    }
    if (!isValidUtf8(bytes)) {
        return std::optional<std::string>(mislabelledText(bytes));
    }
    if (readAsTheyStand(bytes)) {
        return std::optional<std::string>();
    }
    const std::string_view text = withoutByteOrderMark(bytes);
    const std::string encoding = declaredEncoding(text);
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1") {
        return std::optional<std::string>(utf8FromLatin1(text));
    }
    if (encoding == "windows-1251" || encoding == "cp1251") {
        return std::optional<std::string>(utf8From1251(text));
    }
    if (encoding.starts_with("utf-16")) {
        return XmlFault{QStringLiteral("Start tag expected."), 0};
    }
    return XmlFault{QStringLiteral("Encoding %1 is unsupported").arg(QString::fromStdString(encoding)), 0};
}

// pugixml's fault in the words of a streaming reader where they differ: an element left open at the end of
// the text is a premature end there.
XmlFault parseFault(const pugi::xml_parse_result& result, std::string_view text) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    if (result.status == pugi::status_no_document_element ||
        (result.status == pugi::status_end_element_mismatch && offset + 1 >= text.size())) {
        return {QStringLiteral("Premature end of document."), text.size()};
    }
    if (result.status == pugi::status_end_element_mismatch) {
        return {QStringLiteral("Opening and ending tag mismatch."), offset};
    }
    return {QString::fromUtf8(result.description()), offset};
}

// Where the markup that may stand around the root (spaces, comments, processing instructions, the
// DOCTYPE) ends, read from `at` on.
std::size_t afterProlog(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            return text.size();
        }
        const std::string_view rest = text.substr(start);
        std::size_t end = std::string_view::npos;
        if (rest.starts_with("<!--")) {
            end = text.find("-->", start + 4);
            end = end == std::string_view::npos ? end : end + 3;
        } else if (rest.starts_with("<?")) {
            end = text.find("?>", start + 2);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<!DOCTYPE")) {
            const std::size_t subset = text.find_first_of("[>", start);
            const std::size_t subsetEnd =
                subset != std::string_view::npos && text[subset] == '[' ? text.find(']', subset) : subset;
            end = subsetEnd == std::string_view::npos ? subsetEnd : text.find('>', subsetEnd);
            end = end == std::string_view::npos ? end : end + 1;
        } else {
            return start;
        }
        if (end == std::string_view::npos) {
            return start;
        }
        at = end;
    }
    return at;
}

// Whether nothing but spaces, comments and processing instructions follow the root's end.
bool endsWithRoot(std::string_view text, const pugi::xml_node& root) {
    while (true) {
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
        std::size_t open = std::string_view::npos;
        if (text.ends_with("-->")) {
            open = text.rfind("<!--");
        } else if (text.ends_with("?>")) {
            open = text.rfind("<?");
        }
        if (open == std::string_view::npos) {
            break;
        }
        text = text.substr(0, open);
    }
    if (!root.first_child() && text.ends_with("/>")) {
        return true;
    }
    const std::size_t closing = text.rfind("</");
    if (closing == std::string_view::npos || !text.ends_with('>')) {
        return false;
    }
    const std::string_view name = text.substr(closing + 2);
    return name.starts_with(root.name()) &&
           name.substr(std::strlen(root.name())).find_first_not_of(" \t\r\n>") == std::string_view::npos;
}

// The document's own level: one root element, and nothing but declarations, comments and processing
// instructions around it.
std::optional<XmlFault> checkDocumentLevel(const pugi::xml_document& document, std::string_view text) {
    const std::size_t bom = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    const std::size_t rootStart = afterProlog(text, bom);
    if (rootStart < text.size() && text[rootStart] != '<') {
        return XmlFault{QStringLiteral("Start tag expected."), rootStart};
    }
    if (!endsWithRoot(text, document.document_element())) {
        return XmlFault{QStringLiteral("Extra content at end of document."), text.size()};
    }
    std::size_t elements = 0;
    bool first = true;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            ++elements;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            return XmlFault{elements == 0 ? QStringLiteral("Start tag expected.")
                                          : QStringLiteral("Extra content at end of document."),
                            text.size()};
        } else if (node.type() == pugi::node_declaration &&
                   (!first ||
                    !text.substr(text.starts_with(kUtf8ByteOrderMark) ? 3 : 0).starts_with("<?xml"))) {
            return XmlFault{QStringLiteral("XML declaration not at start of document."), 0};
        }
        first = false;
    }
    if (elements > 1) {
        return XmlFault{QStringLiteral("Extra content at end of document."), text.size()};
    }
    if (elements == 0) {
        return XmlFault{QStringLiteral("Premature end of document."), text.size()};
    }
    return std::nullopt;
}

} // namespace

namespace {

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

ImportOutcome readParsed(const ParsedText& parsed, std::string_view text) {
    const pugi::xml_document& document = parsed.document;
    const pugi::xml_node root = document.document_element();
    // The root's name is judged once its start tag is read, as a streaming reader would.
    if (root && localName(root) != "kvtml" && (parsed.result || parsed.result.offset > root.offset_debug())) {
        return ImportFault{
            QCoreApplication::translate("kelo::KvtmlReader", "это файл XML, но не словарь kvtml"), {}};
    }
    if (!parsed.result) {
        return importFault(parseFault(parsed.result, text), text);
    }
    if (std::optional<XmlFault> fault = checkDocumentLevel(document, text)) {
        return importFault(*fault, text);
    }
    bool standalone = false;
    Entities entities;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_declaration) {
            standalone = std::string_view(node.attribute("standalone").value()) == "yes";
        } else if (node.type() == pugi::node_doctype) {
            if (std::optional<XmlFault> fault = entities.declare(node.value(), standalone)) {
                return importFault(*fault, text);
            }
        }
    }
    KvtmlContent content;
    KvtmlWalk walk(entities, content, text.size());
    walk.readDocument(document);
    if (const std::optional<XmlFault> fault = walk.fault()) {
        return importFault(*fault, text);
    }
    if (content.tooManyIdentifiers) {
        return ImportFault{QCoreApplication::translate("kelo::KvtmlReader", "в файле больше %1 языков")
                               .arg(kMostIdentifiers),
                           {}};
    }
    return tableOf(std::move(content));
}

// What the checks of a file's bytes found.
struct ByteCheck {
    bool validUtf8 = false;
    std::optional<std::size_t> forbidden;
};

} // namespace

ImportOutcome readKvtml(std::string_view bytes) {
    // A large file that is read as it stands, the usual case, has its bytes checked on a thread of its own
    // beside the parse, which the checks seldom stop.
    if (bytes.size() >= kBytesForCheckBesideParse && readAsTheyStand(bytes)) {
        std::future<ByteCheck> checked = std::async(std::launch::async, [bytes] {
            return ByteCheck{isValidUtf8(bytes), firstForbiddenChar(bytes)};
        });
        const ParsedText parsed(bytes);
        const ByteCheck check = checked.get();
        if (check.validUtf8 && check.forbidden) {
            return importFault({QStringLiteral("Invalid XML character."), *check.forbidden}, bytes);
        }
        if (check.validUtf8) {
            return readParsed(parsed, bytes);
        }
    }
    const Result<std::optional<std::string>, XmlFault> converted = convertedText(bytes);
    if (!converted) {
        return importFault(converted.fault(), {});
    }
    const std::string_view text = converted->has_value() ? std::string_view(**converted) : bytes;
    if (const std::optional<std::size_t> forbidden = firstForbiddenChar(text)) {
        return importFault({QStringLiteral("Invalid XML character."), *forbidden}, text);
    }
    return readParsed(ParsedText(text), text);
}

} // namespace kelo
