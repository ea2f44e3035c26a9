// The main window: the program's one top-level window. A frame whose
// multiple-document area holds the chart windows (one per open chart, kept
// in a registry keyed by chart ID), with the project explorer pane at its
// left, the toolbar with the clock display at its top and the status bar at
// its bottom. Other subsystems reach it through MainModule::MainWindow().
//
// The menu bar and the toolbar show the state of the main window's commands
// (clsMainCommands), which decide what each item does; the frame builds the
// items from their layout tables and keeps them in step with that state.
//
// Loading (the constructor) restores the stored geometry and hands the tree
// to the explorer and the clock display and timer to the clock manager.
// Closing closes the chart windows, stores the geometry unless minimised,
// ends the GUI application, closes the object map and releases the global
// managers.
#pragma once

#include "core/ui/IMainFrame.h"
#include "shell/FrameLayout.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace korrin {

class IChartSeam;
class IChartWindow;
class clsChartWindowRegistry;
class clsMainCommands;
class IFileCommands;
class ctlClock;
class frmDiagram;
class SplitterGrip;
class UserImage;

class frmMain : public QMainWindow, public IMainFrame {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Creates a chart window; the default draws the chart in a diagram window (tests install others). The
    // created window must call RemoveLSCDiagram with its chart's ID when it
    // closes.
    using ChartWindowFactory = std::function<IChartWindow*(const std::shared_ptr<IChartSeam>&, QMdiArea*)>;
    void SetChartWindowFactory(ChartWindowFactory factory);

    // Shows the chart's window maximised, creating it when the chart has
    // none; with `makeCurrent` the chart becomes play-in's current chart.
    void OpenLSCDiagram(const std::shared_ptr<IChartSeam>& lsc, bool makeCurrent);
    // Shows the chart's window maximised without making it the active window
    // or play-in's chart (play-out's charts); creates it when needed.
    void ShowLSCDiagramInactive(const std::shared_ptr<IChartSeam>& lsc);
    // Brings a point (diagram pixels) of the chart's window into view.
    void CenterLSCDiagram(const QString& chartId, int x, int y);
    // Hides and closes the chart's window; nothing when it has none.
    void CloseLSCDiagram(const QString& chartId);
    // Gives every chart window the board colour of the current mode.
    void UpdateDiagramsColor() override;
    // Maximises the chart's window; nothing when it has none.
    void MaximizeLSCDiagram(const QString& chartId);
    // Drops the chart's entry from the open chart windows.
    void RemoveLSCDiagram(const QString& chartId);
    // Lays out the explorer pane with the splitter at `x` twips.
    void SizeControls(int x);
    // Sets the status text (status-bar panel 1).
    void DisplayStatus(const QString& text) override;
    // Closes every chart window.
    void CloseAllDiagrams() override;
    // Arranges every child window of the chart area, the chart windows first
    // and then the others (the Events Tracer): 0 cascade, 1 tile
    // horizontally (one above another), 2 tile vertically (side by side).
    void Arrange(int kind) override;

    // A reaction of play-out begins and ends (nested calls count). In
    // between, the chart windows play-out opens, closes, tiles and centres
    // change in the registry only (a chart opened and closed within it gets
    // no window) and the chart area does not paint; the area shows once,
    // when the reaction ends or as soon as another window shows (a message
    // or question waits for the user) or a chart window is maximised.
    void BeginChartReaction();
    void EndChartReaction();
    // Shows what the chart area holds now: the windows still missing are
    // made and every window takes its place; the area paints again.
    void ShowHeldChartArea() { showHeldChartArea(); }

    // The play-mode switch (0 idle, 1 play-in, 2 play-out) and the step-mode
    // buttons, as other subsystems call them.
    void TogglePlayMode(int mode) override;
    void ReflectStepMode();

    // The commands behind the menus and the toolbar.
    clsMainCommands& Commands() const { return *m_commands; }
    // The routines of the File menu (not owned; null: the items do nothing).
    void SetFileCommands(IFileCommands* commands);
    // Shows the open workspace (or, without one, the specification) in the
    // title, with "*" after the name while something is unsaved. Runs after
    // every menu command and toolbar button and whenever the window becomes
    // active again (after a dialog).
    void RefreshCaption();
    // The menu item with that control name, or the toolbar button with that
    // key; null when there is none.
    QAction* MenuAction(const QString& control) const;
    QAction* ToolbarAction(const QString& key) const;

