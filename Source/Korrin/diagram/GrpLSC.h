// The chart drawer of one chart window: draws the whole chart in a fixed
// order, finds the element under a board point, maps points to instance
// columns and insertion places, tracks the element under the mouse and
// draws the rubber bands of the five drags. It holds the diagram geometry
// the renderers share and hands out one renderer per renderer class, made on
// first use.
//
// Geometry (board pixels): instance position p at x = 80 p; row r at
// y = 25 r + 110; instance heads 80..110; a chart head at (10, 10), 30 high.
#pragma once

#include "DiagramServices.h"

#include <functional>
#include <map>
#include <memory>

namespace korrin {

class DrawContext;
class IBoard;
class IgrpElem;
class IgrpMgr;
class clsRectangle;
class grpAbsInstance;
class grpAssignment;
class grpAssumption;
class grpCondition;
class grpCursor;
class grpForbiddenHeader;
class grpInstLocation;
class grpInstance;
class grpLSCCut;
class grpMessage;
class grpSubLSC;
class repLSC;
class repNote;

// What a chart's ExecState shows on its frame.
namespace ExecState {
inline constexpr int Violated = 1;      // cold or prechart violation
inline constexpr int Completed = 2;
inline constexpr int BeingTraced = 3;
inline constexpr int TraceSatisfied = 4;
inline constexpr int HotViolation = 5;
} // namespace ExecState

class GrpLSC {
public:
    // Drag kinds.
    static constexpr int kNoDrag = 0;
    static constexpr int kDragEnded = 1;
    static constexpr int kMessageDrag = 3;
    static constexpr int kCursorDrag = 4;
    static constexpr int kInstanceDrag = 7;
    static constexpr int kNoteDrag = 9;
    static constexpr int kNoteLineDrag = 10;

    // The drawer and its renderers read options, selection, highlights and
    // the area colour from the services they are handed.
    explicit GrpLSC(const DiagramServices& services);
    ~GrpLSC();
    GrpLSC(const GrpLSC&) = delete;
    GrpLSC& operator=(const GrpLSC&) = delete;

    void StartMessageDrag(float x, float y);
    void StopMessageDrag();
    void StartCursorDrag(float fromX, float toX, float y);
    void StopCursorDrag();
    void StartInstanceDrag(float x, float fromY, float toY);
    void StopInstanceDrag();
    void StartNoteDrag(float x, float y, const repNote& note);
    void StopNoteDrag(repNote& note);
    void StartNoteLineDrag(float x, float y);
    void StopNoteLineDrag(repNote& note);

    // Clears the board and draws the chart. Ends any hover emphasis (the
    // fresh picture carries none) and draws an active rubber band again so
    // the next mouse move takes it off cleanly.
    void DrawLSC(IBoard& board, repLSC& lsc);
    // Computes the frame, stores it in the chart and draws it with its marks.
    void DrawLSCFrame(IBoard& board, repLSC& lsc);
    // The frame as DrawLSCFrame computes it, without storing or drawing.
    std::shared_ptr<clsRectangle> ComputeFrame(const repLSC& lsc);
    std::shared_ptr<clsRectangle> GetLSCHeadRectangle(const repLSC& lsc);
    int GetHPositionByPoint(float x) const;
    void GetDisplayOrderByPoint(const repLSC& lsc, float y, int& dispOrder, bool& forbidden);
    static int LSCNumOfElements(const repLSC& lsc);
    static int PreChartNumOfElements(const repLSC& lsc);
    std::shared_ptr<IgrpElem> MouseOverElem(float x, float y, const repLSC& lsc);
    void MouseMove(IBoard& board, float x, float y, const repLSC& lsc);

    IgrpMgr& GetGrpMgr(const IgrpElem& elem);
    IgrpMgr& GetGrpMgr(int grpKind);
    grpInstance& InstanceRenderer();
    grpMessage& MessageRenderer();
    grpCursor& CursorRenderer();
    grpInstLocation& LocationRenderer();
    grpForbiddenHeader& HeaderRenderer();
    grpSubLSC& SubLSCRenderer();
    grpCondition& ConditionRenderer();
    grpAssignment& AssignmentRenderer();
    grpAbsInstance& AbsInstanceRenderer();
    grpAssumption& AssumptionRenderer();

    std::shared_ptr<IgrpElem> HoveredElement() const { return m_hovered; }
    int DragKind() const { return m_dragKind; }

    // Where the hit test sets the mouse pointer (the board under the mouse;
    // MouseMove sets it to its board) and the window mode it consults: the
    // pointer returns to the default over empty board in normal mode only.
    void SetPointerBoard(IBoard* board) { m_pointerBoard = board; }
    IBoard* PointerBoard() const { return m_pointerBoard; }
    void SetDiagramModeSource(std::function<int()> mode) { m_diagramMode = std::move(mode); }

    // What the drawer shows that only the floors above know (the cursor,
    // loop labels, condition truth, the cut): the context its window hands
    // it, else the installed one.
    void SetDrawContext(std::shared_ptr<DrawContext> context) { m_context = std::move(context); }
    DrawContext& Context() const;
    const DiagramServices& Services() const { return m_services; }
    // The colour of the area the chart is drawn on (it follows the play mode).
    unsigned AreaColour() const;

private:
    void drawHead(IBoard& board, const repLSC& lsc);
    void drawExecMarks(IBoard& board, const repLSC& lsc, const clsRectangle& frame);
    void drawMagnifier(IBoard& board, unsigned color);
    // The active band at its last place (not-xor), for a fresh picture.
    void redrawBand(IBoard& board);

    DiagramServices m_services;
    std::shared_ptr<IgrpElem> m_hovered;
    int m_dragKind = kNoDrag;
    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    int m_noteWidth = 0;
    int m_noteHeight = 0;
    float m_grabX = 0;
    float m_grabY = 0;
    std::map<int, std::unique_ptr<IgrpMgr>> m_renderers;
    IBoard* m_pointerBoard = nullptr;
    std::function<int()> m_diagramMode;
    std::shared_ptr<DrawContext> m_context;
};

} // namespace korrin
