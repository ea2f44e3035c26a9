// Charts written as their LSC element and read back, the reading defaults
// and failures, references that do not resolve, and copies of charts.
#include "PersistTestSupport.h"

#include "model/ChartXml.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <memory>

namespace korrin::test {
namespace {

// Builds charts in memory or as LSC text, runs them through SaveXML, LoadXML or Clone, and checks
// what comes out. Most checks of a whole chart compare its written text, so two charts count as
// equal when Saved gives the same string for both; checks on pointers are added because equal text
// cannot show which object a reference points to. Tests that expect success go through Read, which
// fails the test on an error text, while tests that expect an error call LoadXML themselves.
// RichChart must run before m_loop, m_ifThen or m_else are used, since it fills them.
class PersistenceTest : public PersistFixture {
protected:
    static QString Minimal(const QString& extra, const QString& mode = QStringLiteral("Universal"),
                           const QString& trace = QStringLiteral("Exact"))
    {
        // The three texts go in with one call of arg, which replaces all markers in a single pass,
        // so a percent marker inside extra would stay as it is. A caller with its own markers has
        // to fill them before passing the text in. The flags and the lists are left out on
        // purpose, so that a test sees what reading makes of their absence.
        return QStringLiteral("<LSC><ID>12</ID><Name>N</Name><Description>D</Description><Mode>%1</Mode>"
                              "<TraceKind>%2</TraceKind>%3</LSC>")
            .arg(mode, trace, extra);
    }
};

TEST_F(PersistenceTest, EveryKindOfElementReadsBackEqual)
{
    auto chart = RichChart();
    const QString written = Saved(*chart);
    auto read = Read(written);

    // Writing the chart that was read must give the first text again, which catches a value lost
    // or changed on either way. A wrong pointer with the right ID would still pass here, hence the
    // checks on objects below.
    EXPECT_TRUE(SameText(Saved(*read), written));
    EXPECT_EQ(read->ID(), "ID6003");
    EXPECT_EQ(read->OrigID(), "ID6003");
    EXPECT_EQ(Order(*read), Order(*chart));
    EXPECT_EQ(Columns(*read), Columns(*chart));
    EXPECT_EQ(Locations(*read), Locations(*chart));
    EXPECT_EQ(read->Forbiddens(), 2);
    EXPECT_EQ(read->Notes(), 2);
    EXPECT_EQ(read->AbsInstances(), 1);

    // References point into the chart that was read.
    auto loop = read->GetSubLSCByID(m_loop->ID());
    // Looked up by the ID of the original's loop, because IDs survive the round trip while the
    // objects are new. The assertion ends the test before a null pointer is used.
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->ChartEnd()->OwnerSubLSC(), loop);
    EXPECT_EQ(loop->LoopTimes(), "3");
    auto elseConstruct = read->GetSubLSCByID(m_else->ID());
    ASSERT_NE(elseConstruct, nullptr);
    EXPECT_EQ(elseConstruct->PrevBrotherLSC(), read->GetSubLSCByID(m_ifThen->ID()));
    // Forbidden elements have their own list, counted from 1 in the order RichChart added them:
    // the message first, then the condition.
    auto forbidden = std::dynamic_pointer_cast<repMessage>(read->Forbidden(1));
    ASSERT_NE(forbidden, nullptr);
    EXPECT_EQ(forbidden->ForbiddenSubchart(), loop);
    EXPECT_EQ(forbidden->ForbiddenLevel(), ForbiddenLevel::BetweenObjects);
    // Counted from the else construct's own display order: +1 is the message "else", +2 the nested
    // loop's start and +3 the message inside that loop.
    auto nested = std::dynamic_pointer_cast<repMessage>(read->Element(elseConstruct->DisplayOrder() + 3));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Label(), "nested");
    EXPECT_EQ(nested->OwnerSubLSC()->OwnerSubLSC(), elseConstruct);
    // Columns count from 1 in the order RichChart creates them: user, oven, lamp, h1. The lamp
    // sends this message, so it is instance 3.
    EXPECT_EQ(nested->FromInst(), read->Instance(3));

