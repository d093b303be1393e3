#pragma once

#include "dialogs.h"
#include "statistics/statistics_reader.h"
#include "support/io_error.h"
#include "support/result.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace kelo::app {

// What the main window needs of the statistics window, which lives in a module of its own: Qt Charts is
// loaded with it the first time it is opened instead of with the program.
class StatisticsView {
public:
    virtual ~StatisticsView() = default;
    virtual QDialog& dialog() = 0;
    // Reads the figures and shows them; false when the store could not be read (told, the window closed).
    virtual bool showFigures() = 0;
    // Reads the figures again where the window is open, leaving it where it stands among the windows.
    virtual void refreshFigures() = 0;
};

// How the window reads the figures of a list (or all): the session's call, made by the program's own code.
using StatisticsReader = std::function<Result<StatisticsReading, IoError>(const ListChoice& list)>;
using StatisticsViewMaker = StatisticsView* (*)(StatisticsReader read, Dialogs& dialogs, QWidget* parent);

// The maker built into this program (the tests link the window), or the one of the module beside the
// executable or in its library folder; the loader's reason when there is none.
Result<StatisticsViewMaker, QString> statisticsViewMaker();

} // namespace kelo::app

// The module's one entry point, unmangled so that it can be looked up by name.
extern "C" Q_DECL_EXPORT kelo::app::StatisticsView*
keloMakeStatisticsView(kelo::app::StatisticsReader read, kelo::app::Dialogs& dialogs, QWidget* parent);
