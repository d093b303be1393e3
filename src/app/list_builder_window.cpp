#include "list_builder_window.h"

#include "window_look.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kelo::app {
namespace {

constexpr int kClientWidth = 259;
constexpr int kClientHeight = 123;
constexpr int kFontPixels = 11;

template <typename Control> Control* place(Control* control, const char* name, const QRect& rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

ListBuilderWindow::ListBuilderWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Создатель баз для Ovi"));
    setFont(designedFont(kFontPixels));
    setFixedSize(kClientWidth, kClientHeight);

    m_phraseCaption = makeLabel(this, "phraseCaption", QStringLiteral("Слово"), {8, 11});
    m_translationCaption = makeLabel(this, "translationCaption", QStringLiteral("Перевод"), {8, 43});
    m_countCaption = makeLabel(this, "countCaption", QStringLiteral("Слов в таблице"), {8, 72});
    m_phrase = place(new QLineEdit(QStringLiteral("Введите слово"), this), "phrase", {58, 8, 188, 21});
    m_translation =
        place(new QLineEdit(QStringLiteral("Введите перевод"), this), "translation", {58, 40, 188, 21});
    m_createButton =
        place(new QPushButton(QStringLiteral("Создать базу"), this), "createButton", {152, 88, 94, 25});
    m_createButton->setAutoDefault(false);

    m_saveDialog = new QFileDialog(this);
    m_saveDialog->setObjectName(QStringLiteral("saveDialog"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setNameFilter(QStringLiteral("Текстовые файлы (*.txt)"));

    if (const QScreen* desktop = screen()) {
        move(desktop->geometry().center() - rect().center());
    }
}

} // namespace kelo::app
