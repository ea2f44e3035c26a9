// Specifications that play-out could not run, met through the File menu of
// the assembled program: opening one, adding one to the open specification
// and opening a workspace that names one are each refused with a message
// that names the file and the element, and the open specification, the
// explorer and the workspace stay as they were. A constant message that the
// file gives no variable plays as recorded. A file in which an earlier
// play-in placed an assignment on the ID of a lifeline opens, with the
// assignment given a free ID and one notice naming the file; so does one in
// which an assignment (and the constructs around it) kept a lifeline
// deleted while its dialog was open, with the lifeline dropped.
#include "ProgramTestSupport.h"

#include "../specification/SpecificationFaults.h"

#include "XmlUtil.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/SpecificationCheck.h"
#include "model/repAssignment.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QFile>
#include <QTest>

namespace korrin::test {
namespace {

class SpecificationRefusalsThroughTheProgram : public ProgramTest {
protected:
    static const clsWorkSpace& workspace() { return Singletons::Get<mgrWorkspaceMgr>().Workspace(); }

    void write(const QString& file, const QString& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // A file command that asks for one file, answered with `file`.
    void fileCommand(const char* command, const QString& file)
    {
        prompts->Clear();
        prompts->EnqueueText(file);
        menu(command);
    }

    // The open work as a user sees it: the specification as saved, the
    // explorer's nodes of it, the files of the workspace, the title.
    QString work()
    {
        QDomDocument doc;
        doc.appendChild(spec()->SaveXML(doc));
        QStringList shown;
        for (const QString& key : mgrBrowserMgr::SpecificationKeys(*spec()))
            shown << key + QLatin1Char('=') + (explorer().Node(key) ? QStringLiteral("shown") : QStringLiteral("-"));
        for (const auto& chart : spec()->AllLSCs())
            shown << chart->ID() + QLatin1Char('=')
                         + (explorer().Node(chart->ID()) ? QStringLiteral("shown") : QStringLiteral("-"));
        return xml::DocumentText(doc) + QLatin1Char('\n') + shown.join(QLatin1Char(' ')) + QLatin1Char('\n')
               + workspace().WorkspaceFile() + QLatin1Char('|') + workspace().SpecificationFile() + QLatin1Char('|')
               + QString::number(explorer().GetLastNodeID()) + QLatin1Char('|') + window()->Caption();
    }

    // The open specification as it would be saved.
    QString specificationText()
    {
        QDomDocument doc;
        doc.appendChild(spec()->SaveXML(doc));
        return xml::DocumentText(doc);
    }

    // A workspace that names `specification`, with the sample's options.
    void writeWorkspace(const QString& file, const QString& specification)
    {
        QFile sample(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(sample.readAll());
        const QString names =
            QStringLiteral("<ApplicationFile>BlendStation.so</ApplicationFile><SpecificationFile>BlendStation.xml"
                           "</SpecificationFile>");
        ASSERT_TRUE(text.contains(names));
        text.replace(names, QStringLiteral("<ApplicationFile/><SpecificationFile>%1</SpecificationFile>")
                                .arg(QFileInfo(specification).fileName()));
        write(file, text);
    }
};

TEST_F(SpecificationRefusalsThroughTheProgram, EachFaultIsRefusedNamingTheFileAndTheWorkStaysAsItWas)
{
    const QString kitchen = spec_faults::KitchenText(QStringLiteral(KORRIN_SPECIFICATION_DATA_DIR));
    ASSERT_FALSE(kitchen.isEmpty());
    write(path(QStringLiteral("kitchen.xml")), kitchen);
    fileCommand("mnuFileOpenUserSpec", path(QStringLiteral("kitchen.xml")));
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(spec()->UseCases(), 2);
    const QString before = work();

    int n = 0;
    for (const spec_faults::Case& c : spec_faults::Refused()) {
        SCOPED_TRACE(c.what);
        const QString text = spec_faults::CaseText(QStringLiteral(KORRIN_SPECIFICATION_DATA_DIR), c);
        ASSERT_FALSE(text.isEmpty()) << "an edit finds nothing in the fixture";
        const QString bad = path(QStringLiteral("bad%1.xml").arg(++n));
        write(bad, text);
        const QString reason = QString::fromUtf8(c.reason);
        const QString message = QStringLiteral("Error Loading the XML specification File\r\n")
                                + QDir::toNativeSeparators(bad) + QStringLiteral("\r\n") + reason;

        fileCommand("mnuFileOpenUserSpec", bad);
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_EQ(work(), before);

        fileCommand("mnuFileAddSpec", bad);
        EXPECT_EQ(messages(), QStringList{message});
        EXPECT_EQ(work(), before);

        const QString named = path(QStringLiteral("bad%1.ews").arg(n));
        writeWorkspace(named, bad);
        fileCommand("mnuFileOpenWorkspace", named);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error Loading the XML Workspace file")))
            << messages().first().toStdString();
        EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(bad))) << messages().first().toStdString();
        EXPECT_TRUE(messages().first().endsWith(QStringLiteral("\r\n") + reason)) << messages().first().toStdString();
        EXPECT_EQ(work(), before);
    }
}

TEST_F(SpecificationRefusalsThroughTheProgram, AnAssignmentOnTheIDOfALifelineOpensWithOneNoticeAndSavesClean)
{
    // Play-in's Assignment dialog took the ID 6 as it opened, then added the
    // lifeline of the object the assignment was synchronized with, which
    // took 6 too; the assignment came into the chart at OK. A message from
    // that lifeline followed.
    QFile fixture(QStringLiteral(KORRIN_SPECIFICATION_DATA_DIR "/assignment_on_lifeline_id.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString old = QString::fromUtf8(fixture.readAll());
    // The same with the assignment on the chart's next free ID.
    const QString renumbered = spec_faults::Edited(
        old, {"renumbered",
              {{"<Assignment><ID>6</ID>", "<Assignment><ID>8</ID>"},
               {"<LSCElemID>6</LSCElemID>", "<LSCElemID>8</LSCElemID>"}}});
    ASSERT_FALSE(renumbered.isEmpty());
    write(path(QStringLiteral("renumbered.xml")), renumbered);
    fileCommand("mnuFileOpenUserSpec", path(QStringLiteral("renumbered.xml")));
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QString expected = specificationText();

    const QString file = path(QStringLiteral("chart1.xml"));
    write(file, old);
    fileCommand("mnuFileOpenUserSpec", file);
    const QString notice =
        spec_faults::RenumberedNotice(file, {"LSC \"Chart 1\" (ID 2): the assignment 6 now has the ID 8."});
    EXPECT_EQ(messages(), QStringList{notice});
    EXPECT_EQ(specificationText(), expected);
    // What is open differs from the file until it is saved.
    const auto specificationModified = [] {
        return Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification);
    };
    EXPECT_TRUE(specificationModified());

    const auto chart = spec()->GetLSCByID(QStringLiteral("ID6002"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    const auto line = chart->GetInstanceByID(6);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->AppObjectID(), QStringLiteral("ID1002"));
    EXPECT_EQ(chart->GetElemByID(6), nullptr);
    const auto assignment = std::dynamic_pointer_cast<repAssignment>(chart->GetElemByID(8));
    ASSERT_NE(assignment, nullptr);
    ASSERT_EQ(assignment->Instances(), 1);
    EXPECT_EQ(assignment->Instance(1), line);
    const auto location = line->GetElementLocation(*assignment);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->ElemID(), 8);
    const auto message = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(7));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->FromInstPtr(), line.get());

