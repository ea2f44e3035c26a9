// The checker run and its file: reading, refusals and capacity, saving,
// logging, and loading a run file as the SMV drivers do.
#include "ModelCheckTestSupport.h"

#include "modelcheck/clsMCRun.h"
#include "modelcheck/clsMCRunEvent.h"
#include "modelcheck/utlCMUUtils.h"

#include <memory>

namespace korrin::test {

namespace {

// "name:kind" per event, in order.
QString Events(const clsMCRun& run)
{
    // MCEvent counts from 1 and gives null outside the run, so the loop goes from 1 through
    // MCEvents(); starting at 0 would dereference null.
    QStringList events;
    for (int i = 1; i <= run.MCEvents(); ++i)
        events << QStringLiteral("%1:%2").arg(run.MCEvent(i)->Name()).arg(run.MCEvent(i)->EventKind());
    return events.join(QLatin1Char(' '));
}

// Builds one event with all three children the reader requires; LSCOrigID is present but empty.
// Kind and name go in unescaped, so a "<" or "&" in them would change the XML. Another tag shows
// that the reader does not look at the element's name.
QString EventXml(const QString& kind, const QString& name, const QString& tag = QStringLiteral("MCRunEvent"))
{
    // The three-argument arg() fills its places in one pass, so a "%1" inside a kind or name stays
    // plain text.
    return QStringLiteral("<%3><EventKind>%1</EventKind><Name>%2</Name><LSCOrigID/></%3>").arg(kind, name, tag);
}

QString RunXml(const QString& events)
{
    return QStringLiteral("<MCRun><MCRunEvents>") + events + QStringLiteral("</MCRunEvents></MCRun>");
}

// Event i is named "e" + i + "_s", counted from 1 like MCEvent, so after loading into an empty run
// the name tells the position: MCEvent(1) is "e1_s".
QString ManyEvents(int count)
{
    QString events;
    for (int i = 1; i <= count; ++i)
        events += EventXml(QStringLiteral("Send"), QStringLiteral("e%1_s").arg(i));
    return events;
}

QDomDocument Document(const QString& text)
{
    const xml::LoadResult loaded = xml::LoadText(text);
    // A fatal ASSERT needs a function returning void, so bad XML is noted here and the test goes
    // on with whatever document was returned.
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    return loaded.document;
}

// The origin is left unset; a test that needs one sets it on the returned event.
std::shared_ptr<clsMCRunEvent> Event(const QString& name, int kind)
{
    auto evnt = std::make_shared<clsMCRunEvent>();
    evnt->SetName(name);
    evnt->SetEventKind(kind);
    return evnt;
}

} // namespace

using MCRunTest = ModelCheckFixture;

// The kind is compared exactly: "Send" gives 1 and whatever else the cases hold, even "send",
// "Send " or an empty kind, gives 2. A document without MCRun or MCRunEvents is no error; it just
// yields no events.
TEST_F(MCRunTest, TheReaderTakesEveryChildOfMCRunEventsAndOnlyExactSendIsASendEvent)
{
    struct Case {
        const char* what;
        QString text;
        QString events;
    };
    const QString e = QStringLiteral("Changed_x");
    const std::vector<Case> cases = {
        {"no events", RunXml(QString()), QString()},
        {"Send", RunXml(EventXml(QStringLiteral("Send"), e + "_s")), "Changed_x_s:1"},
        {"Recv", RunXml(EventXml(QStringLiteral("Recv"), e + "_r")), "Changed_x_r:2"},
        {"send in lower case", RunXml(EventXml(QStringLiteral("send"), e + "_s")), "Changed_x_s:2"},
        {"Send with a blank", RunXml(EventXml(QStringLiteral("Send "), e + "_s")), "Changed_x_s:2"},
        {"an empty kind", RunXml(EventXml(QString(), e + "_s")), "Changed_x_s:2"},
        {"any tag is an event", RunXml(EventXml("Send", "a_s", "Other") + EventXml("Recv", "b_r")), "a_s:1 b_r:2"},
        {"a comment is no event", RunXml("<!-- note -->" + EventXml("Send", "a_s")), "a_s:1"},
        {"children in another order", RunXml("<MCRunEvent><Name>a_s</Name><LSCOrigID/><EventKind>Send</EventKind></MCRunEvent>"),
         "a_s:1"},
        {"no MCRun", QStringLiteral("<Run><MCRunEvents>") + EventXml("Send", "a_s") + "</MCRunEvents></Run>", QString()},
        {"no MCRunEvents", QStringLiteral("<MCRun><Events>") + EventXml("Send", "a_s") + "</Events></MCRun>", QString()},
        {"MCRun deeper in the document", "<Answer>" + RunXml(EventXml("Send", "a_s")) + "</Answer>", "a_s:1"},
        {"the tick", RunXml(EventXml("Send", "_Tick_ID0003_ID0003_s")), "_Tick_ID0003_ID0003_s:1"},
        // As the simulation script prints it: a tag per line, blanks and line breaks around.
        {"printed by the simulator",
         "<MCRun> \n   <MCRunEvents> \n      <MCRunEvent> \n         <EventKind>Recv</EventKind> \n"
         "         <Name>Changed_x_r</Name> \n         <LSCOrigID></LSCOrigID> \n      </MCRunEvent> \n"
         "   </MCRunEvents> \n</MCRun> \n",
         "Changed_x_r:2"},
    };
    for (const Case& c : cases) {
        // Loading appends to the run, so each case needs a fresh one, or the events of earlier
        // cases would show up in the comparison.
        clsMCRun run;
        // LoadXML returns the error text; an empty string means success.
        EXPECT_EQ(run.LoadXML(Document(c.text)), QString()) << c.what;
        EXPECT_EQ(Events(run), c.events) << c.what;
        EXPECT_FALSE(run.Fail()) << c.what;
    }
}

// Loading is all or nothing. Each incomplete file puts a valid "a_s" before the bad event, so a
// reader that added events as it went would leave "kept_s:1 a_s:1" instead of "kept_s:1".
TEST_F(MCRunTest, AnIncompleteEventOrTooManyEventsRefuseTheWholeFile)
{
    struct Case {
        const char* what;
        QString text;
    };
    const std::vector<Case> cases = {
        {"no EventKind", RunXml(EventXml("Send", "a_s") + "<MCRunEvent><Name>b_s</Name><LSCOrigID/></MCRunEvent>")},
        {"no Name", RunXml(EventXml("Send", "a_s") + "<MCRunEvent><EventKind>Send</EventKind><LSCOrigID/></MCRunEvent>")},
        {"no LSCOrigID", RunXml(EventXml("Send", "a_s") + "<MCRunEvent><EventKind>Send</EventKind><Name>b_s</Name></MCRunEvent>")},
        {"an empty event", RunXml(EventXml("Send", "a_s") + "<MCRunEvent/>")},
        {"1001 events", RunXml(ManyEvents(clsMCRun::kCapacity + 1))},
    };
    for (const Case& c : cases) {
        clsMCRun run;
        // The event already held shows that a refusal leaves earlier contents alone and doesn't
        // clear the run.
        ASSERT_TRUE(run.AddMCEvnt(Event(QStringLiteral("kept_s"), clsMCRunEvent::kSend)));
        EXPECT_NE(run.LoadXML(Document(c.text)), QString()) << c.what;
        EXPECT_EQ(Events(run), QStringLiteral("kept_s:1")) << c.what;
    }
}

TEST_F(MCRunTest, TheRunHoldsAThousandEventsAndGivesNoneOutsideThem)
{
    clsMCRun run;
    // Fills the run to 999 of 1000, one short of full, so that the next files test both sides of
    // the limit.
    ASSERT_EQ(run.LoadXML(Document(RunXml(ManyEvents(clsMCRun::kCapacity - 1)))), QString());
    // A file adds to what the run holds, and may not take it past its capacity.
    EXPECT_NE(run.LoadXML(Document(RunXml(ManyEvents(2)))), QString());
    // 999 + 2 would be 1001, so the file is refused whole; the count stays at 999 although its
    // first event alone would have fitted.
    EXPECT_EQ(run.MCEvents(), clsMCRun::kCapacity - 1);
    // One more event makes exactly 1000, which is still allowed.
    ASSERT_EQ(run.LoadXML(Document(RunXml(EventXml("Recv", "last_r")))), QString());
    ASSERT_EQ(run.MCEvents(), clsMCRun::kCapacity);
    // The first and last places show that a later file's events go after those already held.
    EXPECT_EQ(run.MCEvent(1)->Name(), QStringLiteral("e1_s"));
    EXPECT_EQ(run.MCEvent(clsMCRun::kCapacity)->Name(), QStringLiteral("last_r"));
    // On a full run AddMCEvnt returns false and leaves the count unchanged.
    EXPECT_FALSE(run.AddMCEvnt(Event(QStringLiteral("over_s"), clsMCRunEvent::kSend)));
    EXPECT_EQ(run.MCEvents(), clsMCRun::kCapacity);
    EXPECT_EQ(run.MCEvent(0), nullptr);
    EXPECT_EQ(run.MCEvent(clsMCRun::kCapacity + 1), nullptr);

    // The upper bound is the number of events held, not the capacity: with one event, index 2 and
    // index 1000 both give null.
    clsMCRun small;
    small.AddMCEvnt(Event(QStringLiteral("a_s"), clsMCRunEvent::kSend));
    EXPECT_EQ(small.MCEvent(2), nullptr);
    EXPECT_EQ(small.MCEvent(clsMCRun::kCapacity), nullptr);
    EXPECT_FALSE(small.AddMCEvnt(nullptr));
}

TEST_F(MCRunTest, ASavedRunReadsBackWithItsKindsNamesAndOrigins)
{
    clsMCRun run;
    run.AddMCEvnt(Event(QStringLiteral("Changed_x_s"), clsMCRunEvent::kSend));
    // Kept in a variable so that its origin can be set before it joins the run; the other event
    // has none and is saved as an empty LSCOrigID.
    auto received = Event(QStringLiteral("Changed_x_r"), clsMCRunEvent::kReceive);
    received->SetLSCOrigID(QStringLiteral("17"));
    run.AddMCEvnt(received);

    QDomDocument doc;
    // SaveXML returns the element built for this document; the caller has to append it.
    doc.appendChild(run.SaveXML(doc));
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<MCRun><MCRunEvents>"
                             "<MCRunEvent><EventKind>Send</EventKind><Name>Changed_x_s</Name><LSCOrigID/></MCRunEvent>"
                             "<MCRunEvent><EventKind>Recv</EventKind><Name>Changed_x_r</Name><LSCOrigID>17</LSCOrigID></MCRunEvent>"
                             "</MCRunEvents></MCRun>"));

    const QString path = Path(QStringLiteral("Run.xml"));
    ASSERT_EQ(xml::SaveDocument(path, doc), QString());
    const auto loaded = utlCMUUtils::CreateRunFromFile(path, false, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Events(*loaded), QStringLiteral("Changed_x_s:1 Changed_x_r:2"));
    EXPECT_EQ(loaded->MCEvent(2)->LSCOrigID(), QStringLiteral("17"));
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MCRunTest, LogRunWritesOneLinePerEventWithItsKind)
{
    clsMCRun run;
    run.AddMCEvnt(Event(QStringLiteral("Changed_x_s"), clsMCRunEvent::kSend));
    run.AddMCEvnt(Event(QStringLiteral("Changed_x_r"), clsMCRunEvent::kReceive));
    run.AddMCEvnt(Event(QStringLiteral("_Tick_ID0003_ID0003_s"), clsMCRunEvent::kSend));
    // The fixture clears the shared event log before each test, so the lines compared below come
    // from this call alone.
    run.LogRun();
    EXPECT_EQ(clsEventLog::Lines(),
              QStringList({"Changed_x_s (1)", "Changed_x_r (2)", "_Tick_ID0003_ID0003_s (1)"}));
}

