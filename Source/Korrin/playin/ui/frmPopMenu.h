// Shows the property menu model as a pop-up menu at the pointer and answers
// the chosen entry (nullptr when dismissed).
#pragma once

#include "playin/mgrPropertyMenuMgr.h"

class QMenu;
class QWidget;

namespace korrin {

class frmPopMenu {
public:
    // Fills `menu` with the visible entries; each action carries its entry.
    static void Fill(QMenu& menu, const PropertyMenu& model);
    // Shows the menu modally at the pointer.
    static const PropertyMenuEntry* ShowPopup(const PropertyMenu& model, QWidget* parent);
};

} // namespace korrin
