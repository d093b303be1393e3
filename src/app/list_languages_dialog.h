#pragma once

#include "speech/list_languages.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace kelo::app {

// «Языки списка»: the open list's two languages, where each came from, and the learner's choice of each
// among the languages that have a voice, or «не задан»; the phrase column first.
class ListLanguagesDialog : public QDialog {
    Q_OBJECT
public:
    ListLanguagesDialog(const ListLanguages& languages, const std::vector<std::string>& voiced,
                        QWidget* parent = nullptr);

    // The choice made for a column, when it differs from what was shown: a tag, or empty for «не задан».
    std::optional<std::string> chosen(ListColumn column) const;

private:
    QComboBox* addColumn(const char* name, const QString& caption, const ColumnLanguage& language,
                         const std::vector<std::string>& voiced);

    ListLanguages m_shown;
    QComboBox* m_phrase = nullptr;
    QComboBox* m_translation = nullptr;
};

// Where a column's language came from, as the dialog says it: «из списка», «определён по словам», «выбран
// вами», or nothing.
QString languageSourceText(LanguageSource source);

} // namespace kelo::app
