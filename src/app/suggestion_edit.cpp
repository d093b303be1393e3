/*
 * Completes typed text inline from a list of suggestions and reports the user's edits. A key press
 * runs through QLineEdit first, whose textEdited signal then only sets a flag; the completion
 * follows, and userChanged goes out last. Edits outside a key press, such as a paste from the
 * context menu, are reported at once.
 */
#include "suggestion_edit.h"

#include <QKeyEvent>

namespace kelo::app {
namespace {

// Backspace gives a control character or no text, so a deletion is not completed straight back.
bool typesCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

SuggestionEdit::SuggestionEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &SuggestionEdit::onTextEdited);
}

void SuggestionEdit::addSuggestion(const QString& text) {
    m_items.add(text);
}

void SuggestionEdit::removeSuggestion(const QString& text) {
    m_items.remove(text);
}

void SuggestionEdit::useAnswerRules(const AnswerRules& rules) {
    m_items.useRules(rules);
}

void SuggestionEdit::setMarked(bool marked) {
    QFont changed = font();
    changed.setBold(marked);
    setFont(changed);
}

// A key's edit is reported once, after the completion, so that listeners see the completed text only.
void SuggestionEdit::keyPressEvent(QKeyEvent* event) {
    m_inKeyPress = true;
    m_editedByKey = false;
    QLineEdit::keyPressEvent(event);
    m_inKeyPress = false;
    if (!m_editedByKey) {
        return;
    }
    if (m_autoComplete && typesCharacter(*event)) {
        completeTypedText();
    }
    emit userChanged();
}

void SuggestionEdit::onTextEdited() {
    if (m_inKeyPress) {
        m_editedByKey = true;
    } else {
        emit userChanged();
    }
}

void SuggestionEdit::completeTypedText() {
    const QString typed = text();
    if (hasSelectedText() || cursorPosition() != typed.size()) {
        return;
    }
    const std::optional<QString> completed = m_items.completion(typed);
    if (!completed || completed->size() <= typed.size()) {
        return;
    }
    // setText does not emit textEdited, so the completion does not re-enter onTextEdited. With
    // "ha" completed to "hallo", three characters from index 2 are selected, and the next typed
    // one replaces them.
    setText(*completed);
    setSelection(static_cast<int>(typed.size()), static_cast<int>(completed->size() - typed.size()));
}

} // namespace kelo::app
