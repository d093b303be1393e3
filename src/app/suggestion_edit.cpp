#include "app/suggestion_edit.h"

#include <QKeyEvent>

namespace kelo::app {
namespace {

bool TypesCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

SuggestionEdit::SuggestionEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &SuggestionEdit::OnTextEdited);
}

void SuggestionEdit::AddSuggestion(const QString& text) {
    m_items.Add(text);
}

void SuggestionEdit::RemoveSuggestion(const QString& text) {
    m_items.Remove(text);
}

void SuggestionEdit::SetMarked(bool marked) {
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
    if (m_autoComplete && TypesCharacter(*event)) {
        CompleteTypedText();
    }
    emit UserChanged();
}

void SuggestionEdit::OnTextEdited() {
    if (m_inKeyPress) {
        m_editedByKey = true;
    } else {
        emit UserChanged();
    }
}

void SuggestionEdit::CompleteTypedText() {
    const QString typed = text();
    if (hasSelectedText() || cursorPosition() != typed.size()) {
        return;
    }
    const std::optional<QString> item = m_items.Completion(typed);
    if (!item || item->size() <= typed.size()) {
        return;
    }
    setText(typed + item->mid(typed.size()));
    setSelection(static_cast<int>(typed.size()), static_cast<int>(item->size() - typed.size()));
}

} // namespace kelo::app
