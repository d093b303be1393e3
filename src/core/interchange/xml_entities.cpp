/*
 * Replaces the references in XML text by the characters they stand for, and puts XML faults into
 * words. XmlEntities works in two steps: declare fills m_declared and m_undeclaredSkipped from the
 * DOCTYPE, then decode, which changes no member, copies text and hands each reference to append.
 * Declare has to come first, or the document's own entities are unknown to decode. Entity values
 * pass through decode as well before they are stored, so a later use copies finished text and
 * never recurses. An empty optional means success; a returned XmlFault stops the work and is
 * worded by xmlFaultText.
 */
#include "interchange/xml_entities.h"

#include "interchange/cell_cleaning.h"
#include "text/utf8.h"

#include <QCoreApplication>

#include <cstring>

namespace kelo {
namespace {

// What a declared entity may grow to, so that entities made of entities cannot eat the memory.
constexpr std::size_t kLongestEntityValue = 1 << 20;

// The gaps between the ranges matter: zero and most controls, the surrogates from 0xD800 to
// 0xDFFF, and 0xFFFE and 0xFFFF are refused even when written as a reference, so appendUtf8 is not
// handed any of them.
bool isXmlChar(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Takes what stands between "&#" and ";". For "x41" the prefix goes, then 4 and 4 * 16 + 1 give
// 65, the letter A; "65" gives the same in decimal. Only a small x marks hex: "X41" fails at its
// first character.
std::optional<char32_t> characterReference(std::string_view digits) {
    const bool hex = digits.starts_with('x');
    digits.remove_prefix(hex ? 1 : 0);
    // Eight digits keep the sum within 32 bits: hex reaches 0xFFFFFFFF at most and decimal
    // 99999999. Without this limit a long number could wrap round to a valid character.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    char32_t code = 0;
    for (const char c : digits) {
        // Setting bit 0x20 turns A to F into a to f. Digits are tested on the unchanged c.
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
    // The length picks the few names worth comparing. Names are case-sensitive, so "LT" gives 0,
    // and 0 can mean "none" because it is none of the five characters.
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

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr) {
        ++at;
    }
    return at;
}

} // namespace

// Works on single bytes: every byte of a multibyte UTF-8 character is 0x80 or more and so passes,
// which lets names in any script through without decoding them. The cast is needed where char is
// signed, as such bytes would be negative there.
bool isXmlNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isXmlNameChar(char c) {
    return isXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::optional<XmlFault> XmlEntities::declare(std::string_view doctype, bool standalone) {
    const std::size_t subset = doctype.find('[');
    const std::string_view head = doctype.substr(0, subset);
    // Only the part before '[' is searched, so a SYSTEM inside the subset, which belongs to a
    // single entity, does not make the whole document lenient. Without a '[' the head is the
    // entire text.
    m_undeclaredSkipped = !standalone && (head.find("SYSTEM") != std::string_view::npos ||
                                          head.find("PUBLIC") != std::string_view::npos);
    if (subset == std::string_view::npos) {
        return std::nullopt;
    }
    constexpr std::string_view kDeclaration = "<!ENTITY";
    // Declarations are taken in the order they are written, so a value can use the entities
    // declared before it. The first fault ends the scan, and what was declared up to then stays in
    // the table.
    for (std::size_t at = doctype.find(kDeclaration, subset); at != std::string_view::npos;
         at = doctype.find(kDeclaration, at + 1)) {
        if (std::optional<XmlFault> fault = declareOne(doctype, at + kDeclaration.size())) {
            return fault;
        }
    }
    return std::nullopt;
}

// The first declaration of a name holds; parameter entities serve the DTD alone and are passed over.
std::optional<XmlFault> XmlEntities::declareOne(std::string_view doctype, std::size_t cursor) {
    cursor = skipSpace(doctype, cursor);
    if (cursor < doctype.size() && doctype[cursor] == '%') {
        return std::nullopt;
    }
    const std::size_t nameStart = cursor;
    while (cursor < doctype.size() && isXmlNameChar(doctype[cursor])) {
        ++cursor;
    }
    std::string name(doctype.substr(nameStart, cursor - nameStart));
    cursor = skipSpace(doctype, cursor);
    // A known name is left before its value is looked at, so a repeated declaration can neither
    // replace the first one nor cause a fault.
    if (name.empty() || cursor >= doctype.size() || m_declared.contains(name)) {
        return std::nullopt;
    }
    const char quote = doctype[cursor];
    if (quote != '"' && quote != '\'') {
        // The empty optional records that the name is declared but has no text. Were it not
        // stored, a use of it would go on to the HTML names or end as not declared.
        m_declared.emplace(std::move(name), std::nullopt); // SYSTEM or PUBLIC: never fetched
        return std::nullopt;
    }
    const std::size_t close = doctype.find(quote, cursor + 1);
    if (close == std::string_view::npos) {
        return XmlFault(XmlFaultKind::EntityValueUnterminated);
    }
    std::string value;
    // The name enters m_declared only after its value is decoded, so an entity that names itself
    // does not find itself there and no cycle can form.
    if (std::optional<XmlFault> fault = decode(doctype.substr(cursor + 1, close - cursor - 1), value)) {
        return fault;
    }
    if (value.size() > kLongestEntityValue) {
        // The name is still needed for the message here; it is moved from only below.
        return XmlFault(XmlFaultKind::EntityTooLong, 0, QString::fromStdString(name));
    }
    m_declared.emplace(std::move(name), std::move(value));
    return std::nullopt;
}

// Appends to out and keeps what it already holds. In "a&lt;b" the '&' is at 1, "a" is copied, end
// stops on the ';' at 4, append gets "lt", and the scan goes on at 5 with "b". On a fault, out
// keeps the text decoded so far.
std::optional<XmlFault> XmlEntities::decode(std::string_view text, std::string& out) const {
    out.reserve(out.size() + text.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(text.substr(at));
            return std::nullopt;
        }
        out.append(text.substr(at, amp - at));
        // The length test has to come first, as a '&' at the very end has no next character to
        // read.
        if (amp + 1 == text.size() || (text[amp + 1] != '#' && !isXmlNameStart(text[amp + 1]))) {
            return XmlFault(XmlFaultKind::ReferenceNameExpected);
        }
        std::size_t end = amp + 2;
        while (end < text.size() && isXmlNameChar(text[end])) {
            ++end;
        }
        if (end == text.size() || text[end] != ';') {
            return XmlFault(XmlFaultKind::ReferenceEndExpected);
        }
        if (std::optional<XmlFault> fault = append(text.substr(amp + 1, end - amp - 1), out)) {
            return fault;
        }
        at = end + 1;
    }
}

// The order of the lookups sets who wins: XML's five names cannot be redefined by a document,
// while a document's own entity goes before an HTML one of the same name. The reference comes
// without '&' and ';' and is not empty, since decode has checked its first character.
std::optional<XmlFault> XmlEntities::append(std::string_view reference, std::string& out) const {
    if (reference.front() == '#') {
        const std::optional<char32_t> code = characterReference(reference.substr(1));
        if (!code) {
            return XmlFault(XmlFaultKind::CharacterReferenceInvalid);
        }
        appendUtf8(out, *code);
        return std::nullopt;
    }
    if (const char predefined = predefinedEntity(reference)) {
        out += predefined;
        return std::nullopt;
    }
    if (appendDeclared(reference, out)) {
        return std::nullopt;
    }
    if (const std::optional<char32_t> code = htmlEntity(reference)) {
        appendUtf8(out, *code);
        return std::nullopt;
    }
    if (m_undeclaredSkipped) {
        return std::nullopt;
    }
    return XmlFault(XmlFaultKind::EntityNotDeclared, 0,
                    QString::fromUtf8(reference.data(), static_cast<qsizetype>(reference.size())));
}

bool XmlEntities::appendDeclared(std::string_view name, std::string& out) const {
    if (m_declared.empty()) {
        return false;
    }
    const auto declared = m_declared.find(name);
    if (declared == m_declared.end()) {
        return false;
    }
    // An external entity adds nothing but still counts as found, so append neither tries the HTML
    // names nor reports a fault.
    out += declared->second.value_or(std::string());
    return true;
}

namespace {

// QT_TRANSLATE_NOOP only marks the strings for the translation tools; the lookup happens in
// xmlFaultText, and the context has to be the same in both places or no translation is found. With
// no default branch, compilers can warn when a new kind has no text.
const char* faultSource(XmlFaultKind kind) {
    switch (kind) {
    case XmlFaultKind::StartTagExpected:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ожидался открывающий тег");
    case XmlFaultKind::ExtraContentAtEnd:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "лишнее содержимое после конца документа");
    case XmlFaultKind::DeclarationNotAtStart:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "объявление XML не в начале документа");
    case XmlFaultKind::PrematureEnd:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "документ оборвался");
    case XmlFaultKind::LessThanInAttribute:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "знак «<» в значении атрибута");
    case XmlFaultKind::AttributeRepeated:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "атрибут «%1» задан дважды");
    case XmlFaultKind::CdataEndInText:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "«]]>» в тексте недопустимо");
    case XmlFaultKind::ForbiddenCharacter:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "символ, недопустимый в XML");
    case XmlFaultKind::EncodingUnsupported:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "кодировка %1 не поддерживается");
    case XmlFaultKind::TagMismatch:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "открывающий и закрывающий теги не совпадают");
    case XmlFaultKind::EntityValueUnterminated:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "значение сущности не закончено");
    case XmlFaultKind::EntityTooLong:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "сущность «%1» слишком длинная");
    case XmlFaultKind::ReferenceNameExpected:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "после «&» ожидались «#» или буква");
    case XmlFaultKind::ReferenceEndExpected:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ожидалась «;»");
    case XmlFaultKind::CharacterReferenceInvalid:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "недопустимая ссылка на символ");
    case XmlFaultKind::EntityNotDeclared:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "сущность «%1» не объявлена");
    case XmlFaultKind::TagUnrecognized:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "непонятный тег");
    case XmlFaultKind::ProcessingInstructionBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в инструкции обработки");
    case XmlFaultKind::CommentBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в комментарии");
    case XmlFaultKind::CdataBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в разделе CDATA");
    case XmlFaultKind::DoctypeBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в объявлении типа документа");
    case XmlFaultKind::TextBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в тексте");
    case XmlFaultKind::StartTagBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в открывающем теге");
    case XmlFaultKind::AttributeBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в атрибуте");
    case XmlFaultKind::EndTagBad:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "ошибка в закрывающем теге");
    case XmlFaultKind::ParseFailed:
        return QT_TRANSLATE_NOOP("kelo::XmlFault", "документ не удалось разобрать");
    }
    return "";
}

} // namespace

QString xmlFaultText(const XmlFault& fault) {
    const QString text = QCoreApplication::translate("kelo::XmlFault", faultSource(fault.kind));
    // A fault made without a detail holds a null string. The kinds whose text has a %1 have to be
    // given a detail, or the marker is shown to the user as it is.
    return fault.detail.isNull() ? text : text.arg(fault.detail);
}

} // namespace kelo
