#pragma once

#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelo {

// Why a text is no well-formed XML.
enum class XmlFaultKind {
    StartTagExpected,
    ExtraContentAtEnd,
    DeclarationNotAtStart,
    PrematureEnd,
    LessThanInAttribute,
    AttributeRepeated, // detail: the attribute's name
    CdataEndInText,
    ForbiddenCharacter,
    EncodingUnsupported, // detail: the encoding's name
    TagMismatch,
    EntityValueUnterminated,
    EntityTooLong, // detail: the entity's name
    ReferenceNameExpected,
    ReferenceEndExpected,
    CharacterReferenceInvalid,
    EntityNotDeclared, // detail: the entity's name
    TagUnrecognized,
    ProcessingInstructionBad,
    CommentBad,
    CdataBad,
    DoctypeBad,
    TextBad,
    StartTagBad,
    AttributeBad,
    EndTagBad,
    ParseFailed,
};

// Why a text is no well-formed XML, and the byte where that was found when it is known.
struct XmlFault {
    explicit XmlFault(XmlFaultKind kind, std::size_t offset = 0, QString detail = {})
        : kind(kind), detail(std::move(detail)), offset(offset) {}

    XmlFaultKind kind;
    QString detail;
    std::size_t offset;
};

// The fault in the user's language, without its place.
QString xmlFaultText(const XmlFault& fault);

// The general entities of a document: XML's own, those its internal DTD subset declares, and HTML's named
// ones for the undeclared ones that files written by hand use (&nbsp;). The DTD itself is never read and
// nothing outside the file is ever looked up, so that a file cannot make the reader fetch anything: an
// external entity stands for nothing.
class XmlEntities {
public:
    // Takes the declarations of a DOCTYPE's text (what pugixml keeps of it: the name, the external id and
    // the internal subset). With an external DTD that a non-standalone document may rely on, an entity
    // that is nowhere declared here is left out rather than refused.
    std::optional<XmlFault> declare(std::string_view doctype, bool standalone);

    // Appends the text with its references replaced; a reference that XML does not allow is a fault.
    std::optional<XmlFault> decode(std::string_view text, std::string& out) const;

private:
    std::optional<XmlFault> declareOne(std::string_view doctype, std::size_t cursor);
    std::optional<XmlFault> append(std::string_view reference, std::string& out) const;
    bool appendDeclared(std::string_view name, std::string& out) const;

    std::map<std::string, std::optional<std::string>, std::less<>> m_declared;
    bool m_undeclaredSkipped = false;
};

bool isXmlNameStart(char c);
bool isXmlNameChar(char c);

} // namespace kelo
