/*
 * Builds a form with one combo box for each of the list's two languages and reports only what the
 * user changed. The constructor keeps a copy of the languages it was given, and chosen() compares
 * the current item of a box with that copy. The language tag travels as item data, so neither the
 * displayed names nor their sorted order affect the result.
 */
#include "list_languages_dialog.h"

#include "speech/speech_support.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo::app {

QString languageSourceText(LanguageSource source) {
    switch (source) {
    case LanguageSource::List:
        return ListLanguagesDialog::tr("из списка");
    case LanguageSource::Detected:
        return ListLanguagesDialog::tr("определён по словам");
    case LanguageSource::Chosen:
        return ListLanguagesDialog::tr("выбран вами");
    // None shares the final return with any value outside the enumeration, so the label beside the
    // box stays blank.
    case LanguageSource::None:
        break;
    }
    return {};
}

ListLanguagesDialog::ListLanguagesDialog(const ListLanguages& languages,
                                         const std::vector<std::string>& voiced, QWidget* parent)
    : QDialog(parent), m_shown(languages) {
    setObjectName(QStringLiteral("listLanguagesDialog"));
    setWindowTitle(tr("Языки списка"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_phrase = addColumn("phraseLanguage", tr("Язык &слов"), languages.phrase, voiced);
    m_translation = addColumn("translationLanguage", tr("Язык &перевода"), languages.translation, voiced);
    // The boxes must exist before this loop, because each caption becomes the buddy of its box:
    // the letter after & in the caption then moves the focus to the box.
    for (auto [combo, language] :
         {std::pair{m_phrase, &languages.phrase}, {m_translation, &languages.translation}}) {
        auto* caption = new QLabel(combo->property("caption").toString(), this);
        caption->setObjectName(combo->objectName() + QStringLiteral("Caption"));
        caption->setBuddy(combo);
        auto* source = new QLabel(languageSourceText(language->source), this);
        source->setObjectName(combo->objectName() + QStringLiteral("Source"));
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        row->addWidget(source);
        form->addRow(caption, row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Keeps the dialog at the size its layout asks for, so it can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The languages sorted by their names in the interface language; a language shown that has no voice
// is offered too, so that the choice can stay as it is.
QComboBox* ListLanguagesDialog::addColumn(const char* name, const QString& caption,
                                          const ColumnLanguage& language,
                                          const std::vector<std::string>& voiced) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    // Carries the caption to the constructor's loop, which reads it back to make the label.
    combo->setProperty("caption", caption);
    std::vector<std::pair<QString, QString>> named;
    for (const std::string& tag : voiced) {
        named.emplace_back(languageDisplayName(tag), QString::fromStdString(tag));
    }
    if (language.tag && std::find(voiced.begin(), voiced.end(), *language.tag) == voiced.end()) {
        named.emplace_back(languageDisplayName(*language.tag), QString::fromStdString(*language.tag));
    }
    std::sort(named.begin(), named.end(), [](const auto& left, const auto& right) {
        return left.first.localeAwareCompare(right.first) < 0;
    });
    // Added after the sort, so that it stays at index 0 whatever the language names are. Its empty
    // data is what chosen() returns for it.
    combo->addItem(tr("не задан"), QString());
    for (const auto& [text, tag] : named) {
        combo->addItem(text, tag);
    }
    // findData gives -1 when nothing matches, and the clamp turns that into index 0, «не задан».
    const int shown = combo->findData(QString::fromStdString(language.tag.value_or(std::string())));
    combo->setCurrentIndex(std::max(shown, 0));
    return combo;
}

// The result has three cases. If "en" was shown, leaving it gives nullopt, picking «не задан»
// gives an empty string and picking German gives its tag. If no language was shown, leaving «не
// задан» compares empty with empty and gives nullopt.
std::optional<std::string> ListLanguagesDialog::chosen(ListColumn column) const {
    const QComboBox* combo = column == ListColumn::Phrase ? m_phrase : m_translation;
    const std::string tag = combo->currentData().toString().toStdString();
    if (tag == m_shown.of(column).tag.value_or(std::string())) {
        return std::nullopt;
    }
    return tag;
}

} // namespace kelo::app