    // Saved, it opens with nothing to tell.
    fileCommand("mnuFileSaveSpecAs", path(QStringLiteral("saved.xml")));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(specificationModified());
    fileCommand("mnuFileOpenUserSpec", path(QStringLiteral("saved.xml")));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(specificationText(), expected);
    EXPECT_FALSE(specificationModified());

    // A workspace that names the old file tells it once as well.
    writeWorkspace(path(QStringLiteral("old.ews")), file);
    fileCommand("mnuFileOpenWorkspace", path(QStringLiteral("old.ews")));
    EXPECT_EQ(messages(), QStringList{notice});
    EXPECT_EQ(specificationText(), expected);
    EXPECT_TRUE(specificationModified());
}

TEST_F(SpecificationRefusalsThroughTheProgram, WhatAnEarlierKorrinWroteOpensMendedWithOneNoticeOnEveryPath)
{
    const auto specificationModified = [] {
        return Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification);
    };
    int n = 0;
    for (const spec_faults::Renumbered& c : spec_faults::RenumberedCases()) {
        SCOPED_TRACE(c.what);
        const QString dir = QStringLiteral(KORRIN_SPECIFICATION_DATA_DIR);
        const QString old = spec_faults::CaseText(dir, {c.what, c.edits, "", c.fixture});
        const QString mended = spec_faults::CaseText(dir, {c.what, c.renumbered, "", c.fixture});
        ASSERT_FALSE(old.isEmpty()) << "an edit finds nothing in the fixture";
        ASSERT_FALSE(mended.isEmpty()) << "an edit finds nothing in the fixture";
        const QString expectedFile = path(QStringLiteral("mended%1.xml").arg(++n));
        write(expectedFile, mended);
        fileCommand("mnuFileOpenUserSpec", expectedFile);
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        const QString expected = specificationText();

        // File > Open: one notice, and what is open differs from the file.
        const QString file = path(QStringLiteral("old%1.xml").arg(n));
        write(file, old);
        fileCommand("mnuFileOpenUserSpec", file);
        EXPECT_EQ(messages(), QStringList{spec_faults::MendedNotice(file, c.lines, c.dropped, c.reowned)});
        EXPECT_EQ(specificationText(), expected);
        EXPECT_TRUE(specificationModified());
        EXPECT_EQ(SpecificationCheck::Refusal(*spec()), QString());

        // Saved, it opens with nothing to tell.
        const QString saved = path(QStringLiteral("saved%1.xml").arg(n));
        fileCommand("mnuFileSaveSpecAs", saved);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        fileCommand("mnuFileOpenUserSpec", saved);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(specificationText(), expected);
        EXPECT_FALSE(specificationModified());

        // Added to the open specification, the notice names the added
        // charts by the IDs they take.
        const auto before = spec()->AllLSCs();
        fileCommand("mnuFileAddSpec", file);
        const auto after = spec()->AllLSCs();
        ASSERT_EQ(after.size(), 2 * before.size());
        QString notice = spec_faults::MendedNotice(file, c.lines, c.dropped, c.reowned);
        const auto label = [](const repLSC& chart) {
            return QStringLiteral("LSC \"%1\" (ID %2):")
                .arg(chart.Name())
                .arg(repRepository::RevRepIndex(elem_type::kChart, chart.ID()));
        };
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[before.size() + i]->Name(), before[i]->Name());
            ASSERT_NE(label(*after[before.size() + i]), label(*before[i]));
            notice.replace(label(*before[i]), label(*after[before.size() + i]));
        }
        EXPECT_EQ(messages(), QStringList{notice});
        EXPECT_TRUE(specificationModified());
        fileCommand("mnuFileSaveSpecAs", path(QStringLiteral("added%1.xml").arg(n)));
    }

    // A workspace that names the old file tells it once as well. (The
    // workspace open before asks whether to keep its changes: no.)
    n = 0;
    for (const spec_faults::Renumbered& c : spec_faults::RenumberedCases()) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("old%1.xml").arg(++n));
        const QString named = path(QStringLiteral("old%1.ews").arg(n));
        writeWorkspace(named, file);
        prompts->Clear();
        if (n > 1)
            prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(named);
        menu("mnuFileOpenWorkspace");
        const QString notice = spec_faults::MendedNotice(file, c.lines, c.dropped, c.reowned);
        ASSERT_EQ(messages().count(notice), 1) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages().last(), notice);
        EXPECT_EQ(SpecificationCheck::Refusal(*spec()), QString());
        EXPECT_TRUE(specificationModified());
    }
}

