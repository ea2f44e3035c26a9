// The program's application model as its editors reach it: the model of
// the repository. The composer tools' dialogs, which share the dialog
// helpers and the type box, are given their own model instead.
#pragma once

#include <memory>

namespace korrin {
class repApplication;
}

namespace korrin::dialog_layout {

// The application model the program's editors work on.
std::shared_ptr<repApplication> CurrentApplication();

} // namespace korrin::dialog_layout
