#pragma once

#include <QCoreApplication>
#include <QString>

class QDialog;
class QWidget;

namespace kelo::app {

// The application title: the caption of every message box and the program's name.
inline constexpr char kApplicationTitle[] = "Kelomira";

// Every modal box and file dialog of the program goes through this, so that window tests can answer them
// in advance. The application owns one and hands it to its windows.
class Dialogs {
    Q_DECLARE_TR_FUNCTIONS(kelo::app::Dialogs)

public:
    virtual ~Dialogs() = default;
    // A message about the user's material: caption "Kelomira", the text, one OK button, no icon.
    virtual void message(QWidget* parent, const QString& text);
    // The box after a wrong answer: caption "Kelomira", the lines as rich text, one OK button, no icon.
    // Screen readers get `plainText`, the same lines without marks.
    virtual void correction(QWidget* parent, const QString& plainText, const QString& richText);
    // The report of a failed file step or another error.
    virtual void error(QWidget* parent, const QString& text);
    // A question with the buttons «Да» and «Нет», «Нет» the default; true when the user chose «Да».
    virtual bool question(QWidget* parent, const QString& text);
    // The chosen file's full path, or an empty string when the user cancels. The filter is in the form
    // "Description (*.ext)".
    virtual QString openFileName(QWidget* parent, const QString& filter);
    // The name to save under, or an empty path when the user cancels, with the filter the user left
    // chosen. `filters` are separated by ";;", the first chosen at the start; `suggested` is shown first.
    struct SaveTarget {
        QString path;
        QString filter;
    };
    virtual SaveTarget saveFileName(QWidget* parent, const QString& filters, const QString& suggested);

    // The export's save dialog, as saveFileName with its own caption.
    virtual SaveTarget exportFileName(QWidget* parent, const QString& filters, const QString& suggested);
    // Runs a dialog of the program's own (the import's mapping) modally; true when it was accepted.
    virtual bool runDialog(QDialog& dialog);

    enum class Answer { Yes, No, Cancel };
    // A question with the buttons «Да», «Нет» and «Отмена», «Да» the default; closing the box answers
    // «Отмена».
    virtual Answer questionWithCancel(QWidget* parent, const QString& text);
};

} // namespace kelo::app
