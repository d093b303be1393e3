#pragma once

#include "interchange/import_reader.h"

#include <QStringList>

#include <span>

namespace kelo {

// Every import format's reader (KDE's vocabulary library keeps such a list in its reader manager), in the
// order of the import dialog's filters, which also breaks a tie between equal claims.
std::span<const ImportReader* const> importReaders();

// The reader of a format; none for ImportFormat::Unknown.
const ImportReader* importReader(ImportFormat format);

// The import dialog's filters: every file that a reader takes first, then each format's own. The word list
// is left out: the list builder opens it through its own dialog, with the word list reader's filter.
QStringList importDialogFilters();

} // namespace kelo
