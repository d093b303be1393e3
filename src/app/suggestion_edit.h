#pragma once

#include "core/suggestion_list.h"

#include <QLineEdit>

namespace kelo::app {

// An edit line with its own sorted item list that feeds inline completion: each typed character completes
// the text to the first item that begins with it, letter case ignored, and selects the completed part.
// The list itself is never shown.
class SuggestionEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SuggestionEdit(QWidget* parent = nullptr);

    void AddSuggestion(const QString& text);
    void RemoveSuggestion(const QString& text);
    const QStringList& Suggestions() const { return m_items.Items(); }

    void SetAutoComplete(bool on) { m_autoComplete = on; }
    bool AutoComplete() const { return m_autoComplete; }

    // The mark is the bold font.
    void SetMarked(bool marked);
    bool Marked() const { return font().bold(); }

signals:
    // The user changed the text: typing, deleting, pasting, or a completion of what was typed. Texts set
    // by the program do not count.
    void UserChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextEdited();
    void CompleteTypedText();

    SuggestionList m_items;
    bool m_autoComplete = true;
    bool m_inKeyPress = false;
    bool m_editedByKey = false;
};

} // namespace kelo::app
