#pragma once

#include "lesson/suggestion_list.h"

#include <QLineEdit>

namespace kelo::app {

// An edit line with its own sorted item list that feeds inline completion: each typed character completes
// the text by the first item that begins with it, compared as answers are, and selects the completed part.
// The list itself is never shown.
class SuggestionEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SuggestionEdit(QWidget* parent = nullptr);

    void addSuggestion(const QString& text);
    void removeSuggestion(const QString& text);
    const QStringList& suggestions() const { return m_items.items(); }
    // Completion compares as answers are judged.
    void useAnswerRules(const AnswerRules& rules);

    void setAutoComplete(bool on) { m_autoComplete = on; }

    // The mark is the bold font.
    void setMarked(bool marked);
    bool marked() const { return font().bold(); }

signals:
    // The user changed the text: typing, deleting, pasting, or a completion of what was typed. Texts set
    // by the program do not count.
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited();
    void completeTypedText();

    SuggestionList m_items;
    bool m_autoComplete = true;
    bool m_inKeyPress = false;
    bool m_editedByKey = false;
};

} // namespace kelo::app
