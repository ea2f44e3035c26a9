// The run and its events: the exact text of the run file and of one event,
// reading back (renumbering, event kinds, the property's owner or none,
// method events with and without parameters), refusal of texts and files that do
// not match the loaded model, the list lines, pruning and reordering, and
// building played messages from events.
#include "RunsTestSupport.h"

#include "XmlUtil.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

// The tests here share the application built by the base fixture, whose objects appear in the
// texts by ID: ID0001 is the User, ID0002 the Env, ID1001 the Lamp and ID1002 the Dial. Expected
// texts spell these IDs and the property and method numbers out, so a change to that application
// breaks the literals in this class.
class RunFileTest : public RunsFixture {
protected:
    // Returns the document even when the text does not parse: a gtest ASSERT needs a function that
    // returns void, so only an EXPECT can stand here. The caller goes on after a failure and then
    // fails on what LoadXML makes of the document.
    static QDomDocument Parse(const QString& text)
    {
        const xml::LoadResult loaded = xml::LoadText(text);
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document;
    }
    // Puts the ID first and appends the rest after the number has been filled in, so a place
    // marker in `rest` is never taken for the ID's. Callers fill in their own markers before they
    // pass the text.
    static QString EventText(int id, const QString& rest)
    {
        return QStringLiteral("<RunEvent><ID>%1</ID>").arg(id) + rest + QStringLiteral("</RunEvent>");
    }
};

// Pins the smallest run file by its exact text, then reads it back into a second run, so that
// writer and reader are each held to the same form.
TEST_F(RunFileTest, EmptyRunIsWrittenWithEmptyEventListAndReadsBack)
{
    clsRun run;
    // A new run has ID 0, and an empty name is still written, as an empty element. The reader
    // depends on that: a file with no Name at all is refused, as a later test shows.
    EXPECT_EQ(run.FileText(), QStringLiteral("<Run><ID>0</ID><Name/><RunEvents/></Run>"));
    run.SetName(QStringLiteral("Morning <check> & more"));
    const QString text = run.FileText();
    // Only the opening angle bracket and the ampersand are escaped. The closing bracket stays as
    // it is, so a writer that also escaped it would break this comparison.
    EXPECT_EQ(text, QStringLiteral("<Run><ID>0</ID><Name>Morning &lt;check> &amp; more</Name><RunEvents/></Run>"));

    clsRun read;
    ASSERT_EQ(read.LoadXML(Parse(text)), QString());
    EXPECT_EQ(read.Name(), run.Name());
    EXPECT_EQ(read.RunEvents(), 0);
    // With no events the next ID is 1, so the numbering of a run that was read starts as that of a
    // new one does.
    EXPECT_EQ(read.NextRunEventID(), 1);

    // A run without RunEvents keeps its ID and name; <Value/> and
    // <Value></Value> are alike.
    clsRun bare;
    ASSERT_EQ(bare.LoadXML(Parse(QStringLiteral("<Run><ID>12</ID><Name>N</Name></Run>"))), QString());
    EXPECT_EQ(bare.ID(), 12);
    EXPECT_EQ(bare.Name(), QStringLiteral("N"));
    EXPECT_EQ(bare.RunEvents(), 0);
}

