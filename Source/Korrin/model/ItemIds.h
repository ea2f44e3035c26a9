// The ID texts of the model's items: "ID" followed by type * 1000 + n, where
// the type names the kind of item (a type 10, a GUI object 4, ...) and n
// numbers it. The repository and the types both read and write them, and
// the composer tools read the types.
#pragma once

#include <QString>

namespace korrin::item_ids {

// "ID" followed by type * 1000 + n.
QString Text(int type, int n);
// n of an ID of the given type: its last four characters (five for types 10
// and above) read as a number, less type * 1000; 0 when they are not a
// number. The type is not compared with the ID.
int Number(int type, const QString& id);

} // namespace korrin::item_ids
