#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kelo::app {
namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void Dialogs::message(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, text);
}

// Errors keep the stop sign, so that a failed file step does not read like a remark on the material.
void Dialogs::error(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::Critical, text);
}

QString Dialogs::openFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

} // namespace kelo::app
