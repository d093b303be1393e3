#include "lesson/answer_check.h"

#include "text/unicode_text.h"
#include "text/utf8.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelo {
namespace {

constexpr char32_t kGrave = 0x0300;
constexpr char32_t kAcute = 0x0301;
constexpr char32_t kDiaeresis = 0x0308;
constexpr char32_t kCyrillicYe = 0x0435;
constexpr char32_t kPlaneSize = 0x10000;

// What the rules need to know of a character, as bits of one byte.
constexpr std::uint8_t kMarkFlag = 1;
constexpr std::uint8_t kPunctuationFlag = 2;
constexpr std::uint8_t kSpaceFlag = 4;
constexpr std::uint8_t kLatinOrGreekFlag = 8;
constexpr std::uint8_t kDecomposesFlag = 16;
// A text without such a character is in NFC once it is decomposed.
constexpr std::uint8_t kComposesFlag = 32;

std::uint8_t flagsOf(char32_t code) {
    std::uint8_t flags = 0;
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        flags |= kMarkFlag;
        break;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        flags |= kPunctuationFlag;
        break;
    default:
        break;
    }
    if (QChar::isSpace(code)) {
        flags |= kSpaceFlag;
    }
    const QChar::Script script = QChar::script(code);
    if (script == QChar::Script_Latin || script == QChar::Script_Greek) {
        flags |= kLatinOrGreekFlag;
    }
    if (QChar::decompositionTag(code) == QChar::Canonical) {
        flags |= kDecomposesFlag;
    }
    if (code < kPlaneSize && (basicPlaneTraits()[code] & kMayDenormalizeTrait) != 0) {
        flags |= kComposesFlag;
    }
    return flags;
}

// Every answer is keyed character by character, so the basic plane's flags and case folding come from
// tables made once. Simple case folding keeps a character of the basic plane in it.
class CharTable {
public:
    CharTable() {
        for (char32_t code = 0; code < kPlaneSize; ++code) {
            m_flags[code] = flagsOf(code);
            m_folded[code] = static_cast<char16_t>(QChar::toCaseFolded(code));
        }
    }

    std::uint8_t flags(char32_t code) const {
        return code < kPlaneSize ? m_flags[code] : static_cast<std::uint8_t>(flagsOf(code) | kComposesFlag);
    }
    char32_t folded(char32_t code) const {
        return code < kPlaneSize ? m_folded[code] : static_cast<char32_t>(QChar::toCaseFolded(code));
    }

private:
    std::array<std::uint8_t, kPlaneSize> m_flags{};
    std::array<char16_t, kPlaneSize> m_folded{};
};

const CharTable& charTable() {
    static const std::unique_ptr<const CharTable> table = std::make_unique<const CharTable>();
    return *table;
}

// The vowels that a dictionary marks with stress, after case folding.
bool isCyrillicVowel(char32_t code) {
    switch (code) {
    case U'а':
    case U'е':
    case U'и':
    case U'о':
    case U'у':
    case U'ы':
    case U'э':
    case U'ю':
    case U'я':
    case U'і':
    case U'є':
        return true;
    default:
        return false;
    }
}

// Applies the rules to the code points of a decomposed, case-folded text, one at a time.
class RuleFilter {
public:
    RuleFilter(const AnswerRules& rules, const CharTable& table, std::size_t size)
        : m_rules(rules), m_table(table) {
        m_kept.reserve(size);
    }

    const CharTable& table() const { return m_table; }

    void take(char32_t code) {
        const std::uint8_t flags = m_table.flags(code);
        if ((flags & kMarkFlag) != 0) {
            if (!m_baseLeftOut && !dropsMark(code)) {
                keep(code, flags);
            }
            return;
        }
        m_base = code;
        m_baseFlags = flags;
        m_baseLeftOut = false;
        if (m_rules.ignorePunctuation) {
            if ((flags & kPunctuationFlag) != 0) {
                m_baseLeftOut = true;
                return;
            }
            if ((flags & kSpaceFlag) != 0) {
                m_spaceDue = !m_kept.empty();
                m_baseLeftOut = true;
                return;
            }
            if (m_spaceDue) {
                keep(U' ', 0);
                m_spaceDue = false;
            }
        }
        keep(code, flags);
    }

