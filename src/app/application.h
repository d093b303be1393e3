#pragma once

#include "dialogs.h"
#include "lesson/drill.h"
#include "support/options.h"
#include "progress/progress_store.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace kelo::app {

class MainWindow;
class AboutWindow;
class ChartWindow;
class ListBuilderWindow;

// The program from its start to its exit code. Tests build it with scripted dialogs, a seeded generator
// and a progress file in a folder of their own.
class Application {
public:
    // Gives the program its title and creates the four windows in their order; the main window's
    // creation loads the progress file. A QApplication must exist.
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<RandomSource> random, QString progressPath);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Takes the road that the arguments (program name left out) choose: returns the exit code when the
    // program ends here, nothing when the message loop is to run.
    std::optional<int> readCommandLine(const QStringList& arguments);
    // The whole road after the windows exist: the command line, then the message loop until the main
    // window closes.
    int run(const QStringList& arguments);

    const Options& commandLineOptions() const { return m_options; }
    ProgressStore& progress() { return m_progress; }
    Drill& Lesson() { return *m_drill; }
    MainWindow& mainWindow() { return *m_mainWindow; }
    AboutWindow& aboutWindow() { return *m_aboutWindow; }
    ChartWindow& chartWindow() { return *m_chartWindow; }
    ListBuilderWindow& listBuilderWindow() { return *m_listBuilderWindow; }

private:
    Options m_options;
    ProgressStore m_progress;
    WordList m_list;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<RandomSource> m_random;
    // Destroyed in reverse order, so the windows that live inside the main window go first.
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Drill> m_drill;
    std::unique_ptr<AboutWindow> m_aboutWindow;
    std::unique_ptr<ChartWindow> m_chartWindow;
    std::unique_ptr<ListBuilderWindow> m_listBuilderWindow;
};

// The trainer as the executable runs it: real dialogs, a generator seeded from the clock and the progress
// file beside the executable.
int runKelomira(const QStringList& arguments);

} // namespace kelo::app
