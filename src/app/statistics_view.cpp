#include "statistics_view.h"

#include "module_loader.h"

// Defined where the window is linked in; the program itself leaves it to the module.
extern "C" __attribute__((weak)) kelo::app::StatisticsView*
keloMakeStatisticsView(kelo::app::StatisticsReader read, kelo::app::Dialogs& dialogs, QWidget* parent);

namespace kelo::app {

Result<StatisticsViewMaker, QString> statisticsViewMaker() {
    if (&keloMakeStatisticsView != nullptr) {
        return StatisticsViewMaker(&keloMakeStatisticsView);
    }
    const Result<QFunctionPointer, QString> entry =
        moduleEntryPoint(KELO_STATISTICS_MODULE, "keloMakeStatisticsView");
    if (!entry) {
        return entry.fault();
    }
    return reinterpret_cast<StatisticsViewMaker>(*entry);
}

} // namespace kelo::app