    // The key in NFC: marks that stay are composed again with their letters.
    std::string key() const {
        std::string utf8;
        utf8.reserve(m_kept.size() * 3);
        for (const char32_t code : m_kept) {
            appendUtf8(utf8, code);
        }
        if (!m_mayCompose) {
            return utf8;
        }
        return normalizedUtf8(utf8);
    }

private:
    bool dropsMark(char32_t mark) const {
        if (m_rules.yoIsYe && m_base == kCyrillicYe && mark == kDiaeresis) {
            return true;
        }
        if (!m_rules.ignoreAccents) {
            return false;
        }
        if ((m_baseFlags & kLatinOrGreekFlag) != 0) {
            return true;
        }
        return (mark == kAcute || mark == kGrave) && isCyrillicVowel(m_base);
    }

    void keep(char32_t code, std::uint8_t flags) {
        m_kept.push_back(code);
        m_mayCompose = m_mayCompose || (flags & kComposesFlag) != 0;
    }

    const AnswerRules& m_rules;
    const CharTable& m_table;
    std::u32string m_kept;
    char32_t m_base = 0;
    std::uint8_t m_baseFlags = 0;
    // Marks over a character the rules left out go with it.
    bool m_baseLeftOut = false;
    bool m_spaceDue = false;
    bool m_mayCompose = false;
};

// Feeds the filter the canonical decomposition of a code point, each part case folded.
void takeDecomposed(RuleFilter& filter, char32_t code) {
    const char32_t folded = filter.table().folded(code);
    if ((filter.table().flags(folded) & kDecomposesFlag) == 0) {
        filter.take(folded);
        return;
    }
    const QString parts = QChar::decomposition(folded);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        char32_t part = parts[i].unicode();
        if (parts[i].isHighSurrogate() && i + 1 < parts.size()) {
            part = QChar::surrogateToUcs4(parts[i], parts[i + 1]);
            ++i;
        }
        takeDecomposed(filter, part);
    }
}

bool isAscii(std::string_view text) {
    return firstNonAscii(text) == text.size();
}

// Marks one after the other may stand in any order that NFC would put right; only then is the text
// normalized first, so that canonically equal answers get equal keys.
bool holdsMarksInARow(std::string_view utf8) {
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    const CharTable& table = charTable();
    bool lastWasMark = false;
    while (at < end) {
        const DecodedChar decoded = decodeUtf8Char(at, end);
        const char32_t code = decoded.code;
        const std::size_t length = std::max<std::size_t>(decoded.length, 1);
        const bool mark = (table.flags(code) & kMarkFlag) != 0;
        if (mark && lastWasMark) {
            return true;
        }
        lastWasMark = mark;
        at += length;
    }
    return false;
}

