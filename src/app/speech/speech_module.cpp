#include "speech/speech_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

// Defined where the module is linked in; the program itself leaves it to the module.
extern "C" __attribute__((weak)) kelo::app::SpeechModule* keloMakeSpeechModule();

namespace kelo::app {
namespace {

Result<SpeechModuleMaker, QString> speechModuleMaker() {
    if (&keloMakeSpeechModule != nullptr) {
        return SpeechModuleMaker(&keloMakeSpeechModule);
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList tried;
    for (const QString& folder : {programFolder, programFolder + QStringLiteral("/" KELO_MODULES_FROM_BIN)}) {
        const QString path = QFileInfo(folder + QStringLiteral("/" KELO_SPEECH_MODULE)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        // Never unloaded: what it makes stays for the run.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto maker = reinterpret_cast<SpeechModuleMaker>(module.resolve("keloMakeSpeechModule"))) {
            return SpeechModuleMaker(maker);
        }
        return module.errorString();
    }
    return QCoreApplication::translate("kelo::app::SpeechModule", "не найден модуль %1")
        .arg(tried.join(QStringLiteral(", ")));
}

} // namespace

Result<SpeechModule*, QString> speechModule() {
    static const Result<SpeechModule*, QString> loaded = []() -> Result<SpeechModule*, QString> {
        const Result<SpeechModuleMaker, QString> maker = speechModuleMaker();
        if (!maker) {
            return maker.fault();
        }
        return (*maker)();
    }();
    return loaded;
}

} // namespace kelo::app