// Constructs out of their places open mended, with one notice that says
// what each element named and belongs to now; saved, the file opens with
// nothing to tell.
TEST_F(SpecificationRefusalsThroughTheProgram, ConstructsOutOfTheirPlacesOpenInThemWithOneNotice)
{
    int n = 0;
    for (const spec_faults::Placed& c : spec_faults::PlacedCases()) {
        SCOPED_TRACE(c.what);
        const QString dir = QStringLiteral(KORRIN_SPECIFICATION_DATA_DIR);
        const QString old = spec_faults::CaseText(dir, {c.what, c.edits, "", c.fixture});
        ASSERT_FALSE(old.isEmpty()) << "an edit finds nothing in the fixture";
        const QString fixtureFile = path(QStringLiteral("fixture%1.xml").arg(++n));
        write(fixtureFile, spec_faults::FixtureText(dir, c.fixture));
        fileCommand("mnuFileOpenUserSpec", fixtureFile);
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        const QString expected = specificationText();

        const QString file = path(QStringLiteral("placed%1.xml").arg(n));
        write(file, old);
        fileCommand("mnuFileOpenUserSpec", file);
        EXPECT_EQ(messages(), QStringList{spec_faults::PlacedNotice(file, c.placed, c.rowed)});
        EXPECT_EQ(specificationText(), expected);
        EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification));
        const QString saved = path(QStringLiteral("placedSaved%1.xml").arg(n));
        fileCommand("mnuFileSaveSpecAs", saved);
        fileCommand("mnuFileOpenUserSpec", saved);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(SpecificationRefusalsThroughTheProgram, AConstantMessageWithoutAVariablePlaysAsRecorded)
{
    // The sample's first chart: the User presses Start, then the Display
    // shows "Your move"; both its messages lose their variables.
    QDir(path(QString())).mkpath(QStringLiteral("blend"));
    const QString sample = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.");
    const QString copied = path(QStringLiteral("blend/BlendStation."));
    ASSERT_TRUE(QFile::copy(sample + QStringLiteral("ews"), copied + QStringLiteral("ews")));
    QFile file(sample + QStringLiteral("xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    for (const char* variable : {"<VarID>1</VarID>", "<VarID>2</VarID>"}) {
        const qsizetype at = text.indexOf(QLatin1String(variable));
        ASSERT_GE(at, 0) << variable;
        ASSERT_LT(at, text.indexOf(QStringLiteral("<LSC><ID>102</ID>")));
        text.remove(at, qsizetype(qstrlen(variable)));
    }
    write(copied + QStringLiteral("xml"), text);
    fileCommand("mnuFileOpenWorkspace", copied + QStringLiteral("ews"));
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    prompts->Clear();
    PlayoutMessages shown;
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const auto display = object(QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*display, *display->GetPropertyByID(1)), QStringLiteral("Your move"));
    EXPECT_EQ(shown.Count(QStringLiteral("Chart Start begins the game Finished.")), 1)
        << shown.texts.join(QLatin1Char('|')).toStdString();
    button("Stop");
}

} // namespace
} // namespace korrin::test