// ASCII has no marks and no letter Ё, so only the letter case and the punctuation rule apply.
std::string asciiKey(std::string_view text, const AnswerRules& rules) {
    std::string key;
    key.reserve(text.size());
    const CharTable& table = charTable();
    bool spaceDue = false;
    for (const char c : text) {
        if (rules.ignorePunctuation) {
            const std::uint8_t flags = table.flags(static_cast<char32_t>(c));
            if ((flags & kPunctuationFlag) != 0) {
                continue;
            }
            if ((flags & kSpaceFlag) != 0) {
                spaceDue = !key.empty();
                continue;
            }
            if (spaceDue) {
                key += ' ';
                spaceDue = false;
            }
        }
        key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

bool isSpaceByte(char c) {
    return c == ' ';
}

std::string_view trimSpaces(std::string_view part) {
    constexpr std::string_view kNoBreakSpace = "\u00A0";
    for (;;) {
        if (!part.empty() && isSpaceByte(part.front())) {
            part.remove_prefix(1);
        } else if (part.starts_with(kNoBreakSpace)) {
            part.remove_prefix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!part.empty() && isSpaceByte(part.back())) {
            part.remove_suffix(1);
        } else if (part.ends_with(kNoBreakSpace)) {
            part.remove_suffix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    return part;
}

// Decomposed, case folded and filtered in one pass over the text, which is composed again only when marks
// stay: the key of every answer is made this way, and Qt's whole-text steps would take several passes.
std::string keyOfNormalized(std::string_view utf8, const AnswerRules& rules) {
    RuleFilter filter(rules, charTable(), utf8.size());
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    while (at < end) {
        const DecodedChar decoded = decodeUtf8Char(at, end);
        takeDecomposed(filter, decoded.length == 0 ? kReplacementChar : decoded.code);
        at += std::max<std::size_t>(decoded.length, 1);
    }
    return filter.key();
}

} // namespace

QString answerKey(const QString& text, const AnswerRules& rules) {
    if (!rules.anyOn()) {
        return answerKey(text);
    }
    const std::string utf8 = text.toStdString();
    return QString::fromStdString(answerKey(std::string_view(utf8), rules));
}

std::string answerKey(std::string_view utf8, const AnswerRules& rules) {
    if (!rules.anyOn()) {
        return answerKey(utf8);
    }
    if (isAscii(utf8)) {
        return asciiKey(utf8, rules);
    }
    if (holdsMarksInARow(utf8)) {
        return keyOfNormalized(normalizedUtf8(utf8), rules);
    }
    return keyOfNormalized(utf8, rules);
}

// Only the spaces next to each `;` are cut, so a column's own leading and trailing spaces count as today.
std::vector<std::string_view> answerAlternatives(std::string_view column) {
    if (column.find(';') == std::string_view::npos) {
        return {column};
    }
    std::vector<std::string_view> alternatives;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = column.find(';', start);
        std::string_view part = column.substr(start, end == std::string_view::npos ? end : end - start);
        const bool first = start == 0;
        const bool last = end == std::string_view::npos;
        const std::string_view trimmed = trimSpaces(part);
        const std::size_t lead = static_cast<std::size_t>(trimmed.data() - part.data());
        const std::size_t trail = part.size() - lead - trimmed.size();
        part = part.substr(first ? 0 : lead);
        part = part.substr(0, part.size() - (last ? 0 : trail));
        if (!trimmed.empty()) {
            alternatives.push_back(part);
        }
        if (last) {
            return alternatives;
        }
        start = end + 1;
    }
}

AnswerKeys::AnswerKeys(std::string_view column, const AnswerRules& rules)
    : m_whole(answerKey(column, rules)) {
    if (column.find(';') == std::string_view::npos) {
        return;
    }
    for (const std::string_view alternative : answerAlternatives(column)) {
        std::string key = answerKey(alternative, rules);
        // A part that the rules empty (a lone dash with punctuation left out) would let an empty answer pass.
        if (!key.empty()) {
            m_alternatives.push_back(std::move(key));
        }
    }
}

bool AnswerKeys::matches(std::string_view answerKey) const {
    return answerKey == m_whole ||
           std::find(m_alternatives.begin(), m_alternatives.end(), answerKey) != m_alternatives.end();
}

namespace {

// A box shows at most a thousand characters of a line, and comparing longer texts would take the box
// seconds; the rest is left unmarked.
constexpr std::size_t kMostComparedCharacters = 1000;
// Edits are counted against alternatives in order until this many table cells are spent.
constexpr std::size_t kMostEditCells = 4'000'000;

// One character as a reader sees it (a letter with its marks), with its place in the UTF-8 text and the
// number of its key; -1 for a character the rules leave out.
struct Unit {
    TextRange range;
    int key = -1;
};

class UnitKeys {
public:
    explicit UnitKeys(const AnswerRules& rules) : m_rules(rules) {}

    // Only the first characters are compared, so only a start of the text that holds them is looked at (a
    // column of megabytes would take the box seconds): one character more than that, so that the last one
    // kept is known to be whole.
    std::vector<Unit> split(std::string_view utf8) {
        for (std::size_t look = kFirstLook;; look *= 2) {
            const std::string_view head = utf8Head(utf8, look);
            const bool whole = head.size() == utf8.size();
            std::vector<Unit> units = splitStart(head, kMostComparedCharacters + 1);
            if (whole || units.size() > kMostComparedCharacters) {
                units.resize(std::min(units.size(), kMostComparedCharacters));
                if (m_rules.ignorePunctuation) {
                    collapseSpaces(units);
                }
                return units;
            }
        }
    }

private:
    static constexpr std::size_t kFirstLook = 8 * 1024;

    std::vector<Unit> splitStart(std::string_view utf8, std::size_t most) {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        std::vector<Unit> units;
        std::size_t byte = 0;
        qsizetype from = 0;
        for (qsizetype to = graphemes.toNextBoundary(); to > 0 && units.size() < most;
             to = graphemes.toNextBoundary()) {
            const QString character = text.mid(from, to - from);
            const auto bytes = static_cast<std::size_t>(character.toUtf8().size());
            units.push_back({.range = {byte, bytes}, .key = keyOf(character)});
            byte += bytes;
            from = to;
        }
        return units;
    }

    int keyOf(const QString& character) {
        const bool space = character.at(0).isSpace();
        const QString key = space ? QStringLiteral(" ") : answerKey(character, m_rules);
        if (key.isEmpty()) {
            return -1;
        }
        const auto found = m_numbers.constFind(key);
        if (found != m_numbers.cend()) {
            return *found;
        }
        const auto number = static_cast<int>(m_numbers.size());
        m_numbers.insert(key, number);
        return number;
    }

    // As the key counts them: no space at either end, one for a run.
    void collapseSpaces(std::vector<Unit>& units) {
        const int space = m_numbers.value(QStringLiteral(" "), -2);
        Unit* lastKept = nullptr;
        for (Unit& unit : units) {
            if (unit.key == space && (lastKept == nullptr || lastKept->key == space)) {
                unit.key = -1;
            }
            if (unit.key != -1) {
                lastKept = &unit;
            }
        }
        if (lastKept != nullptr && lastKept->key == space) {
            lastKept->key = -1;
        }
    }

    const AnswerRules& m_rules;
    QHash<QString, int> m_numbers;
};

std::vector<int> keysOf(const std::vector<Unit>& units) {
    std::vector<int> keys;
    for (const Unit& unit : units) {
        if (unit.key != -1) {
            keys.push_back(unit.key);
        }
    }
    return keys;
}

std::size_t editDistance(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Which elements of `a` a longest common subsequence with `b` takes.
std::vector<bool> commonWith(const std::vector<int>& a, const std::vector<int>& b) {
    const std::size_t width = b.size() + 1;
    std::vector<std::uint16_t> length((a.size() + 1) * width, 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            length[i * width + j] = a[i] == b[j]
                                        ? static_cast<std::uint16_t>(length[(i + 1) * width + j + 1] + 1)
                                        : std::max(length[(i + 1) * width + j], length[i * width + j + 1]);
        }
    }
    std::vector<bool> common(a.size(), false);
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            common[i++] = true;
            ++j;
        } else if (length[(i + 1) * width + j] >= length[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return common;
}

std::vector<int> nearestAlternative(UnitKeys& numbering, const std::vector<int>& typed,
                                    std::string_view column) {
    std::vector<std::string_view> candidates = answerAlternatives(column);
    if (candidates.size() > 1) {
        candidates.push_back(column);
    }
    std::vector<int> nearest;
    std::optional<std::size_t> fewest;
    std::size_t cells = 0;
    for (const std::string_view candidate : candidates) {
        std::vector<int> keys = keysOf(numbering.split(candidate));
        cells += (typed.size() + 1) * (keys.size() + 1);
        const std::size_t edits = editDistance(typed, keys);
        if (!fewest || edits < *fewest) {
            fewest = edits;
            nearest = std::move(keys);
        }
        if (cells > kMostEditCells) {
            break;
        }
    }
    return nearest;
}

void addRange(std::vector<TextRange>& ranges, const TextRange& range) {
    if (!ranges.empty() && ranges.back().start + ranges.back().length == range.start) {
        ranges.back().length += range.length;
    } else {
        ranges.push_back(range);
    }
}

} // namespace

std::vector<TextRange> differingCharacters(std::string_view typed, std::string_view column,
                                           const AnswerRules& rules) {
    UnitKeys numbering(rules);
    const std::vector<Unit> units = numbering.split(typed);
    const std::vector<int> typedKeys = keysOf(units);
    const std::vector<bool> common = commonWith(typedKeys, nearestAlternative(numbering, typedKeys, column));
    std::vector<TextRange> ranges;
    std::size_t compared = 0;
    for (const Unit& unit : units) {
        if (unit.key != -1 && !common[compared++]) {
            addRange(ranges, unit.range);
        }
    }
    return ranges;
}

} // namespace kelo
