// The chart window: a child window of the main window that shows one chart
// on a 2000 x 2000 board through a viewport with two scroll bars. It owns
// the chart's drawer; when the chart announces a change, the selection
// changes, a bar scrolls or the area colour is set, the picture is marked
// out of date and the viewport asked to paint. The chart is drawn once, when
// the viewport paints or something reads the board or the drawer, however
// many changes came before: play-out changes a chart many times between two
// paints, and a window that is not painted draws nothing. The window
// scrolls a point into view when the chart asks to be centred, makes its
// chart play-in's chart when it becomes active, and keeps the mode in which
// presses on the board are read. Mouse moves over the board show the hover
// emphasis without redrawing the chart. Closing tells the main window.
//
// While the chart area holds its changes the window centres on its plan
// (SetPlan) and takes the plan's place and scroll position at once
// (ApplyPlan). A window closed within a reaction takes the next chart where
// it stands (LetChartGo, TakeChart). A window the main window keeps for
// later charts closes as any other but is not destroyed (Retire) and opens
// again for another chart as a new window would (Reopen).
#pragma once

#include "core/IChartWindow.h"
#include "diagram/DiagramServices.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;

namespace korrin {

class DrawContext;
class GrpLSC;
class IgrpElem;
class QtBoard;
class repLSC;
class utlCursorHandler;
class utlInstanceMoveHandler;
class utlMessageCreator;
class utlNoteHandler;

class frmDiagram : public QMdiSubWindow, public IChartWindow {
    Q_OBJECT
public:
    static constexpr int kBoardSize = 2000;

    // `onClosed` runs with the chart's ID when the window closes. The window
    // and its drawer read selection, highlights, options and the repository
    // through `services`.
    explicit frmDiagram(const DiagramServices& services, std::function<void(const QString&)> onClosed = {},
                        QWidget* parent = nullptr);
    ~frmDiagram() override;

    // Sets the chart shown: subscribes to its updates and centring, and
    // captions the window "<name>(<ID>)". A seam that is no chart of the
    // model is held but not drawn.
    void SetLSC(const std::shared_ptr<IChartSeam>& lsc);
    std::shared_ptr<IChartSeam> LSC() const override { return m_lsc; }
    std::shared_ptr<repLSC> Chart() const { return m_chart; }

    quint32 AreaColor() const override { return m_areaColor; }
    void SetAreaColor(quint32 color) override;
    void ShowWindow() override;
    void ShowWithoutActivating() override;
    void CenterOn(int x, int y) override { CenterPoint(x, y); }
    void MaximizeWindow() override;
    void CloseWindow() override;
    int DiagramMode() const override { return static_cast<int>(m_diagramMode); }
    void SetDiagramMode(int mode) override;
    ChartWindowPlan Placement() const override;
    void SetPlan(ChartWindowPlan* plan) override { m_plan = plan; }
    void ApplyPlan(const ChartWindowPlan& plan) override;
    // The board viewport the window leaves when its outer size is `outer`.
    QSize ViewportSizeFor(const QSize& outer) const;

    // A window closed while the chart area holds lets its chart go (its
    // closing is no longer reported), then takes the next chart where it
    // stands: drawer and board anew, normal editing, shown by play-out.
    void LetChartGo() { SetLSC(nullptr); }
    void TakeChart(const std::shared_ptr<IChartSeam>& lsc);
    // Closes the window as CloseWindow does (hidden, closed, its closing
    // reported, out of the chart area) without destroying it, and lets its
    // chart go: no caption,
    // drawer and board anew, so nothing of the window points at the chart
    // any more.
    void Retire();
    // A retired window, hidden, shows `lsc` as a new window would: caption,
    // chart, drawer and board anew, scrolled to the top left, normal
    // editing, destroyed when it closes.
    void Reopen(const std::shared_ptr<IChartSeam>& lsc);
    bool IsActive() const { return m_isActive; }

