#pragma once

#include "interchange/import_source.h"

#include <string_view>

namespace kelo {

// A KDE vocabulary file (KWordQuiz, Parley): kvtml 2.0, with its identifiers (languages) and entries, or
// kvtml 1.0 (<e><o>…</o><t>…</t></e>). The columns are the identifiers' texts in identifier order, then the
// comments of the identifiers that have any, then their examples; an identifier's locale is the language of
// its text column. The mapping offered first takes the first two identifiers, the comment of the first as
// note 1 and that of the second as note 2. A file with
// one identifier (most of KDE's own, a word and a hint) always has the comment column, the hint being the
// translation. The file's DTD is not read: entities are XML's own, those that the file itself declares
// and HTML's where this reader knows them, and nothing external is ever fetched. Text that is no
// well-formed XML is a fault.
ImportOutcome readKvtml(std::string_view bytes);

} // namespace kelo