// Builds a run with one event of each form (a property sent, a property received, a call with
// parameters, a call without), compares the whole text, and then reads that text and writes it
// again.
TEST_F(RunFileTest, EventsAreWrittenExactlyAndRoundTrip)
{
    clsRun run;
    run.SetName(QStringLiteral("R"));
    ASSERT_TRUE(run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("On"))));
    ASSERT_TRUE(run.AddRunEvent(PropertyEvent(Lamp(), User(), QStringLiteral("Off"), clsRunEvent::kReceive)));
    ASSERT_TRUE(run.AddRunEvent(BlinkEvent(QStringLiteral("3"), QStringLiteral("red"))));
    // Neither a value nor an event kind is set, so this event also pins the defaults: the expected
    // text has an empty Value and the kind Send.
    auto reset = std::make_shared<clsRunEvent>();
    reset->SetFromObj(Env());
    reset->SetToObj(Lamp());
    reset->SetMethod(Lamp()->GetMethodByID(2));
    ASSERT_TRUE(run.AddRunEvent(reset));

    // AddRunEvent gave the IDs 1 to 4 in the order of adding. A call holds its arguments twice, as
    // readable text in Value and one by one in Param1 and Param2. In ItemNames an item is listed
    // once however many events use it: the Lamp's property Value serves events 1 and 2 but has one
    // entry. The User and the Env get no entry.
    const QString expected = QStringLiteral(
        "<Run><ID>0</ID><Name>R</Name><RunEvents>"
        "<RunEvent><ID>1</ID><Value>On</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
        "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty></RunEvent>"
        "<RunEvent><ID>2</ID><Value>Off</Value><EventKind>Recv</EventKind><FromObjID>ID1001</FromObjID>"
        "<ToObjID>ID0001</ToObjID><ToProperty>1</ToProperty></RunEvent>"
        "<RunEvent><ID>3</ID><Value>Blink(3,red)</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
        "<ToObjID>ID1001</ToObjID><Method>1</Method><Param1>3</Param1><Param2>red</Param2></RunEvent>"
        "<RunEvent><ID>4</ID><Value/><EventKind>Send</EventKind><FromObjID>ID0002</FromObjID>"
        "<ToObjID>ID1001</ToObjID><Method>2</Method></RunEvent>"
        "</RunEvents>"
        // What each number the run names meant as it was written.
        "<ItemNames><ItemName><ID>ID1001</ID><Name>GUI object Lamp</Name></ItemName>"
        "<ItemName><ID>ID1001</ID><Number>1</Number><Name>property Value</Name><Of>GUI object Lamp</Of></ItemName>"
        "<ItemName><ID>ID1001</ID><Number>1</Number><Name>method Blink</Name><Of>GUI object Lamp</Of></ItemName>"
        "<ItemName><ID>ID1001</ID><Number>2</Number><Name>method Reset</Name><Of>GUI object Lamp</Of></ItemName>"
        "</ItemNames></Run>");
    // Compared as std::string, so that a failure prints the two texts in readable form.
    EXPECT_EQ(run.FileText().toStdString(), expected.toStdString());

    clsRun read;
    ASSERT_EQ(read.LoadXML(Parse(expected)), QString());
    // Writing what was just read must give the same text, ItemNames included. This catches a
    // detail that is lost in reading even if no getter below asks for it.
    EXPECT_EQ(read.FileText().toStdString(), expected.toStdString());
    ASSERT_EQ(read.RunEvents(), 4);
    EXPECT_EQ(read.RunEvent(2)->EventKind(), clsRunEvent::kReceive);
    EXPECT_EQ(read.RunEvent(3)->ParamValue(2), QStringLiteral("red"));
    EXPECT_EQ(read.RunEvent(4)->Method()->Name(), QStringLiteral("Reset"));

    // One event alone is the unit exchanged with a peer; a new event has ID 0.
    auto lone = BlinkEvent(QStringLiteral("1"), QStringLiteral("a&b"));
    // The ID is 0 because only adding the event to a run numbers it. The ampersand is escaped in
    // the Value and again in Param2, since both carry the argument.
    EXPECT_EQ(lone->Text(), QStringLiteral("<RunEvent><ID>0</ID><Value>Blink(1,a&amp;b)</Value><EventKind>Send</EventKind>"
                                           "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><Method>1</Method>"
                                           "<Param1>1</Param1><Param2>a&amp;b</Param2></RunEvent>"));
    clsRunEvent back;
    ASSERT_EQ(back.ReadText(lone->Text().toUtf8()), QString());
    EXPECT_EQ(back.Text(), lone->Text());
}

// The named kinds stand for the numbers that files hold and play-out
// passes: an event kind set by name is written and read back as the file
// has it, an element's named kind is its code, and a mark set by name is
// the mode play-out and the drawing read.
// What a run's events name keeps its meaning: a file whose record says a
// number meant an item the application now holds under another number
// follows it as it is read (counted as followed); a number an item itself
// takes in place under the held run (a merge giving the work's property
// another number) is told as a move, once.
TEST_F(RunFileTest, ARunFollowsWhatItsNumbersMeantAndTellsANumberTakenInPlace)
{
    // The event names property 9, a number the Lamp does not have. ItemNames says that 9 stood for
    // the Lamp's property Value, so the reader can look the property up by its name and arrive at
    // the one now numbered 1. Without that record an unknown number is an error, as the malformed
    // events further down show.
    const QString file = QStringLiteral(
        "<Run><ID>0</ID><Name>R</Name><RunEvents>"
        "<RunEvent><ID>1</ID><Value>2</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
        "<ToObjID>ID1001</ToObjID><ToProperty>9</ToProperty></RunEvent></RunEvents>"
        "<ItemNames><ItemName><ID>ID1001</ID><Number>9</Number><Name>property Value</Name>"
        "<Of>GUI object Lamp</Of></ItemName></ItemNames></Run>");
    clsRun read;
    ASSERT_EQ(read.LoadXML(Parse(file)), QString());
    ASSERT_EQ(read.RunEvents(), 1);
    EXPECT_EQ(read.RunEvent(1)->ToProperty(), Lamp()->GetPropertyByID(1));
    EXPECT_TRUE(read.FollowedOnRead());
    // Following a number by its recorded name is a definite match, so it is reported by
    // FollowedOnRead alone and leaves nothing in the list of doubtful items.
    EXPECT_TRUE(read.UnsureOnRead().isEmpty());

    clsRun run;
    ASSERT_TRUE(run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("On"))));
    EXPECT_TRUE(run.MovedSinceNoted().isEmpty());
    const std::shared_ptr<repProperty> property = Lamp()->GetPropertyByID(1);
    // Renumbers the very object the event refers to. The event still points to it, so nothing is
    // lost, but the number noted for it was 1 and is now 7, and that difference is what
    // MovedSinceNoted reports.
    property->SetID(7);
    EXPECT_EQ(run.MovedSinceNoted(), QStringList{QStringLiteral("the property Value of GUI object Lamp, now 7 (event 1)")});
    // Takes the present numbers as the new base for comparison, so the same move is not reported a
    // second time.
    run.NoteNames();
    EXPECT_TRUE(run.MovedSinceNoted().isEmpty());
    property->SetID(1);
}

