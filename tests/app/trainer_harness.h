#pragma once

#include "scripted_dialogs.h"

#include "app/application.h"
#include "app/main_window.h"
#include "app/suggestion_edit.h"
#include "core/random_source.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

inline QString WordListPath(const char* name) {
    return QStringLiteral(KELO_TEST_DATA "/wordlists/") + QLatin1String(name);
}

// One run of the trainer, with scripted dialogs, a seeded generator and its progress file in a folder of
// its own.
class Trainer {
public:
    explicit Trainer(const QStringList& arguments = {}, const QString& progressPath = {}) {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_progressPath =
            progressPath.isEmpty() ? m_folder.filePath(QStringLiteral("kelo.set")) : progressPath;
        m_app = std::make_unique<kelo::app::Application>(
            std::move(dialogs), std::make_unique<kelo::SeededRandom>(1), m_progressPath);
        // The about window reports a missing splash picture while it is created; that is its own concern.
        m_dialogs->errors.clear();
        exitCode = m_app->ReadCommandLine(arguments);
    }

    std::optional<int> exitCode;

    kelo::app::Application& App() { return *m_app; }
    ScriptedDialogs& Dialogs() { return *m_dialogs; }
    kelo::app::TForm1& Window() { return m_app->MainWindow(); }
    kelo::Drill& Lesson() { return m_app->Lesson(); }
    const QString& ProgressPath() const { return m_progressPath; }
    QString FolderPath(const QString& name) const { return m_folder.filePath(name); }

    template <typename T = QWidget> T* Control(const char* name) {
        T* found = Window().findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control named %s", name);
        }
        return found;
    }
    kelo::app::SuggestionEdit* Edit1() { return Control<kelo::app::SuggestionEdit>("Edit1"); }
    QString Text(const char* name) { return Control<QObject>(name)->property("text").toString(); }

    // Shows the window as the message loop first does; its first open dialog is answered with the file,
    // or cancelled when there is none. False if the window or the dialog never came up.
    bool Start(const QString& file = {}) {
        if (!file.isEmpty()) {
            m_dialogs->nextFileNames << file;
        }
        Window().show();
        return QTest::qWaitForWindowExposed(&Window()) &&
               QTest::qWaitFor([this] { return !m_dialogs->openFilters.isEmpty(); });
    }
    // The open command from the menu, answered with the file (or cancelled).
    void Open(const QString& file = {}) {
        if (!file.isEmpty()) {
            m_dialogs->nextFileNames << file;
        }
        Window().N2Click();
    }

    // The translation that the question line asks for, as the fixture lists give it.
    QString CurrentTranslation() {
        static const QHash<QString, QString> translations = {
            {QStringLiteral("cat"), QStringLiteral("кошка")},
            {QStringLiteral("house"), QStringLiteral("домик")},
            {QStringLiteral("Dog"), QStringLiteral("Собака")},
            {QStringLiteral("sun"), QStringLiteral("солнце")},
        };
        const QString question = Text("Label1");
        return translations.value(question.left(question.indexOf(QStringLiteral(" ("))));
    }

    void Type(const QString& text) { TypeText(Edit1(), text); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Edit1(), key, modifiers);
    }
    void ClickOk() { QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton); }

    enum class Confirm { Enter, Ok };
    void AnswerRight(Confirm how = Confirm::Enter) {
        Type(CurrentTranslation());
        if (how == Confirm::Enter) {
            Press(Qt::Key_Return);
        } else {
            ClickOk();
        }
    }
    void AnswerWrong() {
        Type(QStringLiteral("неверно"));
        ClickOk();
    }

private:
    QTemporaryDir m_folder;
    QString m_progressPath;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<kelo::app::Application> m_app;
};
