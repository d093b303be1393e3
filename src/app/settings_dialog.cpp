#include "settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelo::app {

SettingsDialog::SettingsDialog(const UserSettings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(tr("Настройки"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    createControls();
    createButtons();
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showSettings(settings);
}

void SettingsDialog::createControls() {
    m_directions = new QComboBox(this);
    m_directions->setObjectName(QStringLiteral("directions"));
    m_directions->addItem(tr("Слово → перевод"), static_cast<int>(DirectionMode::PhraseToTranslation));
    m_directions->addItem(tr("Перевод → слово"), static_cast<int>(DirectionMode::TranslationToPhrase));
    m_directions->addItem(tr("В обе стороны"), static_cast<int>(DirectionMode::BothWays));
    auto* caption = new QLabel(tr("&Направление"), this);
    caption->setObjectName(QStringLiteral("directionsCaption"));
    caption->setBuddy(m_directions);
    m_form->addRow(caption, m_directions);

    m_ignoreAccents = addSwitch("ignoreAccents", tr("Не различать &ударения и надстрочные знаки (é = e)"));
    m_yoIsYe = addSwitch("yoIsYe", tr("&Е и Ё — одна буква"));
    m_ignorePunctuation = addSwitch("ignorePunctuation", tr("Не различать знаки &препинания"));
    createLanguageChoice();
}

// The translators are installed before any window is made, so a new language waits for the next start.
void SettingsDialog::createLanguageChoice() {
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    m_language->addItem(tr("Как в системе"), static_cast<int>(LanguageChoice::System));
    m_language->addItem(tr("Русский"), static_cast<int>(LanguageChoice::Russian));
    m_language->addItem(QStringLiteral("English"), static_cast<int>(LanguageChoice::English));
    auto* caption = new QLabel(tr("&Язык интерфейса"), this);
    caption->setObjectName(QStringLiteral("languageCaption"));
    caption->setBuddy(m_language);
    m_form->addRow(caption, m_language);
    auto* note = new QLabel(tr("Язык изменится при следующем запуске."), this);
    note->setObjectName(QStringLiteral("languageNote"));
    m_form->addRow(note);
}

QCheckBox* SettingsDialog::addSwitch(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    m_form->addRow(box);
    return box;
}

// OK is the default button, so Return accepts from any control; Escape rejects, as in every QDialog.
void SettingsDialog::createButtons() {
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setText(tr("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel = m_buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(tr("Отмена"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SettingsDialog::showSettings(const UserSettings& settings) {
    m_directions->setCurrentIndex(m_directions->findData(static_cast<int>(settings.directions)));
    m_ignoreAccents->setChecked(settings.answers.ignoreAccents);
    m_yoIsYe->setChecked(settings.answers.yoIsYe);
    m_ignorePunctuation->setChecked(settings.answers.ignorePunctuation);
    m_language->setCurrentIndex(m_language->findData(static_cast<int>(settings.language)));
}

UserSettings SettingsDialog::settings() const {
    UserSettings chosen;
    chosen.directions = static_cast<DirectionMode>(m_directions->currentData().toInt());
    chosen.answers.ignoreAccents = m_ignoreAccents->isChecked();
    chosen.answers.yoIsYe = m_yoIsYe->isChecked();
    chosen.answers.ignorePunctuation = m_ignorePunctuation->isChecked();
    chosen.language = static_cast<LanguageChoice>(m_language->currentData().toInt());
    return chosen;
}

} // namespace kelo::app
