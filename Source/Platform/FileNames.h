// File names formed from names the user gave to things (a chart's name):
// characters that separate folders or that file systems refuse become "_",
// and leading dots are dropped, so the name can neither leave the folder it
// is joined to ("..", "/", "\") nor hide the file. A name left empty takes
// `fallback`.
#pragma once

#include <QString>

namespace korrin {

QString SafeFileName(const QString& name, const QString& fallback);

} // namespace korrin