    // IMainFrame
    int OpenDiagramCount() const override;
    void SetBrowserVisible(bool visible) override;
    void SetToolbarVisible(bool visible) override;
    void SetStatusBarVisible(bool visible) override;
    void CloseMainWindow() override;
    QString Caption() const override;
    void ShowAboutBox() override;

    // The open chart windows.
    const clsChartWindowRegistry& OpenDiagrams() const { return *m_openDiagrams; }
    // The active chart window, or null.
    IChartWindow* ActiveDiagram() const override;

    QMdiArea* ChartArea() const { return m_area; }
    QTreeWidget* TreeView() const { return m_tree; }
    QTimer* ClockTimer() const { return m_clockTimer; }
    // The clock control on the toolbar.
    ctlClock* Clock() const { return m_clock; }
    QString StatusText() const;
    // The explorer pane's current layout, in twips.
    const ExplorerLayout& CurrentExplorerLayout() const { return m_layout; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SplitterGrip;
    friend class UserImage;

    void load();
    void unload();
    void shutDown();
    void userImageDoubleClicked();
    void splitterPressed();
    void splitterMoved(int gripX);
    void splitterReleased();
    void refreshClockPanels();
    int frameWidthTwips() const;
    void buildMenus();
    void buildToolbar();
    void syncMenuItem(const QString& control);
    void syncButton(const QString& key);
    void fillWindowList();
    // Starts holding the chart area's changes (during a reaction only).
    void holdChartArea();
    // Shows what the chart area held: the windows still missing are made
    // and every window takes its place; the area paints again.
    void showHeldChartArea();
    // The board viewport a chart window of outer size `outer` leaves.
    QSize chartViewportFor(const QSize& outer);
    // Keeps a chart window that closes (hidden, out of the area) for a later
    // chart; false when it is not kept.
    bool keepChartWindow(IChartWindow* window);
    // A kept chart window showing `lsc`, back in the area and not yet shown,
    // or null.
    IChartWindow* takeKeptChartWindow(const std::shared_ptr<IChartSeam>& lsc);
    // Destroys the kept chart windows.
    void dropKeptChartWindows();

    std::unique_ptr<clsChartWindowRegistry> m_openDiagrams;
    clsMainCommands* m_commands = nullptr; // a child object
    IFileCommands* m_fileCommands = nullptr;
    QHash<QString, QAction*> m_menuActions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_toolbarActions;
    QList<QAction*> m_windowListActions;
    QToolBar* m_toolbar = nullptr;
    ChartWindowFactory m_factory;
    bool m_defaultFactory = true;
    int m_reactions = 0;
    QHash<QString, QMetaObject::Connection> m_heldCentring;
    std::optional<QSize> m_viewportMargin;
    // Chart windows closed and kept for later charts, so that play-out's
    // copies, which open and close windows at every user event, reuse them
    // instead of making and destroying one per copy; hidden, without parent,
    // owned by this window.
    std::vector<QPointer<frmDiagram>> m_keptWindows;
    // The windows of the chart area that were not maximised when it began
    // to hold its changes.
    std::vector<QPointer<QMdiSubWindow>> m_normalWhileHeld;
    QMdiArea* m_area;
    QWidget* m_picBrowser;
    QWidget* m_picTitles;
    QLabel* m_lblTitle;
    UserImage* m_userImage;
    QTreeWidget* m_tree;
    SplitterGrip* m_imgSplitter;
    QWidget* m_picSplitter;
    ctlClock* m_clock;
    QLabel* m_status;
    QLabel* m_mode = nullptr;
    QLabel* m_date;
    QLabel* m_time;
    QTimer* m_clockTimer;
    QTimer* m_statusTimer;
    ExplorerLayout m_layout;
    bool m_splitterMoving = false;
    bool m_shutDown = false;
    // Exit came while something ran: the unsaved work was asked about and
    // the window closes once nothing runs.
    bool m_unloadAsked = false;
    bool m_closeOwed = false;
};

} // namespace korrin
