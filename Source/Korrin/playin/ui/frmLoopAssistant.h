// The assistant window of an open loop or subchart. For a loop the number
// of iterations is chosen here and written into the loop at once, except a
// number no loop can run (outside 0 to 32767), which "End Loop" refuses;
// "End Loop" (or "End Subchart") closes the construct. The close box does
// what that button does.
#pragma once

#include "playin/mgrSubLSCMgr.h"

#include <QWidget>

class QPushButton;

namespace korrin {

class LoopChoice;

class frmLoopAssistant : public QWidget, public ISubLSCAssistant {
    Q_OBJECT
public:
    explicit frmLoopAssistant(QWidget* parent = nullptr);

    void SetSubLSC(const std::shared_ptr<repSubLSC>& construct);
    void UpdateDisplay(const std::shared_ptr<repSubLSC>& construct, int level) override;
    void ShowOnTop() override;
    void HideAssistant() override { hide(); }
    void Unload() override;

    LoopChoice* Choice() const { return m_choice; }
    QPushButton* EndButton() const { return m_end; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void choiceEdited();
    // Ends the construct; false when the count was refused and the loop
    // stays open.
    bool endLoop();

    LoopChoice* m_choice = nullptr;
    QPushButton* m_end = nullptr;
    std::shared_ptr<repSubLSC> m_construct;
    bool m_unloading = false;
};

} // namespace korrin
