// The assistant window of an open if part or else part: "Specify the ELSE
// part" closes the if part and opens its else part, "END IF" closes the
// innermost construct. Closing the window with its close box does what
// "END IF" does, so an open construct always has a way to end.
#pragma once

#include "playin/mgrSubLSCMgr.h"

#include <QWidget>

class QPushButton;

namespace korrin {

class frmCondAssistant : public QWidget, public ISubLSCAssistant {
    Q_OBJECT
public:
    explicit frmCondAssistant(QWidget* parent = nullptr);

    void UpdateDisplay(const std::shared_ptr<repSubLSC>& construct, int level) override;
    void ShowOnTop() override;
    void HideAssistant() override { hide(); }
    void Unload() override;

    QPushButton* ElseButton() const { return m_else; }
    QPushButton* EndIfButton() const { return m_endIf; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void endIf();

    QPushButton* m_else = nullptr;
    QPushButton* m_endIf = nullptr;
    bool m_unloading = false;
};

} // namespace korrin