TEST_F(MCRunTest, CreateRunFromFileReportsAFileThatDoesNotLoadAndGivesAFailedEmptyRun)
{
    struct Case {
        const char* what;
        QString name;
        QString text; // null: no file at all
    };
    // An empty text and a null one differ here: QStringLiteral("") is not null, so an empty file
    // is written, while QString() is null and only the path is made.
    const std::vector<Case> cases = {
        {"not XML", QStringLiteral("broken.xml"), QStringLiteral("<MCRun><MCRunEvents>")},
        {"an empty file", QStringLiteral("empty.xml"), QStringLiteral("")},
        {"an incomplete event", QStringLiteral("incomplete.xml"), RunXml("<MCRunEvent><Name>a_s</Name></MCRunEvent>")},
        {"too many events", QStringLiteral("long.xml"), RunXml(ManyEvents(clsMCRun::kCapacity + 1))},
        {"no file", QStringLiteral("missing.xml"), QString()},
    };
    // A real configuration is passed along with true, so the null InitialConfig below comes from
    // the failed load and not from a missing argument.
    const auto configuration = std::make_shared<repConfiguration>();
    for (const Case& c : cases) {
        // A scope for each case keeps its messages apart, so exactly one record is expected every
        // time.
        PromptScope scope;
        const QString path = c.text.isNull() ? Path(c.name) : Write(c.name, c.text);
        const auto run = utlCMUUtils::CreateRunFromFile(path, true, configuration);
        // Even a failed load returns a run, so callers must ask Fail() rather than test for null.
        ASSERT_TRUE(run) << c.what;
        EXPECT_TRUE(run->Fail()) << c.what;
        EXPECT_EQ(run->MCEvents(), 0) << c.what;
        EXPECT_EQ(run->InitialConfig(), nullptr) << c.what;
        ASSERT_EQ(scope->Records().size(), 1u) << c.what;
        const PromptRecord& record = scope->Records().front();
        EXPECT_TRUE(record.text.startsWith(QStringLiteral("Error Loading Run from ") + path)) << c.what;
        EXPECT_EQ(record.icon, MsgIcon::None) << c.what;
        EXPECT_EQ(record.buttons, MsgButtons::Ok) << c.what;
    }
}

TEST_F(MCRunTest, CreateRunFromFileKeepsTheConfigurationOnlyFromAnyConfiguration)
{
    const QString path = Write(QStringLiteral("Run.xml"), RunXml(EventXml("Send", "a_s")));
    const auto configuration = std::make_shared<repConfiguration>();

    // The same configuration is passed in both calls; only the flag differs, and with false the
    // configuration is ignored.
    const auto current = utlCMUUtils::CreateRunFromFile(path, false, configuration);
    EXPECT_EQ(current->InitialConfig(), nullptr);
    EXPECT_EQ(Events(*current), QStringLiteral("a_s:1"));
    EXPECT_FALSE(current->Fail());

    const auto any = utlCMUUtils::CreateRunFromFile(path, true, configuration);
    // Shared pointers compare by address, so this requires the very object passed in, not an equal
    // copy.
    EXPECT_EQ(any->InitialConfig(), configuration);
    EXPECT_EQ(Events(*any), QStringLiteral("a_s:1"));
    EXPECT_TRUE(prompts->Records().empty());
}

} // namespace korrin::test
