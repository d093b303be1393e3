#pragma once

#include "app/dialogs.h"
#include "core/drill.h"
#include "core/options.h"
#include "core/progress_store.h"
#include "core/random_source.h"
#include "core/word_list.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace kelo::app {

class TForm1;
class TForm2;
class TForm3;
class TForm4;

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
    std::optional<int> ReadCommandLine(const QStringList& arguments);
    // The whole road after the windows exist: the command line, then the message loop until the main
    // window closes.
    int Run(const QStringList& arguments);

    const Options& CommandLineOptions() const { return m_options; }
    ProgressStore& Progress() { return m_progress; }
    Drill& Lesson() { return *m_drill; }
    TForm1& MainWindow() { return *m_form1; }
    TForm2& AboutWindow() { return *m_form2; }
    TForm3& ChartWindow() { return *m_form3; }
    TForm4& ListBuilderWindow() { return *m_form4; }

private:
    Options m_options;
    ProgressStore m_progress;
    WordList m_list;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<RandomSource> m_random;
    // Destroyed in reverse order, so the windows that live inside the main window go first.
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<Drill> m_drill;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
};

// The trainer as the executable runs it: real dialogs, a generator seeded from the clock and the progress
// file beside the executable.
int RunKelomira(const QStringList& arguments);

} // namespace kelo::app
