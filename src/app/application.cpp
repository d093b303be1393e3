#include "application.h"

#include "about_window.h"
#include "chart_window.h"
#include "interface_translators.h"
#include "list_builder_window.h"
#include "main_window.h"
#include "termination_signals.h"
#include "progress/progress_location.h"
#include "settings/user_settings.h"
#include "support/program_files.h"

#include <QApplication>
#include <QDialog>

#include <chrono>
#include <iostream>

namespace kelo::app {
namespace {

bool isListBuilderRoad(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.front() == QStringLiteral("tc");
}

} // namespace

Application::Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<RandomSource> random,
                         QString progressPath, QString userDataFolder, QString settingsPath)
    : m_dialogs(std::move(dialogs)), m_random(std::move(random)) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    m_mainWindow = std::make_unique<MainWindow>(*m_dialogs, *m_random, std::move(progressPath),
                                                std::move(userDataFolder), std::move(settingsPath));
}

Application::~Application() = default;

const Options& Application::commandLineOptions() const {
    return m_mainWindow->session().options();
}

ListBuilderWindow& Application::listBuilderWindow() {
    return m_mainWindow->listBuilderWindow();
}

AboutWindow& Application::aboutWindow() {
    return m_mainWindow->aboutWindow();
}

ChartWindow& Application::chartWindow() {
    return m_mainWindow->chartWindow();
}

std::optional<int> Application::readCommandLine(const QStringList& arguments) {
    if (isListBuilderRoad(arguments)) {
        listBuilderWindow().show();
        // A file named after "tc" opens in the builder; when it cannot, the table stays empty. The trainer's
        // options stay unread on this road, so an argument that looks like one is no file either.
        if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))) {
            listBuilderWindow().openOrImport(arguments.at(1));
        }
        return 0;
    }
    const Result<Options, OptionFault> options = parseOptions(arguments);
    if (!options) {
        const QString report = options.fault().report();
        // Also on the error stream, for a start from a script that no one watches.
        std::cerr << report.toLocal8Bit().constData() << std::endl;
        m_dialogs->error(nullptr, report);
        return 1;
    }
    m_mainWindow->session().useOptions(*options);
    return std::nullopt;
}

int Application::run(const QStringList& arguments) {
    const std::optional<int> exitCode = readCommandLine(arguments);
    if (isListBuilderRoad(arguments)) {
        // The builder alone runs until it closes.
        QObject::connect(&listBuilderWindow(), &QDialog::finished, qApp, &QCoreApplication::quit);
        QApplication::exec();
        return *exitCode;
    }
    if (exitCode) {
        return *exitCode;
    }
    endUnattendedOnRequest();
    m_mainWindow->show();
    return QApplication::exec();
}

// Leaves every event loop, a box's too: no box may wait for a click once the program is to end.
void Application::endUnattended() {
    QCoreApplication::exit(m_mainWindow->endUnattended());
}

void Application::endUnattendedOnRequest() {
    m_terminationSignals = std::make_unique<TerminationSignals>();
    QObject::connect(m_terminationSignals.get(), &TerminationSignals::received, m_mainWindow.get(),
                     [this] { endUnattended(); });
#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends: the window manager would close the windows next, and a failed save's box
    // would hold up the logout.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, m_mainWindow.get(), [this] { endUnattended(); },
        Qt::DirectConnection);
#endif
}

int runKelomira(const QStringList& arguments) {
    // Before the first window, so that every text is made in the chosen language.
    const InterfaceTranslators translators(startLanguage());
    const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Application application(std::make_unique<Dialogs>(), std::make_unique<SeededRandom>(seed),
                            chooseProgressFile(exeFolder(), userDataFolder(), Options().settingsFile),
                            userDataFolder(), userSettingsPath());
    return application.run(arguments);
}

} // namespace kelo::app
