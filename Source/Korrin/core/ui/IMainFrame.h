// What the main window's commands and the windows of the subsystems need
// of the frame window itself: its chart windows, its panes, its caption,
// closing it, the About box, the status line and the play mode. frmMain
// implements it; tests give their own. A subsystem's window never names the
// main window's class: start-up hands it the main window (as its owner or
// parent) and it reaches these members through this interface.
#pragma once

#include <QString>

namespace korrin {

class IChartWindow;

class IMainFrame {
public:
    virtual ~IMainFrame() = default;
    // The number of open chart windows.
    virtual int OpenDiagramCount() const = 0;
    virtual void CloseAllDiagrams() = 0;
    // Gives every chart window the board colour of the current mode.
    virtual void UpdateDiagramsColor() = 0;
    // The active child window when it is a chart window, else null.
    virtual IChartWindow* ActiveDiagram() const = 0;
    // 0 cascade, 1 tile horizontally, 2 tile vertically.
    virtual void Arrange(int kind) = 0;
    // Shows or hides the explorer pane, the toolbar or the status bar and
    // lays the explorer pane out again.
    virtual void SetBrowserVisible(bool visible) = 0;
    virtual void SetToolbarVisible(bool visible) = 0;
    virtual void SetStatusBarVisible(bool visible) = 0;
    // Closes the main window, which runs the shutdown.
    virtual void CloseMainWindow() = 0;
    virtual QString Caption() const = 0;
    // Shows the About box modally, owned by the main window.
    virtual void ShowAboutBox() = 0;
    // Shows the text in the status bar.
    virtual void DisplayStatus(const QString& text) = 0;
    // Switches the play mode as the toolbar's buttons do
    // (mgrEnvironmentMgr::PlayModes).
    virtual void TogglePlayMode(int mode) = 0;
};

} // namespace korrin
