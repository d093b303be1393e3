#pragma once

#include "dialogs.h"
#include "lesson/random_source.h"
#include "session/options.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace kelo::app {

class MainWindow;
class AboutWindow;
class ChartWindow;
class ListBuilderWindow;
class TerminationSignals;

// The program from its start to its exit code. Tests build it with scripted dialogs, a seeded generator
// and a progress file in a folder of their own.
class Application {
public:
    // Gives the program its title and creates the main window, which loads the progress file and the
    // settings file. The other windows are created when first shown. A QApplication must exist.
    // `userDataFolder` takes the review store when the progress file's folder refuses it.
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<RandomSource> random, QString progressPath,
                QString userDataFolder, QString settingsPath);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Takes the road that the arguments (program name left out) choose: returns the exit code when the
    // program ends here, nothing when the main window's message loop is to run. The list-builder road
    // shows the builder and ends with 0 once the builder closes.
    std::optional<int> readCommandLine(const QStringList& arguments);
    // The whole road after the windows exist: the command line, then the message loop until the main
    // window closes, or on the list-builder road until the builder closes.
    int run(const QStringList& arguments);

    const Options& commandLineOptions() const;
    MainWindow& mainWindow() { return *m_mainWindow; }
    AboutWindow& aboutWindow();
    ChartWindow& chartWindow();
    ListBuilderWindow& listBuilderWindow();

    // SIGTERM, SIGINT, SIGHUP and the desktop session's end end the trainer as «Выход» does, but without
    // a box: run() asks for them before its message loop.
    void endUnattendedOnRequest();
    void endUnattended();

private:
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
};

// The trainer as the executable runs it: the language the user chose or the environment names, real
// dialogs, a generator seeded from the clock, the progress file beside the executable and the settings in
// the user's configuration folder.
int runKelomira(const QStringList& arguments);

} // namespace kelo::app
