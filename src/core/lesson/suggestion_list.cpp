#include "lesson/suggestion_list.h"

#include "text/unicode_text.h"

#include <algorithm>

namespace kelo {

void SuggestionList::add(const QString& text) {
    const auto place =
        std::upper_bound(m_items.begin(), m_items.end(), text, [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    m_items.insert(place, text);
}

void SuggestionList::remove(const QString& text) {
    const QString key = answerKey(text);
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&key](const QString& item) { return answerKey(item) == key; });
    if (found != m_items.end()) {
        m_items.erase(found);
    }
}

std::optional<QString> SuggestionList::completion(const QString& typed) const {
    const QString key = answerKey(typed);
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&key](const QString& item) { return answerKey(item).startsWith(key); });
    if (found == m_items.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace kelo
