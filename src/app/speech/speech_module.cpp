/*
 * Finds the function that makes the speech module, linked in or loaded from a library, and calls
 * it once for the whole run.
 */
#include "speech/speech_module.h"

#include "module_loader.h"

// Defined where the module is linked in; the program itself leaves it to the module.
extern "C" __attribute__((weak)) kelo::app::SpeechModule* keloMakeSpeechModule();

namespace kelo::app {
namespace {

Result<SpeechModuleMaker, QString> speechModuleMaker() {
    // The weak declaration lets the program link without a definition; the address is then null
    // and the library is loaded instead.
    if (&keloMakeSpeechModule != nullptr) {
        return SpeechModuleMaker(&keloMakeSpeechModule);
    }
    const Result<QFunctionPointer, QString> entry =
        moduleEntryPoint(KELO_SPEECH_MODULE, "keloMakeSpeechModule");
    if (!entry) {
        return entry.fault();
    }
    return reinterpret_cast<SpeechModuleMaker>(*entry);
}

} // namespace

Result<SpeechModule*, QString> speechModule() {
    // A failure is kept as well: later calls return the same reason without another attempt.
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
