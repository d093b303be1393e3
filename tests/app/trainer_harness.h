#pragma once

#include "scripted_dialogs.h"

#include "application.h"
#include "main_window.h"
#include "suggestion_edit.h"
#include "lesson/random_source.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

inline QString wordListPath(const char* name) {
    return QStringLiteral(KELO_TEST_DATA "/wordlists/") + QLatin1String(name);
}

// One run of the trainer, with scripted dialogs, a seeded generator, and its progress file and its stand-in
// for the user's data folder in a folder of its own.
class Trainer {
public:
    // The settings file is the folder's own unless one is given, so that no test reads the user's.
    explicit Trainer(const QStringList& arguments = {}, const QString& progressPath = {},
                     const QString& userDataFolder = {}, const QString& settingsPath = {}) {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_progressPath =
            progressPath.isEmpty() ? m_folder.filePath(QStringLiteral("kelo.set")) : progressPath;
        m_userDataFolder =
            userDataFolder.isEmpty() ? m_folder.filePath(QStringLiteral("data")) : userDataFolder;
        m_settingsPath = settingsPath.isEmpty() ? m_folder.filePath(QStringLiteral("kelomira/kelomira.conf"))
                                                : settingsPath;
        m_app = std::make_unique<kelo::app::Application>(std::move(dialogs),
                                                         std::make_unique<kelo::SeededRandom>(1),
                                                         m_progressPath, m_userDataFolder, m_settingsPath);
        exitCode = m_app->readCommandLine(arguments);
    }

    std::optional<int> exitCode;

    kelo::app::Application& app() { return *m_app; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    kelo::app::MainWindow& window() { return m_app->mainWindow(); }
    kelo::Session& session() { return window().session(); }
    const kelo::Drill& lesson() { return session().lesson(); }
    const QString& progressPath() const { return m_progressPath; }
    const QString& settingsPath() const { return m_settingsPath; }
    QString folderPath(const QString& name) const { return m_folder.filePath(name); }
    // Stands for ~/.local/share/kelomira; nothing is made there until the trainer needs it.
    const QString& userDataFolder() const { return m_userDataFolder; }

    template <typename T = QWidget> T* control(const char* name) {
        T* found = window().findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control named %s", name);
        }
        return found;
    }
    kelo::app::SuggestionEdit* answer() { return control<kelo::app::SuggestionEdit>("answer"); }
    QString text(const char* name) { return control<QObject>(name)->property("text").toString(); }

    // Shows the window as the message loop first does; its first open dialog is answered with the file,
    // or cancelled when there is none. False if the window or the dialog never came up.
    bool start(const QString& file = {}) {
        if (!file.isEmpty()) {
            m_dialogs->nextFileNames << file;
        }
        window().show();
        return QTest::qWaitForWindowExposed(&window()) &&
               QTest::qWaitFor([this] { return !m_dialogs->openFilters.isEmpty(); }) &&
               QTest::qWaitFor([this] { return window().reviewStoreAsked(); });
    }
    // The open command from the menu, answered with the file (or cancelled).
    void open(const QString& file = {}) {
        if (!file.isEmpty()) {
            m_dialogs->nextFileNames << file;
        }
        window().openList();
    }

    // The translation that the question line asks for, as the fixture lists give it.
    QString currentTranslation() {
        static const QHash<QString, QString> translations = {
            {QStringLiteral("cat"), QStringLiteral("кошка")},
            {QStringLiteral("house"), QStringLiteral("домик")},
            {QStringLiteral("Dog"), QStringLiteral("Собака")},
            {QStringLiteral("sun"), QStringLiteral("солнце")},
        };
        const QString question = text("question");
        return translations.value(question.left(question.indexOf(QStringLiteral(" ("))));
    }

    void type(const QString& text) { typeText(answer(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(answer(), key, modifiers);
    }
    void clickOk() { QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton); }

    enum class Confirm { Enter, Ok };
    void answerRight(Confirm how = Confirm::Enter) {
        type(currentTranslation());
        if (how == Confirm::Enter) {
            press(Qt::Key_Return);
        } else {
            clickOk();
        }
    }
    void answerWrong() {
        type(QStringLiteral("неверно"));
        clickOk();
    }

private:
    QTemporaryDir m_folder;
    QString m_progressPath;
    QString m_userDataFolder;
    QString m_settingsPath;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<kelo::app::Application> m_app;
};
