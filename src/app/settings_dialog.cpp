/*
 * Builds the modal settings form, fills it from the caller's values and gives back what was
 * chosen. The constructor makes the controls first and fills them last, because showSettings and
 * showReviewModel write into controls that must already exist. The user settings are read straight
 * from the controls. The review model takes a longer path: on OK, acceptIfValid turns the weights
 * text into m_chosenWeights, and reviewModel joins that with the retention box, so an edited
 * weights line counts only once the dialog has been accepted. Saving and applying are left to the
 * caller.
 */
#include "settings_dialog.h"

#include "review/fsrs_weights_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kelo::app {

namespace {

// Rounds instead of cutting off: 0.29 * 100 comes out just under 29 in floating point, and a bare
// cast would make it 28.
int percentOf(double retention) {
    return static_cast<int>(std::lround(retention * 100));
}

// A row of a control and its caption, which names it to screen readers and takes its mnemonic; the caption
// is found by the control's object name and "Caption".
void addCaptionedRow(QFormLayout& form, QWidget* control, const QString& caption) {
    // The control needs its object name before this call: "directions" gives "directionsCaption",
    // while a name set afterwards would leave the label called just "Caption".
    auto* label = new QLabel(caption, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Caption"));
    label->setBuddy(control);
    form.addRow(label, control);
}

} // namespace

SettingsDialog::SettingsDialog(const UserSettings& settings, const std::optional<ReviewModel>& reviewModel,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(tr("Настройки"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    createControls();
    layout->addWidget(createSpeechGroup());
    layout->addWidget(createReviewGroup());
    createButtons();
    layout->addWidget(m_buttons);
    // Ties the window to its size hint, so it grows when the weights fault appears and shrinks
    // when that is hidden; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showSettings(settings);
    showReviewModel(reviewModel);
}

void SettingsDialog::createControls() {
    m_directions = new QComboBox(this);
    m_directions->setObjectName(QStringLiteral("directions"));
    // Each item carries its enum value as data, and showSettings and settings go by that value,
    // not by position, so the items can be reordered freely.
    m_directions->addItem(tr("Слово → перевод"), static_cast<int>(DirectionMode::PhraseToTranslation));
    m_directions->addItem(tr("Перевод → слово"), static_cast<int>(DirectionMode::TranslationToPhrase));
    m_directions->addItem(tr("В обе стороны"), static_cast<int>(DirectionMode::BothWays));
    m_directions->addItem(tr("Диктант: на слух → слово"), static_cast<int>(DirectionMode::Dictation));
    addCaptionedRow(*m_form, m_directions, tr("&Направление"));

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
    // Left out of translation, so this entry reads the same whatever language the interface is in.
    m_language->addItem(QStringLiteral("English"), static_cast<int>(LanguageChoice::English));
    addCaptionedRow(*m_form, m_language, tr("&Язык интерфейса"));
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

QGroupBox* SettingsDialog::createSpeechGroup() {
    auto* group = new QGroupBox(tr("Произношение"), this);
    group->setObjectName(QStringLiteral("speechGroup"));
    auto* form = new QFormLayout(group);
    m_speakAutomatically = new QCheckBox(tr("Произносить &вопросы и новые слова"), group);
    m_speakAutomatically->setObjectName(QStringLiteral("speakAutomatically"));
    form->addRow(m_speakAutomatically);
    m_speechRate = new QSpinBox(group);
    m_speechRate->setObjectName(QStringLiteral("speechRate"));
    // The box clamps what showSettings puts in: a rate outside these bounds would come back from
    // settings() as the nearest bound and so differ from the caller's value.
    m_speechRate->setRange(kSlowestSpeechPercent, kFastestSpeechPercent);
    m_speechRate->setSingleStep(10);
    m_speechRate->setSuffix(QStringLiteral(" %"));
    addCaptionedRow(*form, m_speechRate, tr("&Скорость речи"));
    return group;
}

QGroupBox* SettingsDialog::createReviewGroup() {
    m_reviewGroup = new QGroupBox(tr("Повторение"), this);
    QGroupBox* group = m_reviewGroup;
    group->setObjectName(QStringLiteral("reviewGroup"));
    m_reviewForm = new QFormLayout(group);
    m_retention = new QSpinBox(group);
    m_retention->setObjectName(QStringLiteral("desiredRetention"));
    m_retention->setRange(percentOf(kLowestDesiredRetention), percentOf(kHighestDesiredRetention));
    m_retention->setSuffix(QStringLiteral(" %"));
    addCaptionedRow(*m_reviewForm, m_retention, tr("Желаемое у&держание"));

    m_weights = new QLineEdit(group);
    m_weights->setObjectName(QStringLiteral("memoryWeights"));
    // Room for the 21 weights as FSRS tools write them.
    m_weights->setMinimumWidth(m_weights->fontMetrics().horizontalAdvance(weightsText(FsrsWeights{})) / 2);
    addCaptionedRow(*m_reviewForm, m_weights, tr("Параметры памя&ти"));
    // Stays empty and hidden until acceptIfValid has a fault to report.
    m_weightsFault = new QLabel(group);
    m_weightsFault->setObjectName(QStringLiteral("memoryWeightsFault"));
    m_weightsFault->setWordWrap(true);
    m_weightsFault->hide();
    m_reviewForm->addRow(m_weightsFault);
    m_fitButton = new QPushButton(tr("Подобрать по моим повторениям"), group);
    m_fitButton->setObjectName(QStringLiteral("fitWeightsButton"));
    // A push button in a dialog is auto-default, so with the focus it would take Return away from
    // OK.
    m_fitButton->setAutoDefault(false);
    m_reviewForm->addRow(m_fitButton);
    // The dialog does no fitting itself: MainWindow answers this signal while the dialog stays
    // open, and passes better weights back through showFittedWeights.
    connect(m_fitButton, &QPushButton::clicked, this, &SettingsDialog::fitRequested);
    return group;
}

// Without a store the group shows the defaults, disabled, with the reason.
void SettingsDialog::showReviewModel(const std::optional<ReviewModel>& model) {
    // Kept as the baseline that acceptIfValid and reviewModel compare with; when it is empty,
    // reviewModel returns nothing.
    m_shownModel = model;
    const ReviewModel shown = model.value_or(ReviewModel{});
    m_retention->setValue(percentOf(shown.desiredRetention));
    m_weights->setText(weightsText(shown.weights));
    // The numbers themselves, not a reading of the text, so an untouched line yields the same
    // weights even where the text shows fewer digits.
    m_chosenWeights = shown.weights;
    if (!model) {
        // Disables the children too, the fit button among them, so no fit can be requested without
        // a model.
        m_reviewGroup->setEnabled(false);
        auto* reason = new QLabel(tr("Недоступно: файл повторений не открыт."), m_reviewGroup);
        reason->setObjectName(QStringLiteral("reviewUnavailable"));
        reason->setWordWrap(true);
        m_reviewForm->insertRow(0, reason);
    }
}

// A weight vector that cannot be read keeps the dialog open with the reason under it; an unchanged text is
// not read again.
void SettingsDialog::acceptIfValid() {
    // Three cases: text still equal to the fitted weights takes their exact numbers; other text
    // that differs from the shown model is parsed; otherwise m_chosenWeights keeps what
    // showReviewModel stored.
    if (m_fittedWeights && m_weights->text() == weightsText(*m_fittedWeights)) {
        m_chosenWeights = *m_fittedWeights;
    } else if (m_shownModel && m_weights->text() != weightsText(m_shownModel->weights)) {
        const Result<FsrsWeights, WeightsFault> read = parseWeights(m_weights->text());
        if (!read) {
            m_weightsFault->setText(weightsFaultText(read.fault()));
            m_weightsFault->show();
            m_weights->setFocus();
            return;
        }
        m_chosenWeights = *read;
    }
    accept();
}

void SettingsDialog::showFittedWeights(const FsrsWeights& weights) {
    // Only remembered here: m_chosenWeights changes in acceptIfValid, so Cancel drops the fit, and
    // the user may still edit the line before OK.
    m_fittedWeights = weights;
    m_weights->setText(weightsText(weights));
    // An earlier fault was about the text just replaced.
    m_weightsFault->hide();
}

std::optional<ReviewModel> SettingsDialog::reviewModel() const {
    if (!m_shownModel) {
        return std::nullopt;
    }
    ReviewModel chosen{.weights = m_chosenWeights, .desiredRetention = m_retention->value() / 100.0};
    // The box holds whole percents, so an untouched one must not round the model: 0.904 shows as
    // 90 and comes back as 0.904, not 0.90. Moved to 91, it gives 0.91.
    if (m_retention->value() == percentOf(m_shownModel->desiredRetention)) {
        chosen.desiredRetention = m_shownModel->desiredRetention;
    }
    // An unchanged model comes back as nothing, which spares the caller the recalculation of every
    // item.
    return chosen == *m_shownModel ? std::nullopt : std::optional(chosen);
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
    // Goes through acceptIfValid and not straight to accept, so an unreadable weights line can
    // hold the dialog open.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::acceptIfValid);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SettingsDialog::showSettings(const UserSettings& settings) {
    // findData gives -1 for a value that no item carries, which leaves the box blank, so a new
    // mode needs its item in createControls.
    m_directions->setCurrentIndex(m_directions->findData(static_cast<int>(settings.directions)));
    m_ignoreAccents->setChecked(settings.answers.ignoreAccents);
    m_yoIsYe->setChecked(settings.answers.yoIsYe);
    m_ignorePunctuation->setChecked(settings.answers.ignorePunctuation);
    m_language->setCurrentIndex(m_language->findData(static_cast<int>(settings.language)));
    m_speakAutomatically->setChecked(settings.speech.speakAutomatically);
    m_speechRate->setValue(settings.speech.ratePercent);
}

UserSettings SettingsDialog::settings() const {
    // Starts from the defaults, not from the caller's settings: a field without a control here
    // would come back as its default, so a new setting needs a line both here and in showSettings.
    UserSettings chosen;
    chosen.directions = static_cast<DirectionMode>(m_directions->currentData().toInt());
    chosen.answers.ignoreAccents = m_ignoreAccents->isChecked();
    chosen.answers.yoIsYe = m_yoIsYe->isChecked();
    chosen.answers.ignorePunctuation = m_ignorePunctuation->isChecked();
    chosen.language = static_cast<LanguageChoice>(m_language->currentData().toInt());
    chosen.speech.speakAutomatically = m_speakAutomatically->isChecked();
    chosen.speech.ratePercent = m_speechRate->value();
    return chosen;
}

} // namespace kelo::app
