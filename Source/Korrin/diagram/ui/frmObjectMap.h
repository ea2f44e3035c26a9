// The object map window ("Internal Objects Map"): a top-level tool window
// of the main window (its owner), without close button, kept above the
// program's windows while shown and first placed where a new tool window
// opens, with a viewport and two
// scroll bars over a 1000 x 2000 board on which the map is drawn. Presses
// select objects, move and resize boxes, and route right clicks to play-in
// and play-out (in a play or pick mode) or to the element menu, of which
// the map acts on "Properties" only. It is handed the program's services
// (options, work state, selection, listener, repository) and hands its map
// what it draws by, read once per redraw and per mouse event.
#pragma once

#include "diagram/DiagramServices.h"
#include "diagram/mgrObjectMapMgr.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollBar;

namespace korrin {

class QtBoard;
class grpObjectMap;

class frmObjectMap : public QWidget, public IObjectMapWindow {
    Q_OBJECT
public:
    static constexpr int kBoardWidth = 1000;
    static constexpr int kBoardHeight = 2000;

    explicit frmObjectMap(const DiagramServices& services, QWidget* parent = nullptr);
    ~frmObjectMap() override;

    void RefreshPicture() override;
    void ShowMap() override;
    void HideMap() override;
    bool IsShown() const override { return isVisible(); }
    QPoint ScreenPosition() const override { return frameGeometry().topLeft(); }
    void CloseMap() override;

    // The board's handlers, at board points (buttons and shift states as in
    // the chart window).
    void BoardMouseDown(int button, int shift, float x, float y);
    void BoardMouseMove(float x, float y);
    void BoardMouseUp(int button, float x, float y);

    grpObjectMap& Map() { return *m_map; }
    QtBoard& Board() { return *m_board; }
    QWidget* Viewport() const { return m_viewport; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QScrollBar* VScroll() const { return m_vScroll; }
    void LayoutClient();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void openMenu(const std::shared_ptr<class IgrpElem>& element);
    void menuChosen(QObject* origin, const QString& item);
    // Hands the map the application, the options and the selection as they
    // are now.
    void handInputs();

    DiagramServices m_services;
    std::unique_ptr<QtBoard> m_board;
    std::unique_ptr<grpObjectMap> m_map;
    QWidget* m_viewport;
    QScrollBar* m_hScroll;
    QScrollBar* m_vScroll;
    bool m_placed = false;
    // The map's manager, which the window tells when it ends or the user
    // closes it; null once the manager was released.
    QPointer<mgrObjectMapMgr> m_manager;
};

} // namespace korrin