// Runs three tables, each pairing a named kind with its number. The numbers are written as
// literals where files or other code depend on them, so reordering an enum makes a row fail.
TEST_F(RunFileTest, NamedKindsKeepTheNumbersOfFilesAndPlayOut)
{
    const struct {
        MessageEvent kind;
        int code;
        const char* text;
    } events[] = {
        {MessageEvent::Send, clsRunEvent::kSend, "<EventKind>Send</EventKind>"},
        {MessageEvent::Receive, clsRunEvent::kReceive, "<EventKind>Recv</EventKind>"},
    };
    // The rows above compare the named kinds with these constants only. The literals 1 and 2 fix
    // the constants themselves.
    EXPECT_EQ(clsRunEvent::kSend, 1);
    EXPECT_EQ(clsRunEvent::kReceive, 2);
    for (const auto& e : events) {
        SCOPED_TRACE(e.text);
        auto event = PropertyEvent(User(), Lamp(), QStringLiteral("On"));
        // The kind is set by name and read as a number, and after a trip through the text it is
        // read both ways, so a mismatch in either direction shows.
        event->SetEventKind(e.kind);
        EXPECT_EQ(event->EventKind(), e.code);
        EXPECT_TRUE(event->Text().contains(QLatin1String(e.text))) << event->Text().toStdString();
        clsRunEvent back;
        ASSERT_EQ(back.ReadText(event->Text().toUtf8()), QString());
        EXPECT_EQ(back.Event(), e.kind);
        EXPECT_EQ(back.EventKind(), e.code);
    }

    auto construct = std::make_shared<repSubLSC>();
    // One class, repSubLSC, stands for several kinds of construct, so the kind has to be set
    // before the row below can expect IfThen with the number 4. The other elements in the table
    // get their kind from their class.
    construct->SetKind(LSCKind::IfThen);
    const struct {
        std::shared_ptr<ILSCElement> element;
        ElementKind kind;
        int code;
    } elements[] = {
        {std::make_shared<repMessage>(), ElementKind::Message, 1},
        {std::make_shared<repCondition>(), ElementKind::Condition, 2},
        {construct, ElementKind::IfThen, 4},
        {std::make_shared<repSubChartEnd>(), ElementKind::SubChartEnd, 10},
        {std::make_shared<repAssignment>(), ElementKind::Assignment, 12},
    };
    for (const auto& e : elements) {
        SCOPED_TRACE(e.code);
        // The same kind is reached by three ways, the element's named kind, its number and the
        // conversion by Code, and all three must agree.
        EXPECT_EQ(e.element->ElemKind(), e.kind);
        EXPECT_EQ(e.element->Kind(), e.code);
        EXPECT_EQ(Code(e.kind), e.code);
    }
    EXPECT_TRUE(LSCKind::IsSubLSCKind(ElementKind::PreChart));
    // The end marker of a subchart is an element of its own and does not count as a subchart,
    // though its name suggests it.
    EXPECT_FALSE(LSCKind::IsSubLSCKind(ElementKind::SubChartEnd));

    const struct {
        ExecMark mark;
        int mode;
    } marks[] = {
        {ExecMark::Rest, 0}, {ExecMark::MatchedReceive, 1}, {ExecMark::MatchedSend, 2},
        {ExecMark::Received, 3}, {ExecMark::NextStep, 4},
    };
    // The two objects are used in opposite directions: the message is marked by name and read by
    // number, the instance marked by number and read by name. Both are reused for all rows, so
    // each mark must fully replace the one before.
    repMessage message;
    repInstance instance;
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mode);
        message.SetMark(m.mark);
        EXPECT_EQ(message.ExecMode(), m.mode);
        instance.SetExecMode(m.mode);
        EXPECT_EQ(instance.Mark(), m.mark);
    }
}

// The file's IDs 7, 3 and 9 are out of order and have gaps. Reading ignores them and numbers by
// position, giving 1, 2 and 3.
TEST_F(RunFileTest, ReadingRenumbersAndAppends)
{
    const QString file = QStringLiteral("<Run><ID>5</ID><Name>x</Name><RunEvents>")
        + EventText(7, QStringLiteral("<Value>a</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
                                      "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"))
        + EventText(3, QStringLiteral("<Value>b</Value><EventKind>send</EventKind><FromObjID>ID0001</FromObjID>"
                                      "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"))
        + EventText(9, QStringLiteral("<Value></Value><EventKind>Recv</EventKind><FromObjID>ID1001</FromObjID>"
                                      "<ToObjID>ID0001</ToObjID><ToProperty>1</ToProperty>"))
        + QStringLiteral("</RunEvents></Run>");
    clsRun run;
    ASSERT_EQ(run.LoadXML(Parse(file)), QString());
    ASSERT_EQ(run.RunEvents(), 3);
    EXPECT_EQ(run.ID(), 5);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(run.RunEvent(i)->ID(), i);
    // Only the exact text "Send" is a send event.
    EXPECT_EQ(run.RunEvent(1)->EventKind(), clsRunEvent::kSend);
    // The file says "send" in small letters, which is not refused but read as a receive. The
    // comparison is case-sensitive and everything else falls to the receive side.
    EXPECT_EQ(run.RunEvent(2)->EventKind(), clsRunEvent::kReceive);
    // QString's comparison treats a null and an empty string as equal, so this accepts either for
    // an empty Value.
    EXPECT_EQ(run.RunEvent(3)->Value(), QString());

    // Reading into a run that holds events numbers on from its largest ID.
    ASSERT_EQ(run.LoadXML(Parse(file)), QString());
    // LoadXML appends and does not replace: three events held and three read make six, and the new
    // ones are numbered 4 to 6. A caller that wants only the file's events must start from an
    // empty run.
    EXPECT_EQ(run.RunEvents(), 6);
    EXPECT_EQ(run.RunEvent(6)->ID(), 6);
}

