#include "languages_dialog.h"

#include "format/language_tag.h"
#include "format/list_columns.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace kelo::app {
namespace {

// The languages a learner of this program most often pairs; any other is typed as its tag.
constexpr std::array<const char*, 14> kOfferedTags{"ru", "en",    "en-GB", "en-US", "de", "fr", "es",
                                                   "it", "pt-BR", "pl",    "uk",    "fi", "sv", "zh"};

QString unknownLanguage() {
    return LanguagesDialog::tr("не задан");
}

// A choice's tag, or none for «не задан» and for text that is no tag.
std::optional<std::string> chosenTag(const QComboBox& choice) {
    const QString text = choice.currentText().trimmed();
    if (text.isEmpty() || text == unknownLanguage()) {
        return std::nullopt;
    }
    return normalizedLanguageTag(text.toStdString());
}

bool isValidChoice(const QComboBox& choice) {
    const QString text = choice.currentText().trimmed();
    return text.isEmpty() || text == unknownLanguage() || chosenTag(choice).has_value();
}

} // namespace

LanguagesDialog::LanguagesDialog(const ListLanguageTags& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("languagesDialog"));
    setWindowTitle(tr("Языки списка"));
    auto* form = new QFormLayout;
    m_phrase = createChoice("phraseLanguage", current.phrase);
    m_translation = createChoice("translationLanguage", current.translation);
    form->addRow(columnCaption(Column::Phrase), m_phrase);
    form->addRow(columnCaption(Column::Translation), m_translation);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("languagesProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("languagesButtons"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("На каком языке слова каждого столбца:"), this));
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);
    checkTyped();
}

QComboBox* LanguagesDialog::createChoice(const char* name, const std::optional<std::string>& current) {
    auto* choice = new QComboBox(this);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    choice->addItem(unknownLanguage());
    for (const char* tag : kOfferedTags) {
        choice->addItem(QString::fromLatin1(tag));
    }
    if (current) {
        const QString tag = QString::fromStdString(*current);
        if (choice->findText(tag) < 0) {
            choice->addItem(tag);
        }
        choice->setCurrentText(tag);
    }
    connect(choice, &QComboBox::currentTextChanged, this, &LanguagesDialog::checkTyped);
    return choice;
}

void LanguagesDialog::checkTyped() {
    const bool valid = isValidChoice(*m_phrase) && isValidChoice(*m_translation);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
    m_problem->setText(valid ? QString()
                             : tr("Язык задаётся тегом BCP 47, например de, en-US или pt-BR, или остаётся "
                                  "«не задан»."));
}

ListLanguageTags LanguagesDialog::languages() const {
    return {chosenTag(*m_phrase), chosenTag(*m_translation)};
}

} // namespace kelo::app
