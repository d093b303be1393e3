#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>

#include <functional>

// Answers the program's boxes and file dialogs in advance and records what they were asked to show.
class ScriptedDialogs : public kelo::app::Dialogs {
public:
    // Given to the open dialogs in order; once none is left, the dialog is cancelled.
    QStringList nextFileNames;
    QStringList openFilters;
    QStringList messages;
    // The rich text of the boxes after a wrong answer; their plain text goes to `messages`.
    QStringList corrections;
    QStringList errors;
    QStringList questions;
    // Given to the questions in order; once none is left, the default «Нет».
    QList<bool> nextAnswers;
    // Given to the questions with «Отмена» in order; once none is left, «Отмена».
    QList<Answer> nextAnswersWithCancel;
    // Given to the save dialogs in order; once none is left, the dialog is cancelled.
    QStringList nextSaveNames;
    // The filters the save dialogs leave chosen, in order; once none is left, the first of the dialog's.
    QStringList nextSaveFilters;
    QStringList saveFilters;
    QStringList suggestedSaveNames;
    // Runs while a message box would be open, with its text.
    std::function<void(const QString&)> onMessage;
    // Runs while the open dialog would be open.
    std::function<void()> onOpen;
    // Drives the program's own dialogs (the import's mapping), shown and active, e.g. with keys; without
    // it the dialog is cancelled. The object names of the dialogs run are recorded.
    std::function<void(QDialog&)> onDialog;
    QStringList dialogNames;
    // The export's save dialogs take their names and filters from the save dialogs' lists.
    QStringList exportFilters;

    void message(QWidget*, const QString& text) override {
        messages << text;
        if (onMessage) {
            onMessage(text);
        }
    }
    void correction(QWidget* parent, const QString& plainText, const QString& richText) override {
        corrections << richText;
        message(parent, plainText);
    }
    void error(QWidget*, const QString& text) override { errors << text; }
    bool question(QWidget*, const QString& text) override {
        questions << text;
        return !nextAnswers.isEmpty() && nextAnswers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& filter) override {
        openFilters << filter;
        if (onOpen) {
            onOpen();
        }
        return nextFileNames.isEmpty() ? QString() : nextFileNames.takeFirst();
    }
    SaveTarget saveFileName(QWidget*, const QString& filters, const QString& suggested) override {
        saveFilters << filters;
        suggestedSaveNames << suggested;
        const QString filter = nextSaveFilters.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0)
                                                         : nextSaveFilters.takeFirst();
        return {nextSaveNames.isEmpty() ? QString() : nextSaveNames.takeFirst(), filter};
    }
    SaveTarget exportFileName(QWidget* parent, const QString& filters, const QString& suggested) override {
        exportFilters << filters;
        return saveFileName(parent, filters, suggested);
    }
    bool runDialog(QDialog& dialog) override {
        dialogNames << dialog.objectName();
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog) || !onDialog) {
            dialog.reject();
            return false;
        }
        onDialog(dialog);
        const bool accepted = dialog.result() == QDialog::Accepted && !dialog.isVisible();
        dialog.hide();
        return accepted;
    }
    Answer questionWithCancel(QWidget*, const QString& text) override {
        questions << text;
        return nextAnswersWithCancel.isEmpty() ? Answer::Cancel : nextAnswersWithCancel.takeFirst();
    }
};

// Types the text into the widget one key at a time, as a keyboard would. QTest's own typing helpers pass
// only Latin-1 characters.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}
