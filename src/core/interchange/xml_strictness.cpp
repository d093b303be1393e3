/*
 * Checks XML at three levels: the raw bytes, the document's top level, and the nodes one by one.
 * The byte check runs before the parse; checkDocument then compares the text with the tree and
 * loads the DTD's entities into m_entities, which the node checks need to judge references. The
 * fault of checkDocument is returned, whereas the node checks keep theirs in m_fault, which the
 * caller reads through fault(). Faults carry byte offsets into the text, and xmlFaultReason turns
 * them into a line and a position.
 */
#include "interchange/xml_strictness.h"

#include "text/utf8.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace kelo {
namespace {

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
    // Characters can be counted only in valid UTF-8; in any other line the column is a number of
    // bytes.
    place.column = isValidUtf8(line) ? codePointCount(line) : line.size();
    return place;
}

bool isForbiddenControl(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

std::optional<std::size_t> firstForbiddenControl(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    // Most text has none: a block is looked into only when it holds one. The test has no branch, so that
    // the compiler makes it vector code.
    for (; at + kBlock <= text.size(); at += kBlock) {
        unsigned char forbidden = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const unsigned char c = bytes[at + k];
            // The single & is deliberate: && would bring back the branches. The results are
            // gathered with |=, so one bad byte marks the block but does not tell where it is.
            forbidden |= static_cast<unsigned char>((c < 0x20) & (c != '\t') & (c != '\n') & (c != '\r'));
        }
        if (forbidden != 0) {
            break;
        }
    }
    // Starts at the block that was marked, or at the tail shorter than a block, and finds the
    // exact byte. With 130 clean bytes the blocks cover 128 and this loop reads the last two.
    for (; at < text.size(); ++at) {
        if (isForbiddenControl(bytes[at])) {
            return at;
        }
    }
    return std::nullopt;
}

// U+FFFE and U+FFFF, as UTF-8.
std::optional<std::size_t> firstNonCharacter(std::string_view text) {
    // Both characters start with EF BF and differ only in the third byte, BE or BF. Other
    // characters share the two bytes, such as U+FFFD with BD, so the search has to go on after a
    // miss.
    for (std::size_t found = text.find("\xEF\xBF"); found != std::string_view::npos;
         found = text.find("\xEF\xBF", found + 1)) {
        // A text cut off after the two bytes gives 0 here, which matches neither.
        const auto last = static_cast<unsigned char>(found + 2 < text.size() ? text[found + 2] : 0);
        if (last == 0xBE || last == 0xBF) {
            return found;
        }
    }
    return std::nullopt;
}

// The end of the markup that may stand before the root (spaces, comments, processing instructions, the
// DOCTYPE) that starts at `start`; none when it is no such markup or is not closed.
std::optional<std::size_t> endOfPrologPart(std::string_view text, std::size_t start) {
    // Offsets are searched in text, not in rest, so the result counts from the start of the whole
    // text. The search for an end begins behind the opening mark, so the dashes of "<!--" cannot
    // serve as part of "-->".
    const std::string_view rest = text.substr(start);
    std::size_t end = std::string_view::npos;
    std::size_t closing = 0;
    if (rest.starts_with("<!--")) {
        end = text.find("-->", start + 4);
        closing = 3;
    } else if (rest.starts_with("<?")) {
        end = text.find("?>", start + 2);
        closing = 2;
    } else if (rest.starts_with("<!DOCTYPE")) {
        // A '>' within the subset ends a declaration, not the DOCTYPE. In <!DOCTYPE a [<!ENTITY b
        // "c">]> the '[' comes first, so the search goes on to ']' and takes the '>' after it.
        // Without a subset the first '>' is the end.
        const std::size_t subset = text.find_first_of("[>", start);
        const std::size_t subsetEnd =
            subset != std::string_view::npos && text[subset] == '[' ? text.find(']', subset) : subset;
        end = subsetEnd == std::string_view::npos ? subsetEnd : text.find('>', subsetEnd);
        closing = 1;
    }
    return end == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(end + closing);
}

