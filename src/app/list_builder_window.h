#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelo::app {

// The list-builder window: designed, with nothing attached to its controls yet.
class ListBuilderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ListBuilderWindow(QWidget* parent = nullptr);

private:
    QLabel* m_phraseCaption = nullptr;
    QLabel* m_translationCaption = nullptr;
    QLabel* m_countCaption = nullptr;
    QLineEdit* m_phrase = nullptr;
    QLineEdit* m_translation = nullptr;
    QPushButton* m_createButton = nullptr;
    QFileDialog* m_saveDialog = nullptr;
};

} // namespace kelo::app