    // The symbolic instance's binding condition lists it; the assumption
    // link names the specification's assumption.
    auto h1 = read->Instance(4);
    ASSERT_TRUE(h1->Symbolic());
    EXPECT_EQ(h1->Quantification(), repInstance::kUniversal);
    ASSERT_NE(h1->BindingCondition(), nullptr);
    EXPECT_EQ(h1->BindingCondition()->Instance(1), h1);
    ASSERT_NE(read->DefaultAssumption(), nullptr);
    // The same assumption object is expected, not an equal one: the link is resolved against the
    // specification, which both charts share, and RichChart has added the assumption there before
    // the text is read.
    EXPECT_EQ(read->DefaultAssumption()->Assumption(), chart->DefaultAssumption()->Assumption());
    EXPECT_EQ(read->DefaultAssumption()->LSC(), read.get());
    // Display order +1 inside the loop is the message "in loop", and +2 is the assignment.
    auto assignment = std::dynamic_pointer_cast<repAssignment>(read->Element(loop->DisplayOrder() + 2));
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->OwnerSubLSC(), loop);

    // The message's variable and function term come back by ID.
    auto withVar = std::dynamic_pointer_cast<repMessage>(read->Element(4));
    // The prechart takes display orders 1 to 3 with its start, the message "pre" and its end
    // marker. The two messages recorded after it therefore stand at 4 (with the variable) and 5
    // (with the function term).
    ASSERT_NE(withVar, nullptr);
    ASSERT_NE(withVar->Variable(), nullptr);
    EXPECT_EQ(withVar->Variable()->Name(), "T");
    EXPECT_EQ(withVar->ToProperty(), m_oven->GetPropertyByID(1));
    auto withTerm = std::dynamic_pointer_cast<repMessage>(read->Element(5));
    ASSERT_NE(withTerm, nullptr);
    ASSERT_NE(withTerm->FuncInfo(), nullptr);
    EXPECT_EQ(withTerm->FuncInfo()->Label(true), "Up(P)");
}

