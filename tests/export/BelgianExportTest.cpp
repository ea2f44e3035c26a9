// The outside chart format: golden files of charts with a prechart, loops,
// conditions, a self message and an existential chart; and the writing of
// the file.
#include "ExportTestSupport.h"

#include "export/utlBelgianHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

class BelgianExportTest : public ExportFixture {
protected:
    static QString golden(const QString& name)
    {
        QFile file(QStringLiteral(KORRIN_TEST_DATA_DIR "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The golden files end with a line break for the editor's sake; the
        // format has none.
        return QString::fromUtf8(file.readAll()).trimmed();
    }

    // The user clicks the Controller in the prechart; then the Controller
    // starts the Motor, which sets the Light's state twice in a loop; the
    // Light and the Motor take no part in the prechart.
    std::shared_ptr<repLSC> chartWithPrechart()
    {
        auto chart = UniversalChart(3);
        chart->SetName(QStringLiteral("Start on press"));
        auto u = Inst(*chart, kUserID), c = Inst(*chart, controller->ID()), m = Inst(*chart, motor->ID()),
             l = Inst(*chart, light->ID());
        InPrechart(*chart, [&] {
            PropMsg(*chart, u, c, click, QStringLiteral("click"));
        });
        // The main chart is recorded hot.
        ChartHooks::Get().EditingTemperature = [] { return Temperature::Hot; };
        CallMsg(*chart, c, m);
        Begin(*chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
        PropMsg(*chart, m, l, state, QStringLiteral("on"));
        End(*chart);
        return chart;
    }
};

TEST_F(BelgianExportTest, ChartsMatchTheirGoldenFiles)
{
    struct Row {
        const char* file;
        std::function<std::shared_ptr<repLSC>()> build;
    };
    const Row rows[] = {
        {"belgian_prechart.xml", [&] { return chartWithPrechart(); }},
        {"belgian_loops_conditions_self.xml",
         [&] {
             // No prechart: the main chart starts at each instance's
             // prechart-end location. A self message, an if-then-else
             // with its condition, and a condition inside a loop.
             auto chart = PlainChart();
             chart->SetName(QStringLiteral("Loops"));
             auto e = Inst(*chart, kEnvID), c = Inst(*chart, controller->ID()), m = Inst(*chart, motor->ID());
             auto x = Var(*chart, QStringLiteral("X"));
             PropMsg(*chart, e, c, click, QStringLiteral("tap"));
             PropMsg(*chart, c, c, state, QStringLiteral("busy"));
             auto ifThen = Begin(*chart, LSCKind::IfThen);
             Cond(*chart, {VarIs(x, repCondSection::kOpEqual, QStringLiteral("1"))}, {c, m}, Temperature::Cold);
             CallMsg(*chart, c, m);
             End(*chart);
             Begin(*chart, LSCKind::Else, ifThen);
             PropMsg(*chart, m, c, speed, QStringLiteral("0"));
             End(*chart);
             Begin(*chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("*"));
             Cond(*chart, {VarIs(x, repCondSection::kOpGreater, QStringLiteral("0"))}, {m});
             PropMsg(*chart, m, e, speed, QStringLiteral("5"));
             End(*chart);
             return chart;
         }},
        {"belgian_existential.xml",
         [&] {
             auto chart = PlainChart();
             chart->SetName(QStringLiteral("Some run"));
             chart->SetMode(repLSC::kExistential);
             auto u = Inst(*chart, kUserID), t = Inst(*chart, tank->ID());
             PropMsg(*chart, u, t, level, QStringLiteral("3"));
             return chart;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::shared_ptr<repLSC> chart = row.build();
        ASSERT_TRUE(m_recording.empty());
        EXPECT_EQ(utlBelgianHandler::BelgianText(*chart).toStdString(),
                  golden(QString::fromLatin1(row.file)).toStdString());
    }
}

// Prechart messages belong to the prechart wherever the chart's cursor
// stands, also in the forbidden area.
TEST_F(BelgianExportTest, TheCursorInTheForbiddenAreaChangesNothing)
{
    auto chart = chartWithPrechart();
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    ASSERT_TRUE(chart->Cursor()->IsForbidden());
    EXPECT_EQ(utlBelgianHandler::BelgianText(*chart).toStdString(),
              golden(QStringLiteral("belgian_prechart.xml")).toStdString());
}

TEST_F(BelgianExportTest, SavingWritesTheTextOrNamesTheFileThatFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto chart = chartWithPrechart();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Start on press.xml"));
    EXPECT_EQ(utlBelgianHandler().SaveLSCInBelgianFormat(*chart, path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), utlBelgianHandler::BelgianText(*chart));

    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no such folder/Start on press.xml"));
    const QString error = utlBelgianHandler().SaveLSCInBelgianFormat(*chart, missing);
    EXPECT_TRUE(error.startsWith(missing)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
} // namespace korrin::test
