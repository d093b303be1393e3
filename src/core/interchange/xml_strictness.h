#pragma once

#include "interchange/xml_entities.h"
#include "text/xml_encoding.h"

#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// pugixml parses fast because it lets pass much that XML forbids. A vocabulary file that another program
// would refuse must not read here as if it were sound, so what pugixml lets pass is refused by these
// checks: characters that XML cannot hold, text or a second element beside the root, a misplaced XML
// declaration, references to entities that are nowhere declared or that XML does not allow, "]]>" in
// text, "<" in and repeated names of attributes. The reader that walks the tree calls the node checks on
// every node, those it reads and those it passes over, in the document's order, so that the fault named is
// the first in the document. No check recurses: a hostile file may nest deeply.
class XmlStrictness {
public:
    // The document's own level (one root element, nothing but declarations, comments and processing
    // instructions around it), then the entities of its internal DTD subset.
    std::optional<XmlFault> checkDocument(const pugi::xml_document& document, std::string_view text);

    // The node checks keep the first fault they find; after it they find nothing more.
    void checkAttributes(const pugi::xml_node& element);
    // For a part that is not read.
    void checkTree(const pugi::xml_node& top);
    // The text of an element and all it holds, tags left out, with its attributes and those of the
    // elements it holds checked.
    std::string elementText(const pugi::xml_node& element);
    // The same with the element's own attributes checked already.
    std::string contentText(const pugi::xml_node& element);
    // An attribute's value with its references replaced; call after its element's checkAttributes.
    std::string attributeText(const char* value) const;

    const std::optional<XmlFault>& fault() const { return m_fault; }

private:
    std::optional<XmlFault> checkedText(const char* text, std::string& out) const;
    std::optional<XmlFault> checkedAttribute(const pugi::xml_attribute& attribute);
    void fail(const pugi::xml_node& node, XmlFault fault);

    XmlEntities m_entities;
    std::optional<XmlFault> m_fault;
    std::string m_scratch;
};

// The first character that XML 1.0 cannot hold at all: controls other than TAB and the line ends, U+FFFE
// and U+FFFF. Checked on the bytes before the parse, which would take them in.
std::optional<XmlFault> forbiddenCharacterFault(std::string_view text);

// Why the bytes of an encoding that is not read make no XML text.
XmlFault encodingFault(const XmlEncodingRefused& refused);

// pugixml's fault, placed in the text.
XmlFault parseFault(const pugi::xml_parse_result& result, std::string_view text);

// The reason the user reads: the fault with its line and position in the text.
QString xmlFaultReason(const XmlFault& fault, std::string_view text);

} // namespace kelo