TEST_F(PersistenceTest, ReadsAHandWrittenFixture)
{
    // The round trip above would miss a mistake that writing and reading share. Here the text
    // comes from a file, so each value is checked against something SaveXML did not produce.
    const auto loaded = xml::LoadFile(QStringLiteral(KORRIN_TEST_DATA_DIR "/chart_every_element.xml"));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    auto chart = std::make_shared<repLSC>();
    ASSERT_EQ(chart->LoadXML(loaded.document.documentElement(), ReadApp(), ReadAssumptions()), QString());

    EXPECT_EQ(chart->ID(), "ID6007");
    EXPECT_EQ(chart->Name(), "Heating");
    EXPECT_EQ(chart->Mode(), repLSC::kUniversal);
    EXPECT_FALSE(chart->ParticipateInExecution());
    EXPECT_TRUE(chart->ShowInExecution());
    EXPECT_TRUE(chart->IsTraced());
    EXPECT_FALSE(chart->IsStrict());
    EXPECT_EQ(chart->TraceKind(), repLSC::kTraceSymbolic);
    EXPECT_FALSE(chart->ShowForbidden());
    EXPECT_EQ(Columns(*chart), (QStringList{"ID0001", "ID1001", "ID1002"}));
    // Each entry reads kind:ID@display order, so 3:7@4 is the loop with ID 7 that is fetched
    // below. A display order is not unique in this list: IDs 11 and 12 both stand at 8, and IDs 14
    // and 15 both at 10.
    EXPECT_EQ(Order(*chart), (QStringList{"9:4@1", "1:5@2", "10:6@3", "3:7@4", "2:8@5", "1:9@6", "10:10@7",
                                           "4:11@8", "2:12@8", "1:13@9", "10:14@10", "5:15@10", "1:16@11",
                                           "10:17@12"}));
    EXPECT_EQ(chart->Forbiddens(), 2);
    EXPECT_EQ(chart->Notes(), 1);
    EXPECT_EQ(chart->Note(1)->Text(), "Remember");
    EXPECT_EQ(chart->AbsInstances(), 1);

    // The loop holds a message and a condition; its participants came from
    // the file.
    auto loop = chart->GetSubLSCByID(7);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopTimes(), "2");
    EXPECT_EQ(loop->Participants(), 2);
    auto oven = chart->Instance(2);
    ASSERT_NE(oven->GetElementLocation(*chart->Element(5)), nullptr);
    EXPECT_EQ(oven->GetElementLocation(*chart->Element(5))->Temperature(), Temperature::Hot);

    auto toOven = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
    ASSERT_NE(toOven, nullptr);
    // The User sends: the property is the receiver's.
    EXPECT_EQ(toOven->ToProperty(), m_oven->GetPropertyByID(1));
    EXPECT_EQ(toOven->OwnerSubLSC(), chart->PreChart());
    EXPECT_EQ(chart->GetSubLSCByID(15)->PrevBrotherLSC(), chart->GetSubLSCByID(11));

    // It writes back what it read, in the same order, less the forbidden
    // assignment that it skipped.
    QFile file(QStringLiteral(KORRIN_TEST_DATA_DIR "/chart_every_element.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is indented for readers while Saved puts nothing between the tags, so line breaks
    // and pairs of spaces go first. That has to happen before the next removal, whose search text
    // has no white space in it and could not match an indented element.
    QString expected = QString::fromUtf8(file.readAll()).remove('\n').remove(QStringLiteral("  "));
    expected.remove(QStringLiteral("<Assignment><ID>30</ID><DisplayOrder>2</DisplayOrder></Assignment>"));
    EXPECT_TRUE(SameText(Saved(*chart), expected));
}

TEST_F(PersistenceTest, MissingFlagsTakeTheirDefaults)
{
    // One file without flags per row: the mode as written, the participation expected from it and
    // the mode it is read as.
    struct Row {
        const char* mode;
        bool participate;
        int expectedMode;
    };
    // The mode is matched by exact case. The third row, "universal", is not refused but read as
    // existential, and so the chart does not participate either.
    for (const Row& row : {Row{"Universal", true, repLSC::kUniversal}, Row{"Existential", false, repLSC::kExistential},
                           Row{"universal", false, repLSC::kExistential}}) {
        // The trace kind "symbolic" is likewise accepted without an error and ends up as exact, as
        // checked below.
        auto chart = Read(Minimal(QString(), QString::fromLatin1(row.mode), "symbolic"));
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(chart->Mode(), row.expectedMode);
        EXPECT_EQ(chart->ParticipateInExecution(), row.participate);
        // With both flags missing, showing follows participation, which in turn follows the mode.
        EXPECT_EQ(chart->ShowInExecution(), row.participate);
        EXPECT_FALSE(chart->IsTraced());
        EXPECT_TRUE(chart->IsStrict());
        EXPECT_TRUE(chart->ShowForbidden());
        EXPECT_EQ(chart->TraceKind(), repLSC::kTraceExact);
        EXPECT_EQ(chart->DefaultAssumption(), nullptr);
        EXPECT_EQ(chart->ID(), "ID6012");
        EXPECT_EQ(chart->OrigID(), "ID6012");
    }
}

TEST_F(PersistenceTest, AssumptionLinkThatNamesNothingIsDropped)
{
    SpecAssumption(2);
    auto linked = Read(Minimal("<DefaultAssumptionID>ID11002</DefaultAssumptionID>"));
    ASSERT_NE(linked->DefaultAssumption(), nullptr);
    EXPECT_EQ(linked->DefaultAssumption()->Assumption()->Name(), "Assumption2");

    // Number 9 was never added to the specification. Reading still succeeds, but the link is lost
    // for good: the next save has no DefaultAssumptionID. Other references behave differently and
    // keep their IDs, see UnresolvedReferencesKeepTheirIDs.
    auto unlinked = Read(Minimal("<DefaultAssumptionID>ID11009</DefaultAssumptionID>"));
    EXPECT_EQ(unlinked->DefaultAssumption(), nullptr);
    EXPECT_FALSE(Saved(*unlinked).contains("DefaultAssumptionID"));
}

TEST_F(PersistenceTest, EmptyChartWritesEveryList)
{
    auto chart = PlainChart();
    chart->SetID("ID6004");
    chart->SetMode(repLSC::kExistential);
    // Lists without entries are written as empty elements, and the ID as its bare number, ID6004
    // becoming 4. The flags have to be written out: this existential chart is shown and not
    // strict, whereas a file that lacks those two flags would read back as not shown and strict.
    EXPECT_TRUE(SameText(Saved(*chart),
              "<LSC><ID>4</ID><Name/><Description/><Mode>Existential</Mode>"
              "<ParticipateInExecution>False</ParticipateInExecution><ShowInExecution>True</ShowInExecution>"
              "<IsTraced>False</IsTraced><IsStrict>False</IsStrict><TraceKind>Exact</TraceKind>"
              "<ShowForbidden>True</ShowForbidden><Instances/><AbsInstances/><Messages/><Conditions/>"
              "<Assignments/><SubLSCs/><Forbiddens/><Notes/></LSC>"));
}

TEST_F(PersistenceTest, ForbiddenListGoesByTag)
{
    // The assignment has no fields beyond ID and display order and shares display order 1 with the
    // message, yet neither matters, because an entry with this tag is skipped before it joins the
    // list. The message thus becomes forbidden element 1.
    const QString text = Minimal(
        "<Instances><Instance><ID>1</ID><AppObjID>ID1001</AppObjID><Position>1</Position></Instance></Instances>"
        "<Forbiddens>"
        "<Assignment><ID>5</ID><DisplayOrder>1</DisplayOrder></Assignment>"
        "<Message><ID>2</ID><FromInst>1</FromInst><ToInst>1</ToInst><MessageKind>Label</MessageKind>"
        "<Value>x</Value><DisplayOrder>1</DisplayOrder><Position>1</Position><Temperature>2</Temperature>"
        "<Symbolic>False</Symbolic><Forbidden>True</Forbidden><ForbiddenLevel>3</ForbiddenLevel>"
        "<ForbiddenScope>2</ForbiddenScope></Message>"
        "</Forbiddens>");
    auto chart = Read(text);
    ASSERT_EQ(chart->Forbiddens(), 1);
    auto message = std::dynamic_pointer_cast<repMessage>(chart->Forbidden(1));
    ASSERT_NE(message, nullptr);
    // The stored numbers map to the enumerators checked here: level 3 is AllMessages, scope 2 is
    // PreChart and temperature 2 is Hot.
    EXPECT_EQ(message->ForbiddenLevel(), ForbiddenLevel::AllMessages);
    // Read as stored: the prechart scope does not make it cold here.
    EXPECT_EQ(message->ForbiddenScope(), ForbiddenScope::PreChart);
    EXPECT_EQ(message->Temperature(), Temperature::Hot);
}

TEST_F(PersistenceTest, BadElementsAreReportedNotRead)
{
    struct Row {
        const char* what;
        QString text;
        const char* error;
    };
    const QString instance =
        "<Instances><Instance><ID>1</ID><AppObjID>ID1001</AppObjID><Position>1</Position></Instance></Instances>";
    // The display order stays open as %1, so that a row can place the message properly (1), twice
    // in one place, or behind a gap (2).
    const QString message = "<Message><ID>2</ID><FromInst>1</FromInst><ToInst>1</ToInst><MessageKind>Label"
                            "</MessageKind><Value>x</Value><DisplayOrder>%1</DisplayOrder><Position>2</Position>"
                            "<Temperature>1</Temperature><Symbolic>False</Symbolic></Message>";
    // Each text has one thing wrong, so the error can only come from that. For two elements in one
    // place the second message gets ID 3, which leaves the display order as the only clash. The
    // first two rows spell out the whole LSC because Minimal always supplies an ID and a trace
    // kind. An error inside a message is prefixed with its kind and ID, as in "Message 2:".
    const Row rows[] = {
        {"no ID", "<LSC><Name>N</Name><Description/><Mode>Universal</Mode><TraceKind>Exact</TraceKind></LSC>",
         "The LSC lacks its ID."},
        {"no trace kind", "<LSC><ID>1</ID><Name>N</Name><Description/><Mode>Universal</Mode></LSC>",
         "The LSC lacks its TraceKind."},
        {"number too big", Minimal(QString()).replace("<ID>12</ID>", "<ID>1000</ID>"),
         "The LSC number 1000 lies outside 0 to 999."},
        {"instance without column",
         Minimal("<Instances><Instance><ID>1</ID><AppObjID>ID1001</AppObjID></Instance></Instances>"),
         "The instance lacks its Position."},
        {"two elements in one place",
         Minimal(instance + "<Messages>" + message.arg(1) + message.arg(1).replace("<ID>2", "<ID>3") + "</Messages>"),
         "Two elements of the LSC have the display order 1."},
        {"a gap", Minimal(instance + "<Messages>" + message.arg(2) + "</Messages>"),
         "The elements of the LSC leave display order 1 empty."},
        {"message without value",
         Minimal(instance + "<Messages>" + message.arg(1).remove("<Value>x</Value>") + "</Messages>"),
         "Message 2: The message lacks its Value."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto chart = std::make_shared<repLSC>();
        // Read is no use here, since it expects an empty error. The whole text is compared, so
        // rewording a message in the model means changing it here too.
        EXPECT_EQ(chart->LoadXML(Parse(row.text), ReadApp(), ReadAssumptions()), QString::fromLatin1(row.error));
    }
}

TEST_F(PersistenceTest, SubchartsOfAnUnknownKindAreRefusedWithTheChartsName)
{
    // A construct with its end marker in display orders 1 and 2.
    const QString construct = "<SubLSCs><SubLSC><ID>4</ID><Kind>%1</Kind><Name/><Description/>"
                              "<DisplayOrder>1</DisplayOrder><Position>1</Position><SubChartEnd><ID>5</ID>"
                              "<DisplayOrder>2</DisplayOrder><Position>2</Position></SubChartEnd>"
                              "<InstanceIDs/></SubLSC></SubLSCs>";
    // These kinds can stand alone as a construct. The two elements counted at the end are the
    // construct and its end marker.
    for (const int kind : {3, 4, 9}) {
        SCOPED_TRACE(kind);
        auto chart = Read(Minimal(construct.arg(kind)));
        // What was read is written back and reads again.
        auto again = Read(Saved(*chart));
        EXPECT_EQ(Saved(*again), Saved(*chart));
        EXPECT_EQ(again->Elements(), 2);
    }
    // Being a known element kind is not enough: 1 is the kind of a message and 10 that of an end
    // marker, and both are refused just like 99. The error names the chart by Minimal's name N and
    // the construct by its ID 4.
    for (const int kind : {0, 1, 2, 6, 10, 12, 99}) {
        SCOPED_TRACE(kind);
        auto chart = std::make_shared<repLSC>();
        EXPECT_EQ(chart->LoadXML(Parse(Minimal(construct.arg(kind))), ReadApp(), ReadAssumptions()),
                  QStringLiteral("The subchart 4 of the LSC \"N\" has the kind %1, which is not a subchart kind.")
                      .arg(kind));
    }
}

TEST_F(PersistenceTest, NumbersOutsideTheirRangeAreToldApartFromText)
{
    struct Row {
        QString text;
        const char* error;
    };
    // Three outcomes are kept apart: a number outside 16 bits, even one with twenty digits, is
    // reported as out of range; "12a" is reported as no number; and a value such as 1000, which
    // passes this check, is refused elsewhere by the narrower limit of 0 to 999. The note's row
    // shows that the same check covers elements inside the chart.
    const Row rows[] = {
        {Minimal(QString()).replace("<ID>12</ID>", "<ID>65535</ID>"), "The ID of the LSC lies outside -32768 to 32767: \"65535\"."},
        {Minimal(QString()).replace("<ID>12</ID>", "<ID>-99999999999999999999</ID>"),
         "The ID of the LSC lies outside -32768 to 32767: \"-99999999999999999999\"."},
        {Minimal(QString()).replace("<ID>12</ID>", "<ID>12a</ID>"), "The ID of the LSC is not a number: \"12a\"."},
        {Minimal("<Notes><Note><ID>40000</ID></Note></Notes>"), "The ID of the note lies outside -32768 to 32767: \"40000\"."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        auto chart = std::make_shared<repLSC>();
        EXPECT_EQ(chart->LoadXML(Parse(row.text), ReadApp(), ReadAssumptions()), QString::fromLatin1(row.error));
    }
}

TEST_F(PersistenceTest, ParticipantListsNestedDeeplyAreWalkedWithoutRecursion)
{
    // InstID elements nested twenty thousand deep, walked on a thread with a
    // small stack: a walk that recursed once per level would overflow it.
    QDomDocument doc;
    QDomElement list = doc.createElement("InstanceIDs");
    doc.appendChild(list);
    QDomNode parent = list;
    constexpr int kDepth = 20000;
    // Each new element becomes the parent of the next, so the tree is built in a loop and grows
    // one level per pass.
    for (int i = 0; i < kDepth; ++i) {
        QDomElement id = doc.createElement("InstID");
        parent = parent.appendChild(id);
    }
    std::size_t found = 0;
    // The lambda refers to list and found in this frame, so the thread has to finish before they
    // go away. The count is read only after wait has returned, which also makes the thread's write
    // visible here.
    std::unique_ptr<QThread> walker(QThread::create([&] { found = chartxml::DescendantsNamed(list, "InstID").size(); }));
    // Must be set before start to have an effect. 256 KiB shared by 20000 levels leaves about 13
    // bytes a level, far less than a call frame needs.
    walker->setStackSize(256 * 1024);
    walker->start();
    ASSERT_TRUE(walker->wait(QDeadlineTimer(60000)));
    EXPECT_EQ(found, static_cast<std::size_t>(kDepth));
}

TEST_F(PersistenceTest, UnresolvedReferencesKeepTheirIDs)
{
    // No application object ID1999, no variable 77 of the chart, no
    // property 9 of the sender.
    const QString text = Minimal(
        "<Instances><Instance><ID>1</ID><AppObjID>ID1999</AppObjID><Position>1</Position>"
        "<Symbolic>False</Symbolic><InstanceLocations/></Instance></Instances>"
        "<Messages><Message><ID>2</ID><FromInst>1</FromInst><ToInst>8</ToInst><ToProperty>9</ToProperty>"
        "<MessageKind>Changed</MessageKind><Value>x</Value><DisplayOrder>1</DisplayOrder>"
        "<Position>2</Position><Temperature>2</Temperature><VarID>77</VarID>"
        "<MethodInfo><Object>ID1999</Object><Method>4</Method><Parameters><Param1>78</Param1></Parameters>"
        "</MethodInfo><Symbolic>True</Symbolic><Forbidden>False</Forbidden></Message></Messages>");
    // None of the dangling references is a reading error. The getters below return null for them,
    // so callers must check, while the label falls back on the stored value.
    auto chart = Read(text);
    auto message = std::dynamic_pointer_cast<repMessage>(chart->Element(1));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ToInst(), nullptr);
    EXPECT_EQ(message->ToProperty(), nullptr);
    EXPECT_EQ(message->Variable(), nullptr);
    EXPECT_EQ(message->Label(), "x");
    const QString written = Saved(*chart);
    // The message remembers the IDs it could not resolve and writes them again, so opening and
    // saving a chart does not lose references to objects that are absent at the time.
    EXPECT_TRUE(written.contains("<ToInst>8</ToInst><ToProperty>9</ToProperty>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<VarID>77</VarID>"));
    EXPECT_TRUE(written.contains("<MethodInfo><Object>ID1999</Object><Method>4</Method><Parameters><Param1>78"
                                 "</Param1></Parameters></MethodInfo>"))
        << written.toStdString();
    EXPECT_TRUE(SameText(Saved(*Read(written)), written));
}

TEST_F(PersistenceTest, UnknownVariableTypeIsWrittenBackAsRead)
{
    struct Row {
        const char* typeID;
        const char* written;
    };
    // The type's ID survives even when it names no known type. It is not replaced by ID10000,
    // which is what a variable without any type writes, as the last check shows.
    for (const Row& row : {Row{"ID10077", "ID10077"}, Row{"ID10000", "ID10000"}}) {
        SCOPED_TRACE(row.typeID);
        repVariable variable;
        ASSERT_EQ(variable.LoadXML(Parse(QStringLiteral("<Variable><ID>3</ID><LSCID>ID6001</LSCID><strName>X3"
                                                        "</strName><strValue>0</strValue><TypeID>%1</TypeID>"
                                                        "</Variable>")
                                             .arg(QString::fromLatin1(row.typeID))),
                                   *Singletons::Get<repRepository>().Application()),
                  QString());
        QDomDocument doc;
        EXPECT_EQ(xml::DescendantText(variable.SaveXML(doc), "TypeID"), QString::fromLatin1(row.written));
    }
    // A variable without type is written with EngineVariant's ID.
    QDomDocument doc;
    EXPECT_EQ(xml::DescendantText(repVariable().SaveXML(doc), "TypeID"), "ID10000");
}

TEST_F(PersistenceTest, CopyKeepsOrigIDAndGetsItsOwnVariables)
{
    auto chart = RichChart();
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // The cursor is moved into the middle and tracing switched on so that the copy has something
    // to differ from: it must start untraced and with its cursor at the end.
    chart->Cursor()->SetDisplayOrder(4);
    chart->SetIsTraced(true);
    auto copy = chart->Clone("ID6010");
    auto copyOfCopy = copy->Clone("ID6011");

    EXPECT_EQ(copy->ID(), "ID6010");
    EXPECT_EQ(copy->OrigID(), "ID6003");
    // A copy of a copy names the first chart, not the one it was cloned from.
    EXPECT_EQ(copyOfCopy->OrigID(), "ID6003");
    EXPECT_FALSE(copy->IsTraced());
    EXPECT_EQ(copy->Cursor()->PositionKind(), clsCursor::kMainEnd);
    EXPECT_EQ(Order(*copy), Order(*chart));
    EXPECT_EQ(Locations(*copy), Locations(*chart));
    // Written out, the copy differs only in its number (and its trace flag).
    chart->SetIsTraced(false);
    // The search text includes the LSC tag, so an element inside the chart that happens to have ID
    // 10 is left alone.
    EXPECT_TRUE(SameText(Saved(*copy).replace("<LSC><ID>10</ID>", "<LSC><ID>3</ID>"), Saved(*chart)));

    // Its constructs and end markers are its own.
    auto loop = copy->GetSubLSCByID(m_loop->ID());
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop, m_loop);
    // The end marker reached through the construct must be the very object in the copy's element
    // list; a pointer left on the original's marker would fail here.
    EXPECT_EQ(copy->Element(loop->ChartEnd()->DisplayOrder()), loop->ChartEnd());
    EXPECT_EQ(std::dynamic_pointer_cast<repMessage>(copy->Forbidden(1))->ForbiddenSubchart(), loop);

    // A link of its own to the same assumption; a binding condition of its
    // own that lists its own instance.
    ASSERT_NE(copy->DefaultAssumption(), nullptr);
    EXPECT_NE(copy->DefaultAssumption(), chart->DefaultAssumption());
    EXPECT_EQ(copy->DefaultAssumption()->LSC(), copy.get());
    EXPECT_EQ(copy->DefaultAssumption()->Assumption(), chart->DefaultAssumption()->Assumption());
    auto h1 = copy->Instance(4);
    ASSERT_NE(h1->BindingCondition(), nullptr);
    EXPECT_NE(h1->BindingCondition(), chart->Instance(4)->BindingCondition());
    EXPECT_EQ(h1->BindingCondition()->Instance(1), h1);

    // The message's variable is a variable of the copy.
    auto variable = std::dynamic_pointer_cast<repMessage>(copy->Element(4))->Variable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->LSCID(), "ID6010");
    EXPECT_EQ(variable->Name(), "T");
    // Variable IDs are numbered within a chart: the texts compared above are equal, so the copy's
    // variable has the same ID as the original's. Looking that ID up for the original chart must
    // therefore give a different object.
    EXPECT_NE(Table().GetVariableByID(*chart, variable->ID()), variable);
}

TEST_F(PersistenceTest, CopyParticipatesByMode)
{
    struct Row {
        int mode;
        bool participate;
        bool expected;
    };
    // Each row sets the flag to the opposite of what its mode implies, which proves that the copy
    // takes participation from the mode and ignores the source's flag.
    for (const Row& row : {Row{repLSC::kExistential, true, false}, Row{repLSC::kUniversal, false, true}}) {
        auto chart = PlainChart();
        chart->SetMode(row.mode);
        chart->SetParticipateInExecution(row.participate);
        EXPECT_EQ(chart->Clone("ID6020")->ParticipateInExecution(), row.expected);
    }
}

} // namespace
} // namespace korrin::test