// Where the markup that may stand before the root ends, read from `at` on.
std::size_t afterProlog(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            return text.size();
        }
        const std::optional<std::size_t> end = endOfPrologPart(text, start);
        // Neither a root tag nor stray text is prolog markup, so both stop the loop here;
        // checkDocumentLevel tells them apart by the '<'.
        if (!end) {
            return start;
        }
        at = *end;
    }
    return at;
}

// The text without the spaces, comments and processing instructions at its end.
std::string_view withoutEpilog(std::string_view text) {
    // Each round cuts the spaces and then one comment or processing instruction, until the text
    // ends in something else. Every cut shortens the text, so the loop ends.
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
            return text;
        }
        text = text.substr(0, open);
    }
}

// Whether nothing but spaces, comments and processing instructions follow the root's end.
bool endsWithRoot(std::string_view text, const pugi::xml_node& root) {
    text = withoutEpilog(text);
    // Only a root without children can be closed by "/>" itself. Otherwise that ending belongs to
    // some other element, and the end tag has to be found.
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

// The nodes of the document's own level: text there, a second root or a late XML declaration.
std::optional<XmlFault> checkTopNodes(const pugi::xml_document& document, std::string_view text) {
    std::size_t elements = 0;
    bool first = true;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            ++elements;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // Text before any element means the root has not begun; after one it is surplus.
            return XmlFault(elements == 0 ? XmlFaultKind::StartTagExpected : XmlFaultKind::ExtraContentAtEnd,
                            text.size());
        } else if (node.type() == pugi::node_declaration &&
                   (!first || !withoutByteOrderMark(text).starts_with("<?xml"))) {
            return XmlFault(XmlFaultKind::DeclarationNotAtStart);
        }
        first = false;
    }
    if (elements > 1) {
        return XmlFault(XmlFaultKind::ExtraContentAtEnd, text.size());
    }
    if (elements == 0) {
        return XmlFault(XmlFaultKind::PrematureEnd, text.size());
    }
    return std::nullopt;
}

std::optional<XmlFault> checkDocumentLevel(const pugi::xml_document& document, std::string_view text) {
    // The mark is skipped as a starting point and not cut off, so the offsets still count from the
    // text's first byte.
    const std::size_t bom = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    const std::size_t rootStart = afterProlog(text, bom);
    if (rootStart < text.size() && text[rootStart] != '<') {
        return XmlFault(XmlFaultKind::StartTagExpected, rootStart);
    }
    // Two empty roots such as <a/><a/> pass this test, as the text does end like a root; the count
    // of elements in checkTopNodes refuses them.
    if (!endsWithRoot(text, document.document_element())) {
        return XmlFault(XmlFaultKind::ExtraContentAtEnd, text.size());
    }
    return checkTopNodes(document, text);
}

// The length of a text that is taken as it stands: one with no reference to replace and no "]]>" to
// refuse.
std::optional<std::size_t> plainLength(const char* text) {
    // One pass answers both questions. It stops at any ']', so "a]b" is not plain though it is
    // allowed; that costs only the slower path, where checkedText looks for the full "]]>".
    const std::size_t length = std::strcspn(text, "&]");
    return text[length] == '\0' ? std::optional<std::size_t>(length) : std::nullopt;
}

// The node after `node` in document order that `top` holds; none after the last.
pugi::xml_node nextWithin(pugi::xml_node node, const pugi::xml_node& top) {
    if (const pugi::xml_node child = node.first_child()) {
        return child;
    }
    // Climbs until an ancestor has a next sibling. The test against top comes first, so the walk
    // never goes on to the siblings of top, and a top without children ends at once.
    while (node != top && !node.next_sibling()) {
        node = node.parent();
    }
    return node == top ? pugi::xml_node() : node.next_sibling();
}

} // namespace

