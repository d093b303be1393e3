#include "app/list_builder_window.h"

#include "app/window_look.h"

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

template <typename Control> Control* Place(Control* control, const char* name, const QRect& rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Создатель баз для Ovi"));
    setFont(DesignedFont(kFontPixels));
    setFixedSize(kClientWidth, kClientHeight);

    m_label1 = MakeLabel(this, "Label1", QStringLiteral("Слово"), {8, 11});
    m_label2 = MakeLabel(this, "Label2", QStringLiteral("Перевод"), {8, 43});
    m_label3 = MakeLabel(this, "Label3", QStringLiteral("Слов в таблице"), {8, 72});
    m_edit1 = Place(new QLineEdit(QStringLiteral("Введите слово"), this), "Edit1", {58, 8, 188, 21});
    m_edit2 = Place(new QLineEdit(QStringLiteral("Введите перевод"), this), "Edit2", {58, 40, 188, 21});
    m_button1 = Place(new QPushButton(QStringLiteral("Создать базу"), this), "Button1", {152, 88, 94, 25});
    m_button1->setAutoDefault(false);

    m_saveDialog1 = new QFileDialog(this);
    m_saveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    m_saveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog1->setNameFilter(QStringLiteral("Текстовые файлы (*.txt)"));

    if (const QScreen* desktop = screen()) {
        move(desktop->geometry().center() - rect().center());
    }
}

} // namespace kelo::app
