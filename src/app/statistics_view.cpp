#include "statistics_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

// Defined where the window is linked in; the program itself leaves it to the module.
extern "C" __attribute__((weak)) kelo::app::StatisticsView*
keloMakeStatisticsView(kelo::app::StatisticsReader read, kelo::app::Dialogs& dialogs, QWidget* parent);

namespace kelo::app {

Result<StatisticsViewMaker, QString> statisticsViewMaker() {
    if (&keloMakeStatisticsView != nullptr) {
        return StatisticsViewMaker(&keloMakeStatisticsView);
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList tried;
    for (const QString& folder : {programFolder, programFolder + QStringLiteral("/" KELO_MODULES_FROM_BIN)}) {
        const QString path =
            QFileInfo(folder + QStringLiteral("/" KELO_STATISTICS_MODULE)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        // Never unloaded: the window it makes stays for the run.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto maker = reinterpret_cast<StatisticsViewMaker>(module.resolve("keloMakeStatisticsView"))) {
            return StatisticsViewMaker(maker);
        }
        return module.errorString();
    }
    return QCoreApplication::translate("kelo::app::StatisticsView", "не найден модуль %1")
        .arg(tried.join(QStringLiteral(", ")));
}

} // namespace kelo::app