std::optional<XmlFault> XmlStrictness::checkDocument(const pugi::xml_document& document,
                                                     std::string_view text) {
    if (std::optional<XmlFault> fault = checkDocumentLevel(document, text)) {
        return fault;
    }
    bool standalone = false;
    // A declaration stands before the DOCTYPE in the document, so standalone is known by the time
    // declare needs it. Without the declaration or the attribute it stays false.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_declaration) {
            standalone = std::string_view(node.attribute("standalone").value()) == "yes";
        } else if (node.type() == pugi::node_doctype) {
            if (std::optional<XmlFault> fault = m_entities.declare(node.value(), standalone)) {
                return fault;
            }
        }
    }
    return std::nullopt;
}

// Does nothing once a fault is kept, so a caller can go on calling it without losing the first
// one. The fault is placed at the element, as the attribute's own place is not passed on.
void XmlStrictness::checkAttributes(const pugi::xml_node& element) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute && !m_fault;
         attribute = attribute.next_attribute()) {
        if (std::optional<XmlFault> fault = checkedAttribute(attribute)) {
            fail(element, std::move(*fault));
        }
    }
}

std::optional<XmlFault> XmlStrictness::checkedAttribute(const pugi::xml_attribute& attribute) {
    // Most values have neither character and skip the decoding. As nothing before special is '<'
    // or '&', both tests can start there.
    const char* special = attribute.value() + std::strcspn(attribute.value(), "<&");
    if (*special != '\0') {
        if (std::strchr(special, '<') != nullptr) {
            return XmlFault(XmlFaultKind::LessThanInAttribute);
        }
        // The decoded text is thrown away; only the fault counts. Using one member again and again
        // saves an allocation for each value.
        m_scratch.clear();
        if (std::optional<XmlFault> fault = m_entities.decode(special, m_scratch)) {
            return fault;
        }
    }
    // Comparing with the later attributes alone is enough, since every pair is met once, from its
    // earlier member.
    for (pugi::xml_attribute other = attribute.next_attribute(); other; other = other.next_attribute()) {
        if (std::strcmp(attribute.name(), other.name()) == 0) {
            return XmlFault(XmlFaultKind::AttributeRepeated, 0, QString::fromUtf8(attribute.name()));
        }
    }
    return std::nullopt;
}

// Walks with nextWithin instead of calling itself, so depth costs no stack. CDATA and comments
// need no check here: references are not replaced in them.
void XmlStrictness::checkTree(const pugi::xml_node& top) {
    for (pugi::xml_node node = top; node && !m_fault; node = nextWithin(node, top)) {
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
    }
}

std::string XmlStrictness::elementText(const pugi::xml_node& element) {
    checkAttributes(element);
    return contentText(element);
}

// This is what Qt's readElementText gave for the same element.
std::string XmlStrictness::contentText(const pugi::xml_node& element) {
    // The usual element holds a single plain text, which is copied without a walk or decoding.
    // Even one more child, such as a comment, leads to the loop below.
    const pugi::xml_node first = element.first_child();
    if (first && first.type() == pugi::node_pcdata && !first.next_sibling()) {
        const char* value = first.value();
        if (const std::optional<std::size_t> length = plainLength(value)) {
            return std::string(value, *length);
        }
    }
    std::string text;
    // For <a>x<b>y</b><![CDATA[&amp;]]></a> this gathers "xy&amp;": the text in b is included, and
    // CDATA is taken literally. A fault ends the walk, and the string then holds only what came
    // before it, so the caller has to look at fault().
    for (pugi::xml_node node = first; node && !m_fault; node = nextWithin(node, element)) {
        if (node.type() == pugi::node_pcdata) {
            if (std::optional<XmlFault> fault = checkedText(node.value(), text)) {
                fail(node, std::move(*fault));
            }
        } else if (node.type() == pugi::node_cdata) {
            text += node.value();
        } else if (node.type() == pugi::node_element) {
            checkAttributes(node);
        }
    }
    return text;
}

std::string XmlStrictness::attributeText(const char* value) const {
    if (std::strchr(value, '&') == nullptr) {
        return value;
    }
    std::string decoded;
    // The result is dropped because checkAttributes has already decoded the same value and kept
    // its fault. That is why the order of the calls matters.
    m_entities.decode(value, decoded);
    return decoded;
}

