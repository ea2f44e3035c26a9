// The assembled program with two charts of the BlendStation sample open in
// their windows, "Start begins the game" and "A square takes a mark" (each
// with messages whose variables are of one type), and the user's clicks on
// a chart window's elements.
#pragma once

#include "ProgramTestSupport.h"

#include "core/clsChartWindowRegistry.h"
#include "diagram/GrpLSC.h"
#include "model/IgrpElem.h"
#include "diagram/ui/frmDiagram.h"
#include "shell/ui/frmMain.h"

#include <QFile>
#include <QPoint>
#include <QTest>

#include <memory>
#include <optional>

namespace korrin::test {

class TwoSampleChartsProgram : public ProgramTest {
protected:
    // The chart window showing `chart`.
    frmDiagram* diagramOf(const repLSC& chart)
    {
        return dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Find(chart.ID()));
    }

    // A point of the chart window's board where the element is hit.
    static std::optional<QPoint> pointOf(frmDiagram& diagram, const IgrpElem& element)
    {
        diagram.RefreshPicture();
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 4)
                if (const auto hit = diagram.Drawer().MouseOverElem(float(x), float(y), *diagram.Chart());
                    hit.get() == &element)
                    return QPoint(x, y);
        return std::nullopt;
    }

    // A left click on the element in its chart window, with `modifiers`.
    void click(frmDiagram& diagram, const IgrpElem& element, Qt::KeyboardModifiers modifiers = {})
    {
        const std::optional<QPoint> at = pointOf(diagram, element);
        ASSERT_TRUE(at.has_value()) << "element " << element.ID() << " is not on the board";
        QTest::mouseClick(diagram.Viewport(), Qt::LeftButton, modifiers, *at);
    }

    // The chart of that name in the open specification.
    static std::shared_ptr<repLSC> chartNamed(const QString& name)
    {
        for (const auto& chart : spec()->AllLSCs())
            if (chart->Name() == name)
                return chart;
        return nullptr;
    }

    // File > Open Workspace on a copy of the sample's workspace; both
    // charts' windows open, the second last.
    void openSampleCharts()
    {
        QDir(path(QString())).mkpath(QStringLiteral("blend"));
        const QString sample = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.");
        const QString copied = path(QStringLiteral("blend/BlendStation."));
        for (const char* suffix : {"ews", "xml"})
            ASSERT_TRUE(QFile::copy(sample + QLatin1String(suffix), copied + QLatin1String(suffix)));
        prompts->EnqueueText(copied + QStringLiteral("ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        first = chartNamed(QStringLiteral("Start begins the game"));
        second = chartNamed(QStringLiteral("A square takes a mark"));
        ASSERT_TRUE(first && second);
        popup(first->ID(), "pmnuLSCDiagram");
        popup(second->ID(), "pmnuLSCDiagram");
        firstWindow = diagramOf(*first);
        secondWindow = diagramOf(*second);
        ASSERT_TRUE(firstWindow && secondWindow);
    }

    std::shared_ptr<repLSC> first;
    std::shared_ptr<repLSC> second;
    frmDiagram* firstWindow = nullptr;
    frmDiagram* secondWindow = nullptr;
};

} // namespace korrin::test
