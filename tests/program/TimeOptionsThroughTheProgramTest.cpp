// The time options in the assembled program: a workspace opened with
// File > Open Workspace... whose time unit Tools > Options would refuse
// opens with the default in its place and one notice naming the file and
// the option, and the dialog then takes what it shows; OK in Tools >
// Options during play-out starts or stops the clock's automatic ticks at
// once. The toolbar's Step and Super-Step, and OK in Tools > Options, start
// the automatic ticks in play-out alone: in Design and in play-in (which
// would record each tick into its chart) the clock does not tick by itself.
#include "ProgramTestSupport.h"

#include "XmlUtil.h"
#include "core/clsOptions.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace korrin::test {
namespace {

class TimeOptionsThroughTheProgram : public ProgramTest {
protected:
    static clsOptions& timeOptions() { return Singletons::Get<mgrOptionsMgr>().Options(); }

    // A workspace naming no files, with the options the program writes by
    // default but for the two time options.
    void writeTimeWorkspace(const QString& file, bool automatic, qint16 unit)
    {
        clsOptions written;
        written.SetDefaults();
        written.SetAutoTimeAdvance(automatic);
        written.SetTimeUnitDuration(unit);
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Workspace"));
        doc.appendChild(root);
        for (const char* name : {"ApplicationFile", "SpecificationFile", "ExtensionFile"})
            root.appendChild(doc.createElement(QLatin1String(name)));
        root.appendChild(written.SaveXML(doc));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml::DocumentText(doc).toUtf8());
    }

    // Tools > Options...: the Time tab set as given, then OK. Whether the
    // dialog stayed open (and was cancelled).
    bool setTimeOptions(std::optional<bool> automatic, const QString& unit = QString())
    {
        bool stayedOpen = false;
        onDialog = [&](QDialog& d) {
            auto* check = d.findChild<QCheckBox*>(QStringLiteral("chkAutoTimeAdvance"));
            auto* duration = d.findChild<QLineEdit*>(QStringLiteral("txtTimeUnitDuration"));
            ASSERT_TRUE(check && duration);
            if (automatic)
                check->setChecked(*automatic);
            if (!unit.isEmpty())
                duration->setText(unit);
            press(d, "cmdOK");
            stayedOpen = d.isVisible();
            if (stayedOpen)
                press(d, "cmdCancel");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
        return stayedOpen;
    }
};

TEST_F(TimeOptionsThroughTheProgram, AWorkspacesTimeUnitTheOptionsRefuseOpensAsTheDefaultWithOneNotice)
{
    const struct {
        bool automatic;
        qint16 unit;
        bool replaced;
        qint16 taken;
    } rows[] = {
        {true, 0, true, 1000}, {true, -5, true, 1000}, {false, -1, true, 1000},
        {false, 0, false, 0},  {true, 1, false, 1},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.unit) + (row.automatic ? " ticking by itself" : ""));
        const QString file = path(QStringLiteral("time%1.ews").arg(++n));
        writeTimeWorkspace(file, row.automatic, row.unit);
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
        EXPECT_EQ(timeOptions().AutoTimeAdvance(), row.automatic);
        EXPECT_EQ(timeOptions().TimeUnitDuration(), row.taken);
        if (row.replaced) {
            ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
            const QString notice = messages().first();
            EXPECT_TRUE(notice.startsWith(QDir::toNativeSeparators(file) + QStringLiteral("\r\n")))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("The option \"TimeUnitDuration\" holds %1,").arg(row.unit)))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("its default 1000 is used."))) << notice.toStdString();
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        }
        // Tools > Options takes at OK what it shows.
        prompts->Clear();
        EXPECT_FALSE(setTimeOptions(std::nullopt));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(timeOptions().TimeUnitDuration(), row.taken);
    }
}

TEST_F(TimeOptionsThroughTheProgram, TheNoticeNamesTheTimeUnitAsTheWorkspaceHoldsIt)
{
    // A unit the options read as a whole number after rounding: the notice
    // names what the file holds, not the rounded number.
    const struct {
        bool automatic;
        const char* held;
    } rows[] = {{true, "0.4"}, {true, " 0.49 "}, {false, "-0.6"}, {true, "-3e0"}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.held);
        const QString file = path(QStringLiteral("held%1.ews").arg(++n));
        writeTimeWorkspace(file, row.automatic, 7);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(written.readAll());
        written.close();
        ASSERT_EQ(text.count(QStringLiteral("<TimeUnitDuration>7</TimeUnitDuration>")), 1);
        text.replace(QStringLiteral("<TimeUnitDuration>7</TimeUnitDuration>"),
                     QStringLiteral("<TimeUnitDuration>%1</TimeUnitDuration>").arg(QLatin1String(row.held)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(text.toUtf8());
        written.close();
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
        EXPECT_EQ(timeOptions().TimeUnitDuration(), 1000);
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages().first().contains(
            QStringLiteral("The option \"TimeUnitDuration\" holds %1,").arg(QString::fromLatin1(row.held).trimmed())))
            << messages().first().toStdString();
    }
}