    // Marks the picture out of date and asks the viewport to paint (nothing
    // without a chart).
    void RefreshPicture();
    // Draws the chart on the board if the picture is out of date.
    void UpdatePicture();
    bool PictureOutOfDate() const { return m_pictureOutOfDate; }
    // Scrolls so that the board point (x, y) lies in the middle 80 % of the
    // viewport.
    void CenterPoint(int x, int y);

    // The drawer and the board, the picture brought up to date first.
    GrpLSC& Drawer();
    QtBoard& Board();
    QWidget* Viewport() const { return m_viewport; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QScrollBar* VScroll() const { return m_vScroll; }
    // Lays out viewport and bars for the client area's size.
    void LayoutClient();

    // A mouse move over the viewport at a viewport point.
    void ViewportMouseMove(const QPoint& pos);

    // Mouse buttons and shift states of the board's handlers.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;

    // The board's handlers, at board points: a press, a move and a release
    // of a button with a shift state (1 Shift, 2 Ctrl, 4 Alt, added), and a
    // drop of a repository ID.
    void BoardMouseDown(int button, int shift, float x, float y);
    void BoardMouseMove(int button, int shift, float x, float y);
    void BoardMouseUp(int button, int shift, float x, float y);
    void BoardDrop(const QString& data, float x, float y);

    int PrevDiagramMode() const { return static_cast<int>(m_prevDiagramMode); }
    utlMessageCreator* MessageCreator() const { return m_msgCreator.get(); }

    // Sets the element menu's items for the current element and pops it up
    // at the global point (without showing it when `show` is false).
    void OpenElementMenu(const QPoint& globalPos, bool show = true);
    // Runs a command of the element menu (by its item name) on this
    // window's chart; the menu delivers only the choices this window opened.
    void RunMenuCommand(const QString& item);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void applyPointer();
    // Play-in's chart becomes this window's.
    void becomeCurrent();
    // The user turned to a window play-out showed.
    void takeUp();
    void clearHover();
    // A new drawer and board, handlers dropped, normal editing.
    void resetDrawing();
    // The targets of a command: the selection when the current element is
    // selected, else the current element; only elements of this chart.
    std::vector<std::shared_ptr<IgrpElem>> menuTargets() const;
    bool refusedWhileTracing(const QString& text) const;
    void deleteTargets();
    void pickForbiddenSubchart();
    void placeNote(float x, float y);
    void notePressed(const std::shared_ptr<IgrpElem>& note, float x, float y);
    void noteReleased(float x, float y);

    std::function<void(const QString&)> m_onClosed;
    DiagramServices m_services;
    std::shared_ptr<IChartSeam> m_lsc;
    std::shared_ptr<repLSC> m_chart;
    // What the window and its drawer learn from the floors above (the
    // context installed when the window was made).
    std::shared_ptr<DrawContext> m_context;
    std::unique_ptr<GrpLSC> m_grpLSC;
    std::unique_ptr<QtBoard> m_board;
    QWidget* m_client;
    QWidget* m_viewport;
    QScrollBar* m_hScroll;
    QScrollBar* m_vScroll;
    quint32 m_areaColor = 0xFFFFFF;
    DiagramEditMode m_diagramMode = DiagramEditMode::Normal;
    DiagramEditMode m_prevDiagramMode = DiagramEditMode::Normal;
    bool m_isActive = false;
    bool m_passive = false; // shown by play-out; the user has not turned to it yet
    bool m_closed = false;
    bool m_pictureOutOfDate = false;
    bool m_retiring = false;
    bool m_revealingClient = false; // a kept window's widget shows again, the window not yet
    // The sub-window's title bar learns the caption only as the window shows
    // (see event()).
    bool m_titleHeld = true;
    // The main window's menu bar, as the window met it last (see event()).
    QPointer<QWidget> m_menuBar;
    ChartWindowPlan* m_plan = nullptr; // not owned
    QList<QMetaObject::Connection> m_chartConnections;
    std::unique_ptr<utlMessageCreator> m_msgCreator;
    std::unique_ptr<utlCursorHandler> m_cursorHandler;
    std::unique_ptr<utlInstanceMoveHandler> m_instMoveHandler;
    std::unique_ptr<utlNoteHandler> m_noteHandler;
};

} // namespace korrin
