#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The forgiving comparisons a user may choose. With all of them off an answer is compared as Unicode's
// canonical caseless match, Ё and ё one letter apart from Е and е.
struct AnswerRules {
    // Combining marks over Latin and Greek letters, and the stress marks U+0301 and U+0300 over Cyrillic
    // vowels, are left out: é = e, ά = α, соба́ка = собака; й, ё, ї, ќ and ѓ stay letters of their own.
    bool ignoreAccents = false;
    // Ё and Е compare as one letter.
    bool yoIsYe = false;
    // Punctuation (Unicode's P* categories) is left out, runs of spaces count as one, none at either end.
    bool ignorePunctuation = false;

    bool anyOn() const { return ignoreAccents || yoIsYe || ignorePunctuation; }
    friend bool operator==(const AnswerRules&, const AnswerRules&) = default;
};

// The form an answer and a column are compared in under the rules.
QString answerKey(const QString& text, const AnswerRules& rules);
std::string answerKey(std::string_view utf8, const AnswerRules& rules);

// The alternatives a column holds: its parts between `;`, without the spaces around each `;`, empty parts
// left out. A column without `;` is its only alternative.
std::vector<std::string_view> answerAlternatives(std::string_view column);

// What an answer to one column is checked against: the whole column and each of its alternatives.
class AnswerKeys {
public:
    AnswerKeys() = default;
    AnswerKeys(std::string_view column, const AnswerRules& rules);

    // The answer's key (answerKey under the same rules) spells the column or one of its alternatives.
    bool matches(std::string_view answerKey) const;

private:
    std::string m_whole;
    // Only for a column with more than one alternative.
    std::vector<std::string> m_alternatives;
};

// A run of bytes in a UTF-8 text.
struct TextRange {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The characters of a typed answer that differ from the nearest alternative of the column (the one with
// the fewest edits to the answer, the first on a tie; the whole column comes after its parts): those
// outside a longest common subsequence of the two, compared character by character under the rules.
// Characters the rules leave out are never marked. Ranges are whole characters, in order, not touching.
std::vector<TextRange> differingCharacters(std::string_view typed, std::string_view column,
                                           const AnswerRules& rules);

} // namespace kelo
