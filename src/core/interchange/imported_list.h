#pragma once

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
// The source's rows mapped by applyMapping, as above.
ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping);

} // namespace kelo
