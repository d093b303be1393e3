#include "lesson/suggestion_list.h"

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
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&text](const QString& item) {
        return QString::compare(item, text, Qt::CaseInsensitive) == 0;
    });
    if (found != m_items.end()) {
        m_items.erase(found);
    }
}

std::optional<QString> SuggestionList::completion(const QString& typed) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&typed](const QString& item) {
        return item.startsWith(typed, Qt::CaseInsensitive);
    });
    if (found == m_items.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace kelo