TEST_F(TimeOptionsThroughTheProgram, OkDuringPlayOutStartsAndStopsTheAutomaticTicksAtOnce)
{
    QTimer* timer = window()->ClockTimer();
    ASSERT_NE(timer, nullptr);
    // Outside play-out OK starts nothing.
    ASSERT_FALSE(setTimeOptions(true, QStringLiteral("20")));
    EXPECT_FALSE(timer->isActive());
    ASSERT_FALSE(setTimeOptions(false));

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    EXPECT_FALSE(timer->isActive());
    const struct {
        std::optional<bool> automatic;
        const char* unit;
        bool runs;
        int interval;
    } steps[] = {
        {true, "20", true, 20},      // turned on: ticking before the user acts
        {std::nullopt, "35", true, 35}, // a new unit: the new beat at once
        {false, "", false, 0},       // turned off: no tick more
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.unit);
        ASSERT_FALSE(setTimeOptions(step.automatic, QLatin1String(step.unit)));
        EXPECT_EQ(timer->isActive(), step.runs);
        if (step.runs) {
            EXPECT_EQ(timer->interval(), step.interval);
        }
    }

    // Back to idle the ticks end, and OK does not start them again.
    button("Stop");
    ASSERT_FALSE(setTimeOptions(true));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(TimeOptionsThroughTheProgram, StepAndSuperStepStartTheAutomaticTicksInPlayOutAlone)
{
    QTimer* timer = window()->ClockTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_NO_FATAL_FAILURE(openSamplePanel());
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    // The clock ticks by itself every millisecond while play-out runs.
    ASSERT_FALSE(setTimeOptions(true, QStringLiteral("1")));
    const auto mode = [] { return Singletons::Get<mgrEnvironmentMgr>().PlayMode(); };

    const struct Door {
        const char* name;
        std::function<void()> press;
    } doors[] = {
        {"Step", [this] { button("Step"); }},
        {"Super-Step", [this] { button("SuperStep"); }},
        {"Options OK", [this] { ASSERT_FALSE(setTimeOptions(true)); }},
    };
    for (const bool playIn : {false, true}) {
        if (playIn) {
            button("PlayIn");
            ASSERT_EQ(mode(), mgrEnvironmentMgr::kPlayIn);
        }
        const int elements = chart->Elements();
        for (const Door& door : doors) {
            SCOPED_TRACE(std::string(door.name) + (playIn ? " in play-in" : " in Design"));
            door.press();
            EXPECT_FALSE(timer->isActive());
        }
        // Nothing ticked into the chart play-in records into.
        QCoreApplication::processEvents();
        EXPECT_EQ(chart->Elements(), elements);
        if (playIn)
            button("Stop");
        ASSERT_EQ(mode(), mgrEnvironmentMgr::kIdle);
    }

    // In play-out Step stops the ticks and Super-Step starts them again.
    button("PlayOut");
    ASSERT_EQ(mode(), mgrEnvironmentMgr::kPlayOut);
    ASSERT_FALSE(Singletons::Get<mgrExecutionMgr>().Manual());
    EXPECT_TRUE(timer->isActive());
    button("Step");
    EXPECT_FALSE(timer->isActive());
    button("SuperStep");
    EXPECT_TRUE(timer->isActive());
    button("Stop");
    EXPECT_FALSE(timer->isActive());

    // A Chart Trace window left open from Design: its Set Cursor turns
    // play-out into play-in, which keeps the execution but not the ticks.
    explorer().DoubleClick(explorer().Node(chart->ID()));
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = shownWindow<dlgChartTrace>();
    ASSERT_NE(trace, nullptr);
    prompts->Enqueue(MsgResult::No); // the chart windows stay open
    button("PlayOut");
    ASSERT_EQ(mode(), mgrEnvironmentMgr::kPlayOut);
    EXPECT_TRUE(timer->isActive());
    trace->findChild<QPushButton*>(QStringLiteral("cmdSetCursor"))->click();
    ASSERT_EQ(mode(), mgrEnvironmentMgr::kPlayIn);
    EXPECT_FALSE(timer->isActive());
    button("Stop");
}

} // namespace
} // namespace korrin::test
