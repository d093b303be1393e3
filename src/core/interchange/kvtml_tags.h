#pragma once

#include <string_view>

// The names of kvtml's elements and attributes, one list for the reader and the writer so that what one
// writes the other reads. Each is a literal, so `.data()` is a C string too.
namespace kelo::kvtml_tags {

inline constexpr std::string_view kRoot = "kvtml";
inline constexpr std::string_view kVersion = "version"; // attribute of the root
inline constexpr std::string_view kId = "id";           // attribute of identifiers, entries, translations

// kvtml 2.0
inline constexpr std::string_view kInformation = "information";
inline constexpr std::string_view kGenerator = "generator";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kIdentifiers = "identifiers";
inline constexpr std::string_view kIdentifier = "identifier";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kLocale = "locale";
inline constexpr std::string_view kEntries = "entries";
inline constexpr std::string_view kEntry = "entry";
inline constexpr std::string_view kTranslation = "translation";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kHint = "hint";
inline constexpr std::string_view kExample = "example";
inline constexpr std::string_view kLessons = "lessons";
inline constexpr std::string_view kContainer = "container";
inline constexpr std::string_view kInPractice = "inpractice";

// kvtml 1.0: <e><o l="de" rm="comment" x="example">original</o><t l="ru">translation</t></e>
inline constexpr std::string_view kEntry1 = "e";
inline constexpr std::string_view kOriginal1 = "o";
inline constexpr std::string_view kTranslation1 = "t";
inline constexpr std::string_view kLanguage1 = "l";
inline constexpr std::string_view kComment1 = "rm";
inline constexpr std::string_view kExample1 = "x";

} // namespace kelo::kvtml_tags
