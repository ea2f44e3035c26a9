// A fixture for the renderers of constructs, conditions, assignments,
// abstract instances and the default-assumption box: the diagram fixture
// with the recorder of assignments and conditions, four instances A to D in
// columns 1 to 4 of a plain chart, and short ways to read what a renderer
// reports.
#pragma once

#include "DiagramTestSupport.h"
#include "PartOrderGraphTestSupport.h"

#include "diagram/IgrpMgr.h"
#include "diagram/clsRectangle.h"
#include "core/mgrOptionsMgr.h"

namespace korrin::test {

class RendererFixture : public PartOrderFixtureT<DiagramFixture> {
protected:
    void SetUp() override
    {
        PartOrderFixtureT<DiagramFixture>::SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        chart = PlainChart();
        for (int i = 1; i <= 4; ++i)
            inst.push_back(Inst(*chart, Obj(i)));
    }

    static QString Rect(const std::shared_ptr<clsRectangle>& r)
    {
        return r ? QStringLiteral("%1,%2 %3,%4").arg(r->Left()).arg(r->Top()).arg(r->Right()).arg(r->Bottom())
                 : QStringLiteral("null");
    }
    static QString Rect(const clsRectangle& r)
    {
        return QStringLiteral("%1,%2 %3,%4").arg(r.Left()).arg(r.Top()).arg(r.Right()).arg(r.Bottom());
    }
    // Top, centre and bounds as "top | x,y | l,t r,b".
    QString Measures(const IgrpElem& e)
    {
        IgrpMgr& r = drawer.GetGrpMgr(e);
        int x = 0;
        int y = 0;
        r.CenterPoint(e, x, y);
        return QStringLiteral("%1 | %2,%3 | %4").arg(r.Top(e)).arg(x).arg(y).arg(Rect(r.BoundingRectangle(e)));
    }
    // What Draw puts on a cleared board; the board is left at rest.
    QStringList Drawn(const IgrpElem& e)
    {
        board.figures.clear();
        drawer.GetGrpMgr(e).Draw(board, e);
        EXPECT_TRUE(board.AtRest());
        return board.figures;
    }
    // What the mouse-over on (or off) puts on a cleared board.
    QStringList Hovered(const IgrpElem& e, bool on)
    {
        board.figures.clear();
        drawer.GetGrpMgr(e).ShowMouseOver(board, e, on);
        EXPECT_TRUE(board.AtRest());
        return board.figures;
    }

    std::shared_ptr<repLSC> chart;
    std::vector<std::shared_ptr<repInstance>> inst; // columns 1..4 at [0..3]
};

} // namespace korrin::test
