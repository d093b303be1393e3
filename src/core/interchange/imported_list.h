#pragma once

#include "builder/language_line.h"
#include "builder/list_document.h"
#include "interchange/import_source.h"

#include <cstddef>
#include <vector>

namespace kelo {

// The list builder's table made from mapped rows, and how many of them the user has to mend before the
// table can be saved.
struct ImportedList {
    ListDocument document;
    std::size_t refusedRows = 0;
};

// Every mapped row becomes an entry row in its order, refused rows too, so that the builder marks them for
// repair instead of losing them. The table has no format yet: it is chosen when it is saved.
ImportedList importedList(const std::vector<MappedRow>& rows);
// The languages the file names for the columns mapped to the phrase and the translation.
ListLanguageTags mappedLanguages(const ImportSource& source, const ColumnMapping& mapping);
// The source's rows mapped by applyMapping, as above, under a languages line where the file names the
// language of the column mapped to the phrase or the translation.
ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping);

} // namespace kelo
