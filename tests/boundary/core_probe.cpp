// Must compile: what the core may use, so that the failing probes fail for the reason they name.
#include "session/session.h"

#include <QString>
#include <QtCore/QStringList>

int probe() {
    return static_cast<int>(QStringList{QStringLiteral("core")}.size());
}
