#pragma once

#include "lesson/answer_check.h"

#include <QStringList>

#include <optional>

namespace kelo {

// The input box's item list: the answers of the items in play, kept in alphabetical order with letter case
// ignored. Equal texts may stand in it more than once, one for each item that brought them. Texts are
// compared as answers are, by answerKey under the rules in use.
class SuggestionList {
public:
    const QStringList& items() const { return m_items; }

    void useRules(const AnswerRules& rules) { m_rules = rules; }

    // Inserts behind any items that compare equal, so earlier entries keep their places.
    void add(const QString& text);
    // Deletes the first item, in list order, that equals the text as answers are compared.
    void remove(const QString& text);
    // The typed text completed by the first item, in list order, that begins with it as answers are
    // compared: what was typed, followed by the rest of the item after the part that spells it.
    std::optional<QString> completion(const QString& typed) const;

private:
    QStringList m_items;
    AnswerRules m_rules;
};

} // namespace kelo