// The file gives only a property number, and here it is 1 in each row, so the owner must be worked
// out from the two ends of the event. The last row tells the rule apart from a simple "the
// receiver owns it": from Dial to Lamp, number 1 is Dial's Level and not Lamp's Value.
TEST_F(RunFileTest, PropertyBelongsToReceiverForUserAndEnvElseToSender)
{
    struct Case {
        const char* from;
        const char* to;
        const char* owner;
        const char* name;
    } cases[] = {
        {"ID0001", "ID1001", "Lamp", "Value"}, // the User changes Lamp
        {"ID0002", "ID1002", "Dial", "Level"}, // the Env changes Dial
        {"ID1001", "ID0001", "Lamp", "Value"}, // Lamp shows its value
        {"ID1002", "ID1001", "Dial", "Level"}, // Dial sends its own Level
    };
    for (const Case& c : cases) {
        clsRunEvent e;
        const QString text = EventText(1, QStringLiteral("<Value>v</Value><EventKind>Send</EventKind><FromObjID>%1</FromObjID>"
                                                         "<ToObjID>%2</ToObjID><ToProperty>1</ToProperty>")
                                              .arg(QLatin1String(c.from), QLatin1String(c.to)));
        ASSERT_EQ(e.ReadText(text.toUtf8()), QString()) << c.from << c.to;
        // The owner is turned into a std::string before it is compared, because comparing two
        // character pointers would compare addresses and not text.
        EXPECT_EQ(e.ToProperty(), Object(c.owner == std::string("Lamp") ? "ID1001" : "ID1002")->GetPropertyByID(1));
        EXPECT_EQ(e.ToProperty()->Name(), QLatin1String(c.name));
        // Written back unchanged.
        EXPECT_EQ(e.Text(), text);
    }
}

// Both an empty element and one with a single blank count as no property. This holds for
// ToProperty only: an empty Method is an error, as the table of malformed events has it.
TEST_F(RunFileTest, AnEmptyToPropertyNamesNoProperty)
{
    // As a checker prints it for a message without target property.
    for (const QString& empty : {QStringLiteral("<ToProperty></ToProperty>"), QStringLiteral("<ToProperty> </ToProperty>")}) {
        clsRunEvent e;
        const QString text = EventText(3, QStringLiteral("<Value/><EventKind>Recv</EventKind><FromObjID>ID0001</FromObjID>"
                                                         "<ToObjID>ID1001</ToObjID>")
                                              + empty);
        ASSERT_EQ(e.ReadText(text.toUtf8()), QString()) << empty.toStdString();
        EXPECT_EQ(e.ToProperty(), nullptr);
        EXPECT_EQ(e.ToObj(), Object("ID1001"));
        EXPECT_EQ(e.EventKind(), clsRunEvent::kReceive);
    }
}

TEST_F(RunFileTest, MalformedOrUnknownEventsAreRefusedAndLeaveTheEventUnchanged)
{
    // Holds all that an event must have but no property or method, so a row can append a single
    // bad target and be refused for that alone.
    const QString good = QStringLiteral("<Value>v</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
                                        "<ToObjID>ID1001</ToObjID>");
    // Two rows need a second look. 40000 is a valid integer but exceeds 32767, the largest signed
    // 16-bit number. Method 1 is Blink, which takes two parameters, so a call with Param1 alone is
    // incomplete.
    struct Case {
        const char* why;
        QString text;
    } cases[] = {
        {"not XML", QStringLiteral("<RunEvent><ID>1</ID>")},
        {"empty", QString()},
        {"another root", QStringLiteral("<Run><ID>1</ID></Run>")},
        {"no ID", QStringLiteral("<RunEvent>") + good + QStringLiteral("<ToProperty>1</ToProperty></RunEvent>")},
        {"no Value", EventText(1, QStringLiteral("<EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID>"))},
        {"no EventKind", EventText(1, QStringLiteral("<Value/><FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID>"))},
        {"no sender", EventText(1, QStringLiteral("<Value/><EventKind>Send</EventKind><ToObjID>ID1001</ToObjID>"))},
        {"no receiver", EventText(1, QStringLiteral("<Value/><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"))},
        {"ID not a number", QStringLiteral("<RunEvent><ID>one</ID>") + good + QStringLiteral("</RunEvent>")},
        {"ID past 16 bits", QStringLiteral("<RunEvent><ID>40000</ID>") + good + QStringLiteral("</RunEvent>")},
        {"unknown sender", EventText(1, QStringLiteral("<Value/><EventKind>Send</EventKind><FromObjID>ID1099</FromObjID><ToObjID>ID1001</ToObjID>"))},
        {"unknown receiver", EventText(1, QStringLiteral("<Value/><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>nobody</ToObjID>"))},
        {"unknown property", EventText(1, good + QStringLiteral("<ToProperty>7</ToProperty>"))},
        {"property not a number", EventText(1, good + QStringLiteral("<ToProperty>1x</ToProperty>"))},
        {"unknown method", EventText(1, good + QStringLiteral("<Method>9</Method>"))},
        {"method not a number", EventText(1, good + QStringLiteral("<Method></Method>"))},
        {"missing parameter", EventText(1, good + QStringLiteral("<Method>1</Method><Param1>2</Param1>"))},
    };
    for (const Case& c : cases) {
        // The event starts out complete and with a value found in no row, so that a field
        // overwritten before the refusal would show when its text is compared.
        auto e = PropertyEvent(User(), Lamp(), QStringLiteral("kept"));
        const QString before = e->Text();
        // ReadText returns the error message, and an empty string on success. The test asks only
        // that there is a message and leaves its wording open.
        EXPECT_FALSE(e->ReadText(c.text.toUtf8()).isEmpty()) << c.why;
        EXPECT_EQ(e->Text(), before) << c.why;
    }
}

