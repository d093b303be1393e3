#pragma once

#include "builder/language_line.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace kelo::app {

// «Языки…» of the list builder: the language of the phrase column and of the translation column, each
// chosen from a few common ones or typed as a BCP 47 tag, or «не задан». A typed text that is no tag keeps
// the dialog from being accepted and says so.
class LanguagesDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguagesDialog(const ListLanguageTags& current, QWidget* parent = nullptr);

    // The languages chosen, tidied; none for a column left «не задан».
    ListLanguageTags languages() const;

private:
    QComboBox* createChoice(const char* name, const std::optional<std::string>& current);
    void checkTyped();

    QComboBox* m_phrase = nullptr;
    QComboBox* m_translation = nullptr;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace kelo::app
