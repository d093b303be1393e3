#pragma once

#include "settings/user_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;

namespace kelo::app {

// «Настройки»: the direction of the lessons, the forgiving comparisons and the interface's language. It shows
// the settings it is given and, once accepted, gives the chosen ones; the caller keeps and applies them. One
// control a row of a form, so that a later setting is one row more.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(const UserSettings& settings, QWidget* parent = nullptr);

    UserSettings settings() const;

private:
    void createControls();
    void createButtons();
    void showSettings(const UserSettings& settings);
    QCheckBox* addSwitch(const char* name, const QString& caption);
    void createLanguageChoice();

    QFormLayout* m_form = nullptr;
    QComboBox* m_directions = nullptr;
    QCheckBox* m_ignoreAccents = nullptr;
    QCheckBox* m_yoIsYe = nullptr;
    QCheckBox* m_ignorePunctuation = nullptr;
    QComboBox* m_language = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace kelo::app
