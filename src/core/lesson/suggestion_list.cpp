#include "lesson/suggestion_list.h"

#include <algorithm>

namespace kelo {
namespace {

// Where the head of `item` that spells `typedKey` ends: the shortest such head, so that a punctuation
// mark after it stays in the rest, with the marks of its last letter. Nothing when no head spells it.
std::optional<qsizetype> endOfSpelledHead(const QString& item, const QString& typedKey,
                                          const AnswerRules& rules) {
    for (qsizetype end = 0; end <= item.size(); ++end) {
        if (end < item.size() && item.at(end).isLowSurrogate()) {
            continue;
        }
        const QString key = answerKey(item.left(end), rules);
        if (key == typedKey) {
            while (end < item.size() && item.at(end).isMark()) {
                ++end;
            }
            return end;
        }
        // A head's key grows with the head but for a mark composing with a letter before it.
        if (key.size() > typedKey.size() + 1) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace

void SuggestionList::add(const QString& text) {
    const auto place =
        std::upper_bound(m_items.begin(), m_items.end(), text, [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    m_items.insert(place, text);
}

void SuggestionList::remove(const QString& text) {
    const QString key = answerKey(text, m_rules);
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const QString& item) { return answerKey(item, m_rules) == key; });
    if (found != m_items.end()) {
        m_items.erase(found);
    }
}

std::optional<QString> SuggestionList::completion(const QString& typed) const {
    const QString key = answerKey(typed, m_rules);
    for (const QString& item : m_items) {
        if (!answerKey(item, m_rules).startsWith(key)) {
            continue;
        }
        if (const std::optional<qsizetype> end = endOfSpelledHead(item, key, m_rules)) {
            return typed + item.mid(*end);
        }
    }
    return std::nullopt;
}

} // namespace kelo
