#pragma once

#include <QStringList>

#include <optional>

namespace kelo {

// The input box's item list: the translations of the active set, kept in alphabetical order with letter
// case ignored. Equal texts may stand in it more than once, one for each entry that brought them.
class SuggestionList {
public:
    const QStringList& items() const { return m_items; }

    // Inserts behind any items that compare equal, so earlier entries keep their places.
    void add(const QString& text);
    // Deletes the first item, in list order, that equals the text as answers are compared (answerKey).
    void remove(const QString& text);
    // The first item, in list order, that begins with the typed text, compared as answers are.
    std::optional<QString> completion(const QString& typed) const;

private:
    QStringList m_items;
};

} // namespace kelo