// Appends a text node's text with its references replaced, or finds why XML refuses it.
std::optional<XmlFault> XmlStrictness::checkedText(const char* text, std::string& out) const {
    // The quick search for a lone ']' spares most texts the search for the whole mark. This has to
    // look at the text before decoding, since "]]&gt;" is allowed and would turn into "]]>".
    if (std::strchr(text, ']') != nullptr && std::strstr(text, "]]>") != nullptr) {
        return XmlFault(XmlFaultKind::CdataEndInText);
    }
    return m_entities.decode(text, out);
}

void XmlStrictness::fail(const pugi::xml_node& node, XmlFault fault) {
    if (!m_fault) {
        // Replaces the offset the fault was made with by that of its node. pugixml gives -1 when
        // it does not know the place, which becomes 0.
        fault.offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
        m_fault = std::move(fault);
    }
}

std::optional<XmlFault> forbiddenCharacterFault(std::string_view text) {
    std::optional<std::size_t> found = firstForbiddenControl(text);
    if (!found) {
        found = firstNonCharacter(text);
    }
    if (!found) {
        return std::nullopt;
    }
    return XmlFault(XmlFaultKind::ForbiddenCharacter, *found);
}

XmlFault encodingFault(const XmlEncodingRefused& refused) {
    // Such text is reported as lacking a start tag, not as an unsupported encoding, so its name is
    // left out of the message.
    if (refused.utf16WithoutByteOrderMark) {
        return XmlFault(XmlFaultKind::StartTagExpected);
    }
    return XmlFault(XmlFaultKind::EncodingUnsupported, 0, QString::fromStdString(refused.name));
}

XmlFaultKind kindOf(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_unrecognized_tag:
        return XmlFaultKind::TagUnrecognized;
    case pugi::status_bad_pi:
        return XmlFaultKind::ProcessingInstructionBad;
    case pugi::status_bad_comment:
        return XmlFaultKind::CommentBad;
    case pugi::status_bad_cdata:
        return XmlFaultKind::CdataBad;
    case pugi::status_bad_doctype:
        return XmlFaultKind::DoctypeBad;
    case pugi::status_bad_pcdata:
        return XmlFaultKind::TextBad;
    case pugi::status_bad_start_element:
        return XmlFaultKind::StartTagBad;
    case pugi::status_bad_attribute:
        return XmlFaultKind::AttributeBad;
    case pugi::status_bad_end_element:
        return XmlFaultKind::EndTagBad;
    // Takes the statuses that have no words of their own. The missing root and the mismatched end
    // tag do not get here from parseFault, which deals with them first.
    default:
        return XmlFaultKind::ParseFailed;
    }
}

// pugixml's fault in the words of a streaming reader where they differ: an element left open at the end of
// the text is a premature end there.
XmlFault parseFault(const pugi::xml_parse_result& result, std::string_view text) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    // A mismatch on the last byte or behind it means the text ran out before the end tag. In a
    // text of 6 bytes the offsets 5 and 6 are a premature end, while 4 is a real mismatch of tags.
    if (result.status == pugi::status_no_document_element ||
        (result.status == pugi::status_end_element_mismatch && offset + 1 >= text.size())) {
        return XmlFault(XmlFaultKind::PrematureEnd, text.size());
    }
    if (result.status == pugi::status_end_element_mismatch) {
        return XmlFault(XmlFaultKind::TagMismatch, offset);
    }
    return XmlFault(kindOf(result.status), offset);
}

QString xmlFaultReason(const XmlFault& fault, std::string_view text) {
    const TextPlace place = placeOf(text, fault.offset);
    // Each arg fills the lowest marker left, so the order has to be line, position, reason. The
    // reason goes in last because it can hold a name from the file: a "%2" in that name would
    // otherwise be filled as a marker.
    return QCoreApplication::translate("kelo::KvtmlReader",
                                       "это не правильный файл XML: строка %1, позиция %2 (%3)")
        .arg(place.line)
        .arg(place.column)
        .arg(xmlFaultText(fault));
}

} // namespace kelo
