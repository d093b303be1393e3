#pragma once

#include "support/result.h"

#include <QString>

namespace kelo::app {

// The entry point `symbol` of the program's module `fileName`, looked for beside the executable and in
// its library folder, and loaded for the rest of the run; the loader's reason when there is none.
Result<QFunctionPointer, QString> moduleEntryPoint(const char* fileName, const char* symbol);

} // namespace kelo::app