TEST_F(RunFileTest, InvalidRunFilesAreRefusedAndLeaveTheRunUnchanged)
{
    const QString event = EventText(1, QStringLiteral("<Value>a</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
                                                      "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"));
    QString thousandAndOne = QStringLiteral("<Run><ID>1</ID><Name>big</Name><RunEvents>");
    // One event more than the capacity. They all carry the ID 1, which does not matter, since
    // reading numbers events afresh; the count is what gets the file refused.
    for (int i = 0; i < clsRun::kCapacity + 1; ++i)
        thousandAndOne += event;
    thousandAndOne += QStringLiteral("</RunEvents></Run>");
    // In the row "only the events' IDs" the run has no ID of its own although an ID stands deeper
    // in the text, so a reader that searched all descendants would wrongly accept it. In "a bad
    // event" the first event is good, so a reader that added events as it went would leave that
    // one behind.
    struct Case {
        const char* why;
        QString text;
    } cases[] = {
        {"no Run", QStringLiteral("<Other><ID>1</ID><Name>n</Name></Other>")},
        {"no Name", QStringLiteral("<Run><ID>1</ID><RunEvents/></Run>")},
        {"only the events' IDs", QStringLiteral("<Run><Name>n</Name><RunEvents>") + event + QStringLiteral("</RunEvents></Run>")},
        {"ID not a number", QStringLiteral("<Run><ID>x</ID><Name>n</Name></Run>")},
        {"a bad event", QStringLiteral("<Run><ID>1</ID><Name>n</Name><RunEvents>") + event
                            + QStringLiteral("<RunEvent><ID>2</ID></RunEvent></RunEvents></Run>")},
        {"not an event", QStringLiteral("<Run><ID>1</ID><Name>n</Name><RunEvents><Note/></RunEvents></Run>")},
        {"more than a run holds", thousandAndOne},
    };
    for (const Case& c : cases) {
        // Each row gets a new run with an ID, a name and an event of its own. FileText covers all
        // three, so one comparison shows whether a refused file changed any of them.
        clsRun run;
        run.SetID(4);
        run.SetName(QStringLiteral("mine"));
        run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("1")));
        const QString before = run.FileText();
        EXPECT_FALSE(run.LoadXML(Parse(c.text)).isEmpty()) << c.why;
        EXPECT_EQ(run.FileText(), before) << c.why;
    }
}

TEST_F(RunFileTest, ValuesOfBlanksOnlyReadBackAsTheyWereWritten)
{
    // A value, a call's parameters and the run's name, each only blanks.
    const QString values[] = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"),
                              QStringLiteral("  \n\t "), QStringLiteral("\r"), QStringLiteral("\r\n")};
    for (const QString& value : values) {
        // The value is traced as hex digits, because blanks would be invisible in a failure
        // message.
        SCOPED_TRACE(value.toUtf8().toHex().toStdString());
        clsRun run;
        run.SetName(value);
        run.AddRunEvent(PropertyEvent(User(), Lamp(), value));
        run.AddRunEvent(BlinkEvent(value, value));
        // An XML parser turns a raw carriage return, alone or before a line feed, into a line
        // feed. The rows with a carriage return therefore read back equal only if it was not
        // written raw. Text made only of blanks is also what a parser may drop between elements,
        // so the reader must keep it here.
        const QString text = run.FileText();
        clsRun read;
        ASSERT_EQ(read.LoadXML(Parse(text)), QString());
        EXPECT_EQ(read.Name(), value);
        EXPECT_EQ(read.RunEvent(1)->Value(), value);
        EXPECT_EQ(read.RunEvent(2)->ParamValue(1), value);
        EXPECT_EQ(read.RunEvent(2)->ParamValue(2), value);
        EXPECT_EQ(read.FileText(), text);
        // One event alone, as a peer sends it.
        clsRunEvent back;
        ASSERT_EQ(back.ReadText(run.RunEvent(2)->Text().toUtf8()), QString());
        EXPECT_EQ(back.Text(), run.RunEvent(2)->Text());
    }
    // Held in CDATA, saved, and read again: the same blanks.
    const QString cdata = QStringLiteral("<Run><ID>1</ID><Name><![CDATA[ ]]></Name><RunEvents>")
        + EventText(1, QStringLiteral("<Value><![CDATA[\t]]></Value><EventKind>Send</EventKind><FromObjID>ID0001"
                                      "</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"))
        + QStringLiteral("</RunEvents></Run>");
    clsRun fromCdata;
    ASSERT_EQ(fromCdata.LoadXML(Parse(cdata)), QString());
    clsRun again;
    // The second read starts from the text the run itself wrote, so the blanks must survive the
    // writer's own form too and not only the CDATA sections of the first text.
    ASSERT_EQ(again.LoadXML(Parse(fromCdata.FileText())), QString());
    EXPECT_EQ(again.Name(), QStringLiteral(" "));
    EXPECT_EQ(again.RunEvent(1)->Value(), QStringLiteral("\t"));
    EXPECT_EQ(again.FileText(), fromCdata.FileText());
}

