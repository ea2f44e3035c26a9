// The assembled program with the sample workspace open and the window of
// its chart "The first move" open and active, for the tests that print
// that chart.
#pragma once

#include "AssembledProgram.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QString>

namespace korrin::test {

class SampleChartProgram : public AssembledProgram {
protected:
    // File > Open Workspace of the sample, then a double click on the
    // chart in the explorer. Call it through ASSERT_NO_FATAL_FAILURE.
    void openChart()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        const QString chart = QStringLiteral("ID6103");
        ASSERT_NE(Singletons::Get<repRepository>().Specification()->GetLSCByID(chart), nullptr);
        explorer().DoubleClick(explorer().Node(chart));
        ASSERT_EQ(window()->OpenDiagramCount(), 1);
    }
};

} // namespace korrin::test
