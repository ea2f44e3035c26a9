// The StateToy panel of an automaton over the symbols 0 and 1: a label the
// program writes, an input box on which the user enters symbols, and an
// "Accepting" box the program ticks or clears. Each symbol entered is
// reported, even while the program sets a value; the box's own ticks are
// never reported.
#pragma once

#include "PanelForm.h"

class QCheckBox;
class QLabel;

namespace entrybox {
class UserControl1;
}

namespace statetoy {

class frmAutomaton : public korrin::panel::PanelForm {
public:
    // Object numbers, as in the description file; each has property 1.
    static constexpr Integer id_gLabel1 = 1;
    static constexpr Integer id_gUserControl11 = 2;
    static constexpr Integer id_gCheck1 = 3;
    static constexpr Integer id_Value = 1;

    explicit frmAutomaton(korrin::panel::PanelShared& shared);

    // The box's state as text and back: ticked only for "True" exactly.
    static int CheckFromString(const QString& text);
    static QString CheckToString(bool ticked);

private:
    QLabel* m_label = nullptr;
    entrybox::UserControl1* m_input = nullptr;
    QCheckBox* m_check = nullptr;
};

} // namespace statetoy
