/*
 * Builds the program's modal boxes on QMessageBox and its file choosers on QFileDialog. Each call
 * blocks until the user answers and then returns the result as a plain value, so callers never
 * handle a button or a dialog object of these boxes. Boxes with a single OK button return nothing.
 */
#include "dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace kelo::app {
namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
    // Without this Qt guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void Dialogs::message(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, text);
}

// The label that shows the rich text is read by screen readers under the plain lines, markup left out.
void Dialogs::correction(QWidget* parent, const QString& plainText, const QString& richText) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), richText, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::RichText);
    box.setAccessibleDescription(plainText);
    // The name is the one Qt gives its own text label inside the box. If the lookup finds nothing,
    // the box still carries the plain lines as its description.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(plainText);
    }
    box.exec();
}

// Errors keep the stop sign, so that a failed file step does not read like a remark on the material.
void Dialogs::error(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::Critical, text);
}

bool Dialogs::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(tr("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    // Escape or closing the box counts as «Нет», so the result is true only after a deliberate
    // «Да».
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString Dialogs::openFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

Dialogs::SaveTarget Dialogs::saveFileName(QWidget* parent, const QString& filters, const QString& suggested) {
    SaveTarget target;
    target.path =
        QFileDialog::getSaveFileName(parent, tr("Создать базу"), suggested, filters, &target.filter);
    return target;
}

Dialogs::SaveTarget Dialogs::exportFileName(QWidget* parent, const QString& filters,
                                            const QString& suggested) {
    SaveTarget target;
    target.path = QFileDialog::getSaveFileName(parent, tr("Экспорт"), suggested, filters, &target.filter);
    return target;
}

bool Dialogs::runDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

Dialogs::Answer Dialogs::questionWithCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(tr("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("Нет"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
    // Unlike question(), Enter accepts here; Escape leads to «Отмена» and not to «Нет», which
    // keeps a refusal apart from backing out.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) {
        return Answer::Yes;
    }
    // Whatever is neither «Да» nor «Нет» falls to Cancel, the answer that commits to nothing.
    return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

} // namespace kelo::app