TEST_F(RunFileTest, ACharacterNoXmlCanCarryIsNamedSoThatItIsNeverWritten)
{
    struct Case {
        QString text;
        const char* named; // nullptr: writable
    };
    // The literal is split after the escape because b is a hex digit and would otherwise be read
    // as part of it. The surrogate 0xD800 is refused because it stands alone: the last row holds a
    // character that QString stores as a pair of surrogates, and that one can be written.
    const Case cases[] = {
        {QStringLiteral("a\x01" "b"), "U+0001"},  {QStringLiteral("\x1F"), "U+001F"},
        {QString(QChar(0xFFFE)), "U+FFFE"},     {QStringLiteral("x") + QChar(0xD800), "U+D800"},
        {QStringLiteral("\t\n\r"), nullptr},   {QString::fromUtf8("\xF0\x9F\x98\x80 \xEF\xBF\xBD"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "writable");
        const auto value = PropertyEvent(User(), Lamp(), c.text);
        const auto param = BlinkEvent(QStringLiteral("1"), c.text);
        // The value of a Blink event normally repeats its arguments, so it would hold the bad
        // character as well. With a plain value the parameter is the only place left to report.
        param->SetValue(QStringLiteral("Blink"));
        clsRun named;
        named.SetName(c.text);
        if (!c.named) {
            // An empty string means that the text can be written, in the same way as the load
            // functions return an empty string for success.
            EXPECT_EQ(value->Unwritable(), QString());
            EXPECT_EQ(param->Unwritable(), QString());
            EXPECT_EQ(named.Unwritable(), QString());
            continue;
        }
        EXPECT_EQ(value->Unwritable(), QStringLiteral("its value holds the character %1").arg(QLatin1String(c.named)));
        EXPECT_EQ(param->Unwritable(), QStringLiteral("its parameter 2 holds the character %1").arg(QLatin1String(c.named)));
        EXPECT_EQ(named.Unwritable(), QStringLiteral("the run's name holds the character %1").arg(QLatin1String(c.named)));
        clsRun run;
        run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("fine")));
        run.AddRunEvent(param);
        // The run puts the event's number before the event's own message. The first event is fine,
        // so the 2 shows that the search goes past it.
        EXPECT_EQ(run.Unwritable(), QStringLiteral("event 2: its parameter 2 holds the character %1").arg(QLatin1String(c.named)));
    }
}

TEST_F(RunFileTest, AfterAnotherApplicationIsLoadedEventsTakeItsObjectsOrNameTheOneItLacks)
{
    clsRun run;
    run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("on")));
    run.AddRunEvent(BlinkEvent(QStringLiteral("2"), QStringLiteral("red")));
    run.AddRunEvent(PropertyEvent(Env(), Dial(), QStringLiteral("5")));
    // Holding the old Lamp keeps it alive while the application is rebuilt. The new object thus
    // cannot get the same address, and comparing the pointers below is meaningful.
    const auto oldLamp = Lamp();
    const QString text = run.FileText();

    // The same panel loaded again: the events take the new objects.
    App().ClearApplication();
    BuildApplication();
    ASSERT_NE(Lamp(), oldLamp);
    // Rebind exchanges the objects that the events refer to, together with their properties and
    // methods, and returns an empty string if all were found. The IDs and numbers are the same as
    // before, so the run's text is too.
    ASSERT_EQ(run.Rebind(), QString());
    EXPECT_EQ(run.RunEvent(1)->ToObj(), Lamp());
    EXPECT_EQ(run.RunEvent(1)->ToProperty(), Lamp()->GetPropertyByID(1));
    EXPECT_EQ(run.RunEvent(2)->Method(), Lamp()->GetMethodByID(1));
    EXPECT_EQ(run.RunEvent(3)->ToObj(), Dial());
    EXPECT_EQ(run.FileText(), text);

    // A panel without the Dial: the first event that names it is named, and
    // nothing changes.
    App().ClearApplication();
    BuildApplication(false);
    ASSERT_EQ(Dial(), nullptr);
    const auto lampBefore = run.RunEvent(1)->ToObj();
    // The message can still show the Dial's name and its property because event 3 keeps the
    // objects it had, even though the application no longer has them.
    EXPECT_EQ(run.Rebind(), QStringLiteral("event 3 (ENV -- Level(5) --> Dial (Snd)): The receiver ID1002 is not an object "
                                           "of the application."));
    // Event 1 could have been bound to the new Lamp, yet it still holds the former one: either all
    // events are rebound or none is.
    EXPECT_EQ(run.RunEvent(1)->ToObj(), lampBefore);
    EXPECT_EQ(run.FileText(), text);
}

