/*
 * Finds a shared library in one of two folders, loads it and returns the address of one named
 * symbol, or a text that says why there is none.
 */
#include "module_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace kelo::app {

Result<QFunctionPointer, QString> moduleEntryPoint(const char* fileName, const char* symbol) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList tried;
    for (const QString& folder : {programFolder, programFolder + QStringLiteral("/" KELO_MODULES_FROM_BIN)}) {
        const QString path =
            QFileInfo(folder + QLatin1Char('/') + QLatin1String(fileName)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        // Never unloaded: what it makes stays for the run.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (const QFunctionPointer entry = module.resolve(symbol)) {
            return entry;
        }
        // A file that exists but does not load, or lacks the symbol, ends the search here: the
        // second folder is tried only when the first has no such file.
        return module.errorString();
    }
    return QCoreApplication::translate("kelo::app::ModuleLoader", "не найден модуль %1")
        .arg(tried.join(QStringLiteral(", ")));
}

} // namespace kelo::app
