#pragma once

#include "review/review_store.h"
#include "settings/user_settings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelo::app {

// «Настройки»: the direction of the lessons, the forgiving comparisons, the interface's language and, in the
// group «Повторение», the review memory's model. It shows the settings it is given and, once accepted, gives
// the chosen ones; the caller keeps and applies them. One control a row of a form, so that a later setting
// is one row more.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Without a review model (no review store) the group «Повторение» is disabled and says why.
    SettingsDialog(const UserSettings& settings, const std::optional<ReviewModel>& reviewModel,
                   QWidget* parent = nullptr);

    UserSettings settings() const;
    // The model chosen, when it differs from the one shown.
    std::optional<ReviewModel> reviewModel() const;
    // Puts fitted weights into «Параметры памяти»; OK then uses them as they are, not as shown.
    void showFittedWeights(const FsrsWeights& weights);

signals:
    // «Подобрать по моим повторениям»: the caller fits and shows what came of it.
    void fitRequested();

private:
    void createControls();
    void createButtons();
    void showSettings(const UserSettings& settings);
    QCheckBox* addSwitch(const char* name, const QString& caption);
    void createLanguageChoice();
    QGroupBox* createSpeechGroup();
    QGroupBox* createReviewGroup();
    void showReviewModel(const std::optional<ReviewModel>& model);
    void acceptIfValid();

    QFormLayout* m_form = nullptr;
    QComboBox* m_directions = nullptr;
    QCheckBox* m_ignoreAccents = nullptr;
    QCheckBox* m_yoIsYe = nullptr;
    QCheckBox* m_ignorePunctuation = nullptr;
    QComboBox* m_language = nullptr;
    QCheckBox* m_speakAutomatically = nullptr;
    QSpinBox* m_speechRate = nullptr;
    QGroupBox* m_reviewGroup = nullptr;
    QFormLayout* m_reviewForm = nullptr;
    QSpinBox* m_retention = nullptr;
    QLineEdit* m_weights = nullptr;
    QLabel* m_weightsFault = nullptr;
    QPushButton* m_fitButton = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // The model as shown, and the weights read from the text on OK (the shown ones while it is unchanged,
    // so that weights with more than four decimals survive an OK).
    std::optional<ReviewModel> m_shownModel;
    FsrsWeights m_chosenWeights{};
    std::optional<FsrsWeights> m_fittedWeights;
};

} // namespace kelo::app