TEST_F(RunFileTest, TheRunFileIsReadEventByEventAndStopsAtTheFirstEventPastTheCapacity)
{
    QTemporaryDir dir;
    // The file object goes out of scope when the lambda returns, which flushes and closes it, so
    // the path handed back is ready to be read.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const auto event = [](int id) {
        return EventText(id, QStringLiteral("<Value> </Value><EventKind>Send</EventKind><FromObjID>ID0001"
                                            "</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"));
    };
    const auto file = [&event](int events) {
        QString text = QStringLiteral("<Run><ID>3</ID><Name>n</Name><RunEvents>");
        for (int i = 0; i < events; ++i)
            text += event(i + 1);
        return (text + QStringLiteral("</RunEvents></Run>")).toUtf8();
    };
    {
        const xml::LoadResult full = clsRun::OpenFile(write(QStringLiteral("full.xml"), file(clsRun::kCapacity)));
        ASSERT_TRUE(full.ok()) << full.error.toStdString();
        // The events are no part of the loaded document.
        EXPECT_TRUE(xml::ChildElements(xml::FirstDescendant(full.document, QStringLiteral("RunEvents"))).empty());
        clsRun run;
        // LoadXML still delivers all the events, although the RunEvents element of the document is
        // empty. Code that works with a document from OpenFile must therefore get its events
        // through LoadXML and not by walking the elements.
        ASSERT_EQ(run.LoadXML(full.document), QString());
        EXPECT_EQ(run.RunEvents(), clsRun::kCapacity);
        EXPECT_EQ(run.RunEvent(clsRun::kCapacity)->Value(), QStringLiteral(" "));
    }
    const xml::LoadResult over = clsRun::OpenFile(write(QStringLiteral("over.xml"), file(clsRun::kCapacity + 1)));
    // Opening succeeds even with 1001 events. The excess is reported only by LoadXML, so a caller
    // has to check both results.
    ASSERT_TRUE(over.ok());
    clsRun run;
    EXPECT_EQ(run.LoadXML(over.document), QStringLiteral("The run holds more than 1000 events, the most a run holds."));
    EXPECT_EQ(run.RunEvents(), 0);

    // A file larger than a full run of the longest events is not read.
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Gives the file its size without writing any content, one byte above the limit. The content
    // is no run at all, so the message about the size also shows that the size is tested before
    // the text is parsed.
    ASSERT_TRUE(f.resize(clsRun::kFileLimit.maxBytes + 1));
    f.close();
    EXPECT_EQ(clsRun::OpenFile(huge).error, huge + QStringLiteral(": the file is larger than 64 MB, the limit for run files"));
}

TEST_F(RunFileTest, ListLines)
{
    // With neither a property nor a method there is nothing to print between the dashes and the
    // arrow, which leaves the two blanks in the expected line.
    auto neither = std::make_shared<clsRunEvent>();
    neither->SetFromObj(Env());
    neither->SetToObj(Dial());
    neither->SetEventKind(clsRunEvent::kReceive);
    auto reset = std::make_shared<clsRunEvent>();
    reset->SetFromObj(User());
    reset->SetToObj(Lamp());
    reset->SetMethod(Lamp()->GetMethodByID(2));
    const std::pair<std::shared_ptr<clsRunEvent>, const char*> cases[] = {
        {PropertyEvent(User(), Lamp(), QStringLiteral("On")), "User -- Value(On) --> Lamp (Snd)"},
        {PropertyEvent(Lamp(), User(), QStringLiteral("7"), clsRunEvent::kReceive), "Lamp -- Value(7) --> User (Rcv)"},
        {BlinkEvent(QStringLiteral("3"), QStringLiteral("red")), "User -- Blink(3,red) --> Lamp (Snd)"},
        {reset, "User -- Reset() --> Lamp (Snd)"},
        {neither, "ENV --  --> Dial (Rcv)"},
    };
    // The list line has its own short forms, Snd and Rcv, where the file has Send and Recv. A call
    // without parameters keeps its empty parentheses.
    for (const auto& [e, line] : cases)
        EXPECT_EQ(e->ListLine(), QLatin1String(line));
}

TEST_F(RunFileTest, PruningReorderingAndCapacity)
{
    clsRun run;
    run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("1")));                          // kept
    run.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("1"), clsRunEvent::kReceive));    // a receive
    run.AddRunEvent(PropertyEvent(Lamp(), User(), QStringLiteral("2")));                          // the system's
    run.AddRunEvent(PropertyEvent(Dial(), Lamp(), QStringLiteral("3")));                          // external object: kept
    run.AddRunEvent(PropertyEvent(Env(), Dial(), QStringLiteral("4")));                           // kept

    // Writing a position swaps references and keeps IDs and count.
    const auto first = run.RunEvent(1);
    const auto second = run.RunEvent(2);
    // Between the two writes the second event stands in both positions and the first in none, so
    // both references must be taken before the first write.
    run.SetRunEvent(1, second);
    run.SetRunEvent(2, first);
    EXPECT_EQ(run.RunEvent(1)->ID(), 2);
    EXPECT_EQ(run.RunEvents(), 5);

    // The order of IDs is now 2, 1, 3, 4, 5. Dropped are 2, a receive, and 3, which the Lamp sent;
    // the sends of the User, the Dial and the Env remain.
    run.DeleteSystemReactions();
    ASSERT_EQ(run.RunEvents(), 3);
    // Pruning does not number the events again: 1, 4 and 5 keep their IDs, so from here on an
    // event's position and its ID differ.
    EXPECT_EQ(run.RunEvent(1)->ID(), 1);
    EXPECT_EQ(run.RunEvent(2)->ID(), 4);
    EXPECT_EQ(run.RunEvent(3)->ID(), 5);
    run.DeleteSystemReactions();
    EXPECT_EQ(run.RunEvents(), 3);
    // The next ID follows the largest one in use and not the count: 5 gives 6, where three events
    // would give 4 and repeat an ID already taken.
    EXPECT_EQ(run.NextRunEventID(), 6);

    run.Clean();
    EXPECT_EQ(run.NextRunEventID(), 1);
    for (int i = 0; i < clsRun::kCapacity; ++i)
        ASSERT_TRUE(run.AddRunEvent(PropertyEvent(User(), Lamp(), QString::number(i))));
    auto extra = PropertyEvent(User(), Lamp(), QStringLiteral("x"));
    EXPECT_FALSE(run.AddRunEvent(extra));
    // A refused event is left as it was. It gets its number only when the run accepts it.
    EXPECT_EQ(extra->ID(), 0);
    EXPECT_EQ(run.RunEvents(), clsRun::kCapacity);
}

TEST_F(RunFileTest, CreateMsgFromEventBuildsBoundMessages)
{
    // The chart starts with lines for the User and the Env only, so the Lamp's line found further
    // down must have been added while the message was built.
    auto lsc = std::make_shared<repLSC>();
    lsc->InitSelf(998);
    lsc->AddNewInstance(User()->ID(), 0);
    lsc->AddNewInstance(Env()->ID(), 0);
    // The symbol table belongs to the specification and not to the chart. Variables are told apart
    // by the chart's ID, which is why the counts below ask for that chart alone.
    repSymbolTable& table = Repository().Specification()->SymbolTable();

    const auto property = mgrRunManager::CreateMsgFromEvent(*PropertyEvent(User(), Lamp(), QStringLiteral("On")), *lsc);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->MessageKind(), repMessage::kPropertyChange);
    EXPECT_EQ(property->FromInst()->AppObjectID(), QStringLiteral("ID0001"));
    EXPECT_EQ(property->ToInst()->AppObjectID(), QStringLiteral("ID1001"));
    EXPECT_EQ(property->ToProperty(), Lamp()->GetPropertyByID(1));
    ASSERT_NE(property->Variable(), nullptr);
    // The value of the event travels in a variable of the chart that is already bound, so the
    // message carries the exact value and not an open one.
    EXPECT_EQ(property->Variable()->Value(), QStringLiteral("On"));
    EXPECT_TRUE(property->Variable()->IsBound());
    EXPECT_EQ(property->Variable()->LSCID(), lsc->ID());
    EXPECT_NE(lsc->GetInstanceByAppObjID(QStringLiteral("ID1001")), nullptr);

    const auto call = mgrRunManager::CreateMsgFromEvent(*BlinkEvent(QStringLiteral("3"), QStringLiteral("red")), *lsc);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->MessageKind(), repMessage::kMethodCall);
    ASSERT_NE(call->MethodInfo(), nullptr);
    EXPECT_EQ(call->MethodInfo()->AppObject(), Lamp());
    // Each parameter of the call gets a bound variable of its own, numbered from 1 as in the
    // event.
    EXPECT_EQ(call->MethodInfo()->Param(1)->Value(), QStringLiteral("3"));
    EXPECT_EQ(call->MethodInfo()->Param(2)->Value(), QStringLiteral("red"));
    EXPECT_TRUE(call->MethodInfo()->Param(2)->IsBound());
    EXPECT_EQ(call->FuncInfo(), nullptr);
    // One variable comes from the property message and two from Blink's parameters, which makes
    // three for this chart.
    EXPECT_EQ(table.LSCVariables(lsc->ID()).size(), 3u);

    // Neither property nor method: no message, the chart as it was.
    auto neither = std::make_shared<clsRunEvent>();
    neither->SetFromObj(User());
    // The Dial has no line in the chart yet. If a line were added before the event is found to
    // carry nothing, the checks below would see it.
    neither->SetToObj(Dial());
    const int elements = lsc->Elements();
    EXPECT_EQ(mgrRunManager::CreateMsgFromEvent(*neither, *lsc), nullptr);
    EXPECT_EQ(lsc->Elements(), elements);
    EXPECT_EQ(lsc->GetInstanceByAppObjID(QStringLiteral("ID1002")), nullptr);
    EXPECT_EQ(table.LSCVariables(lsc->ID()).size(), 3u);
}

} // namespace
} // namespace korrin::test
