// Configurations and their file element, and the specification's list of
// jump starts.
#include "ConfigTestSupport.h"

#include "application/IAppObject.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repInitConfigurations.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "model/repSpecification.h"

#include <QDomDocument>

#include <vector>

namespace korrin::test {
namespace {

// Checks how configurations of object and property values are built, numbered, written to XML,
// read back, cloned and kept in the list of jump starts. Each case starts from an application
// model with two GUI objects, ID1001 and ID1002, and one internal object, ID2001. Entries are
// built against that model with Entry and Value, and the outcome is compared either as XML from
// Text or as the compact line from Dump, which also shows whether the stored IDs resolved.
// Refusals show up in two ways: reading returns a message that is empty on success, while adding
// returns false and leaves a warning with the scripted prompts.
class ConfigurationTest : public ConfigFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it installs the object map hooks, which have to be in place
        // before the description's internal object is loaded.
        ConfigFixture::SetUp();
        LoadDescription(Description(2, 1));
    }

    static QString Text(const repConfiguration& c)
    {
        QDomDocument doc;
        // The element is created by the same document it is then appended to, so the result is the
        // bare element's text.
        doc.appendChild(c.SaveXML(doc));
        return xml::DocumentText(doc);
    }
    // "object:entry(prop=value,...)" per object entry, in order.
    static QString Dump(const repConfiguration& c)
    {
        QStringList parts;
        // Positions count from 1 and need not equal the entry's own ID, so the dump prints the ID
        // and thereby shows gaps in the numbering.
        for (int i = 1; i <= c.ObjConfigs(); ++i) {
            const auto o = c.ObjConfig(i);
            QStringList values;
            for (int j = 1; j <= o->PropConfigs(); ++j) {
                const auto p = o->PropConfig(j);
                // A question mark follows a property ID that did not resolve to a property of the
                // application, as in "1:77?=w". The value is the last argument because a chained
                // arg() would otherwise replace a place marker contained in the value itself.
                values << QStringLiteral("%1:%2%3=%4")
                              .arg(p->ID())
                              .arg(p->PropID())
                              .arg(p->AppProperty() ? QString() : QStringLiteral("?"))
                              .arg(p->Value());
            }
            // An unresolved object is marked in the same way, as in "1:ID1099?(...)". The joined
            // values come last for the same reason as above.
            parts << QStringLiteral("%1:%2%3(%4)")
                         .arg(o->ID())
                         .arg(o->ObjID())
                         .arg(o->AppObject() ? QString() : QStringLiteral("?"))
                         .arg(values.join(QLatin1Char(',')));
        }
        return QStringLiteral("%1|%2|%3|").arg(c.ID(), c.Name(), c.AutoApply() ? "auto" : "") + parts.join(' ');
    }
    // Makes an entry that is not yet part of a configuration; it gets its number when it is added.
    // The object is looked up in the current model, so a caller that goes on to use AppObject()
    // needs an ID the model knows.
    static std::shared_ptr<repConfigObject> Entry(const QString& objectID)
    {
        auto entry = std::make_shared<repConfigObject>();
        entry->SetAppObject(App().GetAppObjectByID(objectID));
        return entry;
    }
    // Looks the property up through the entry's object, so the entry must already have a resolved
    // one. The result still has to be added to the entry by the caller.
    static std::shared_ptr<repConfigProperty> Value(const repConfigObject& entry, int prop, const QString& value)
    {
        auto p = std::make_shared<repConfigProperty>();
        p->SetAppProperty(entry.AppObject()->GetPropertyByID(prop));
        p->SetValue(value);
        return p;
    }
};

TEST_F(ConfigurationTest, AConfigurationIsWrittenFieldByFieldAndReadsBackTheSame)
{
    repConfiguration c;
    c.SetID(QStringLiteral("ID4007"));
    c.SetName(QStringLiteral("Start <all> & go"));
    c.SetAutoApply(true);
    auto gui = Entry(QStringLiteral("ID1002"));
    // Property 2 is added before property 1 on purpose: the entry numbers become 1 and 2 while the
    // PropIDs are 2 and 1, so a mix-up of the two would show in the text.
    gui->AddPropConfig(Value(*gui, 2, QStringLiteral("a & <b>")));
    // An empty value must still be written, as an empty strValue element, so that the entry
    // survives the round trip.
    gui->AddPropConfig(Value(*gui, 1, QString()));
    ASSERT_TRUE(c.AddObjConfig(gui));
    ASSERT_TRUE(c.AddObjConfig(Entry(QStringLiteral("ID2001"))));
    auto clock = Entry(QStringLiteral("ID0003"));
    // ID0003 does not come from the test's description, so its presence is checked before the next
    // line dereferences it.
    ASSERT_TRUE(clock->AppObject());
    clock->AddPropConfig(Value(*clock, clock->AppObject()->AppProperty(1)->ID(), QStringLiteral("12")));
    ASSERT_TRUE(c.AddObjConfig(clock));

    const QString text = Text(c);
    // The number of this property is taken from the model instead of being fixed here, and is
    // filled into the expected text below.
    const int clockProp = clock->PropConfig(1)->PropID();
    // Escaping covers the ampersand and the opening angle bracket; a closing bracket stays as it
    // is. ID2001 has no values and still gets an empty PropertyConfigs element.
    EXPECT_EQ(text, QStringLiteral("<Configuration><ID>ID4007</ID><Name>Start &lt;all> &amp; go</Name>"
                                   "<AutoApply>True</AutoApply><ObjectConfigs>"
                                   "<ObjectConfig><ID>1</ID><ObjID>ID1002</ObjID><PropertyConfigs>"
                                   "<PropertyConfig><ID>1</ID><strValue>a &amp; &lt;b></strValue><PropID>2</PropID></PropertyConfig>"
                                   "<PropertyConfig><ID>2</ID><strValue/><PropID>1</PropID></PropertyConfig>"
                                   "</PropertyConfigs></ObjectConfig>"
                                   "<ObjectConfig><ID>2</ID><ObjID>ID2001</ObjID><PropertyConfigs/></ObjectConfig>"
                                   "<ObjectConfig><ID>3</ID><ObjID>ID0003</ObjID><PropertyConfigs>"
                                   "<PropertyConfig><ID>1</ID><strValue>12</strValue><PropID>%1</PropID></PropertyConfig>"
                                   "</PropertyConfigs></ObjectConfig></ObjectConfigs></Configuration>")
                        .arg(clockProp));

    repConfiguration back;
    ASSERT_EQ(back.LoadXML(Root(text), App()), QString());
    EXPECT_EQ(Dump(back), Dump(c));
    EXPECT_EQ(Text(back), text);
    // Comparing pointers shows that reading links the entry to the model's own object and does not
    // make another one. GUIObject(2) in the next check is a position, here the object ID1002.
    EXPECT_EQ(back.ObjConfig(1)->AppObject(), App().GetAppObjectByID(QStringLiteral("ID1002")));
    EXPECT_EQ(back.ObjConfig(1)->PropConfig(1)->AppProperty(), App().GUIObject(2)->GetPropertyByID(2));
    EXPECT_EQ(back.ObjConfig(1)->PropConfig(1)->Label(), QStringLiteral("Other = a & <b>"));
}

TEST_F(ConfigurationTest, ReadingRenumbersEntriesAndDefaultsMissingParts)
{
    struct Case {
        const char* what;
        QString xml;
        QString dump;
    };
    // In the first case the object entries 7, 3 and 9 become 1, 2 and 3, and the property entries
    // 5 and 2 become 1 and 2; ObjID and PropID are untouched. It also covers an AutoApply of "1",
    // an XML comment between entries and an entry without PropertyConfigs. In the last case ID1099
    // is unknown as a whole, while ID1001 resolves and just its property 77 does not.
    const Case cases[] = {
        {"entries renumbered in file order",
         "<Configuration><ID>ID4001</ID><Name>J</Name><AutoApply>1</AutoApply><ObjectConfigs>"
         "<ObjectConfig><ID>7</ID><ObjID>ID1002</ObjID><PropertyConfigs>"
         "<PropertyConfig><ID>5</ID><strValue>x</strValue><PropID>2</PropID></PropertyConfig>"
         "<PropertyConfig><ID>2</ID><strValue>y</strValue><PropID>1</PropID></PropertyConfig></PropertyConfigs></ObjectConfig>"
         "<!-- not an entry --><ObjectConfig><ID>3</ID><ObjID>ID1001</ObjID><PropertyConfigs/></ObjectConfig>"
         "<ObjectConfig><ID>9</ID><ObjID>ID2001</ObjID></ObjectConfig></ObjectConfigs></Configuration>",
         "ID4001|J|auto|1:ID1002(1:2=x,2:1=y) 2:ID1001() 3:ID2001()"},
        {"no AutoApply, no ObjectConfigs", "<Configuration><ID>ID4002</ID><Name>K</Name></Configuration>", "ID4002|K||"},
        {"empty ObjectConfigs",
         "<Configuration><ID>ID4003</ID><Name>L</Name><AutoApply>false</AutoApply><ObjectConfigs/></Configuration>",
         "ID4003|L||"},
        {"an object or a property the application lacks is kept with its IDs",
         "<Configuration><ID>ID4004</ID><Name>M</Name><ObjectConfigs>"
         "<ObjectConfig><ID>1</ID><ObjID>ID1099</ObjID><PropertyConfigs>"
         "<PropertyConfig><ID>1</ID><strValue>v</strValue><PropID>4</PropID></PropertyConfig></PropertyConfigs></ObjectConfig>"
         "<ObjectConfig><ID>2</ID><ObjID>ID1001</ObjID><PropertyConfigs>"
         "<PropertyConfig><ID>1</ID><strValue>w</strValue><PropID>77</PropID></PropertyConfig></PropertyConfigs></ObjectConfig>"
         "</ObjectConfigs></Configuration>",
         "ID4004|M||1:ID1099?(1:4?=v) 2:ID1001(1:77?=w)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        repConfiguration conf;
        ASSERT_EQ(conf.LoadXML(Root(c.xml), App()), QString());
        EXPECT_EQ(Dump(conf), c.dump);
        // Saving and reading again changes nothing, unresolved entries included.
        repConfiguration again;
        ASSERT_EQ(again.LoadXML(Root(Text(conf)), App()), QString());
        EXPECT_EQ(Dump(again), c.dump);
    }
}

TEST_F(ConfigurationTest, FaultyElementsAreRefusedWithAMessage)
{
    // In order: no Name, no ID, an AutoApply that is no truth value, an entry ID that is no
    // number, no ObjID, a PropID that is no number, and no PropID. Unlike a well-formed ID the
    // application lacks, these are errors.
    const char* bad[] = {
        "<Configuration><Name>N</Name></Configuration>",
        "<Configuration><ID>ID4001</ID></Configuration>",
        "<Configuration><ID>ID4001</ID><Name>N</Name><AutoApply>maybe</AutoApply></Configuration>",
        "<Configuration><ID>ID4001</ID><Name>N</Name><ObjectConfigs><ObjectConfig><ID>x1</ID><ObjID>ID1001</ObjID>"
        "</ObjectConfig></ObjectConfigs></Configuration>",
        "<Configuration><ID>ID4001</ID><Name>N</Name><ObjectConfigs><ObjectConfig><ID>1</ID></ObjectConfig>"
        "</ObjectConfigs></Configuration>",
        "<Configuration><ID>ID4001</ID><Name>N</Name><ObjectConfigs><ObjectConfig><ID>1</ID><ObjID>ID1001</ObjID>"
        "<PropertyConfigs><PropertyConfig><ID>1</ID><strValue>v</strValue><PropID>two</PropID></PropertyConfig>"
        "</PropertyConfigs></ObjectConfig></ObjectConfigs></Configuration>",
        "<Configuration><ID>ID4001</ID><Name>N</Name><ObjectConfigs><ObjectConfig><ID>1</ID><ObjID>ID1001</ObjID>"
        "<PropertyConfigs><PropertyConfig><ID>1</ID><strValue>v</strValue></PropertyConfig>"
        "</PropertyConfigs></ObjectConfig></ObjectConfigs></Configuration>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        repConfiguration c;
        EXPECT_FALSE(c.LoadXML(Root(QString::fromLatin1(text)), App()).isEmpty());
    }
    // The returned message is the whole report: reading a faulty element raises no warning of its
    // own.
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(ConfigurationTest, AddingNumbersEntriesAndDeletingLeavesGaps)
{
    repConfiguration c;
    // Keeps the entries alive after the configuration has dropped them, so that they can still be
    // passed and inspected below.
    std::vector<std::shared_ptr<repConfigObject>> entries;
    for (const char* id : {"ID1001", "ID1002", "ID2001"}) {
        entries.push_back(Entry(QString::fromLatin1(id)));
        entries.back()->SetID(42); // overwritten by adding
        ASSERT_TRUE(c.AddObjConfig(entries.back()));
    }
    EXPECT_EQ(entries[2]->ID(), 3);
    c.DeleteObjConfig(*entries[2]);
    auto again = Entry(QStringLiteral("ID2001"));
    c.AddObjConfig(again);
    // The next number is one above the largest in use. With 3 deleted the largest is 2, so 3 is
    // given out a second time.
    EXPECT_EQ(again->ID(), 3) << "the largest number is given again";
    c.DeleteObjConfig(*entries[0]);
    ASSERT_EQ(c.ObjConfigs(), 2);
    EXPECT_EQ(c.ObjConfig(1)->ID(), 2);
    EXPECT_EQ(c.ObjConfig(2)->ID(), 3);
    // Entries 2 and 3 remain, so the next number is 4; counting the entries would give 3, which is
    // taken.
    EXPECT_EQ(c.NextObjConfigID(), 4);
    repConfigObject stranger;
    stranger.SetID(17);
    // Deleting an entry the configuration does not hold changes nothing.
    c.DeleteObjConfig(stranger);
    EXPECT_EQ(c.ObjConfigs(), 2);

    // Lookups compare repository IDs exactly.
    EXPECT_EQ(c.GetObjConfig(*App().GUIObject(2)), entries[1]);
    EXPECT_EQ(c.GetObjConfig(QStringLiteral("id1002")), nullptr);
    // The entry for this object was deleted above, so the lookup gives null although the object
    // itself exists.
    EXPECT_EQ(c.GetObjConfig(*App().GUIObject(1)), nullptr);

    // The same rules inside an object entry.
    auto& o = *entries[1];
    auto v1 = Value(o, 1, "a");
    auto v2 = Value(o, 2, "b");
    o.AddPropConfig(v1);
    o.AddPropConfig(v2);
    EXPECT_EQ(o.GetPropConfig(*App().GUIObject(2)->GetPropertyByID(2)), v2);
    repConfigProperty unknown;
    unknown.SetID(9);
    o.DeletePropConfig(unknown);
    EXPECT_EQ(o.PropConfigs(), 2);
    o.DeletePropConfig(*v2);
    // Value 1 is left after value 2 was deleted, so the next number is 2 again.
    EXPECT_EQ(o.NextPropConfigID(), 2);
    EXPECT_EQ(o.GetPropConfig(*App().GUIObject(2)->GetPropertyByID(2)), nullptr);

    c.ClearConf();
    EXPECT_EQ(c.ObjConfigs(), 0);
    // Clearing the configuration also empties the entries it held: this one still had one value.
    // The reference stays valid because the vector shares ownership of the entry.
    EXPECT_EQ(o.PropConfigs(), 0);
}

TEST_F(ConfigurationTest, CapacitiesAreRefusedWithAWarning)
{
    repConfiguration c;
    // Entries without an application object are accepted, so the limit can be reached without a
    // model of that size.
    for (int i = 1; i <= repConfiguration::MAXOBJECTS(); ++i)
        ASSERT_TRUE(c.AddObjConfig(std::make_shared<repConfigObject>()));
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_FALSE(c.AddObjConfig(std::make_shared<repConfigObject>()));
    // The limit is written out as a number here, so changing the constant also means changing this
    // check.
    EXPECT_EQ(c.ObjConfigs(), 250);
    EXPECT_EQ(Warnings().size(), 1);

    repConfigObject o;
    for (int i = 1; i <= repConfigObject::kMaxPropConfigs; ++i)
        ASSERT_TRUE(o.AddPropConfig(std::make_shared<repConfigProperty>()));
    EXPECT_FALSE(o.AddPropConfig(std::make_shared<repConfigProperty>()));
    EXPECT_EQ(o.PropConfigs(), 100);
    EXPECT_EQ(Warnings().size(), 2);

    // A file with more entries than fit is refused.
    QString text = QStringLiteral("<Configuration><ID>ID4001</ID><Name>N</Name><ObjectConfigs>");
    for (int i = 1; i <= 251; ++i)
        text += QStringLiteral("<ObjectConfig><ID>%1</ID><ObjID>ID1001</ObjID></ObjectConfig>").arg(i);
    text += QStringLiteral("</ObjectConfigs></Configuration>");
    repConfiguration big;
    EXPECT_FALSE(big.LoadXML(Root(text), App()).isEmpty());
}

TEST_F(ConfigurationTest, ACloneIsDeepAndNumberedAfresh)
{
    repConfiguration c;
    c.SetID(QStringLiteral("ID4002"));
    c.SetName(QStringLiteral("J"));
    auto a = Entry(QStringLiteral("ID1001"));
    auto b = Entry(QStringLiteral("ID1002"));
    c.AddObjConfig(a);
    c.AddObjConfig(b);
    b->AddPropConfig(Value(*b, 1, "x"));
    b->AddPropConfig(Value(*b, 2, "y"));
    // Deleting the first value and then the first object leaves gaps on both levels: what remains
    // is object entry 2 with value entry 2, the state the clone has to renumber.
    b->DeletePropConfig(*b->PropConfig(1));
    c.DeleteObjConfig(*a);
    ASSERT_EQ(Dump(c), "ID4002|J||2:ID1002(2:2=y)");

    const auto copy = c.Clone();
    // Both entry numbers drop from 2 to 1, while the object ID1002 and the property ID 2 stay,
    // since they name items of the application.
    EXPECT_EQ(Dump(*copy), "ID4002|J||1:ID1002(1:2=y)");
    copy->ObjConfig(1)->PropConfig(1)->SetValue("z");
    EXPECT_EQ(b->PropConfig(1)->Value(), "y");
}

TEST_F(ConfigurationTest, TheJumpStartListReadsWritesAndFindsItsConfigurations)
{
    repInitConfigurations list;
    // Gives J1 with ID4003, J2 with ID4005 and J3 with ID4003 again; the list accepts the
    // duplicate ID.
    for (int n : {3, 5, 3}) {
        auto c = std::make_shared<repConfiguration>();
        c->SetID(QStringLiteral("ID%1").arg(4000 + n));
        c->SetName(QStringLiteral("J%1").arg(list.InitConfs() + 1));
        ASSERT_TRUE(list.AddInitConf(c));
    }
    EXPECT_EQ(list.GetInitConfByID(QStringLiteral("ID4003")), list.InitConf(3)) << "the last match wins";
    EXPECT_EQ(list.GetInitConfByID(QStringLiteral("ID4009")), nullptr);
    // Deleting removes the first configuration with the same ID.
    list.DeleteInitConf(*list.InitConf(3));
    // J3 was passed for deletion, but J1 has the same ID and comes first, so J1 goes and J3 stays.
    ASSERT_EQ(list.InitConfs(), 2);
    EXPECT_EQ(list.InitConf(1)->Name(), "J2");
    EXPECT_EQ(list.InitConf(2)->Name(), "J3");

    QDomDocument doc;
    doc.appendChild(list.SaveXML(doc));
    const QString text = xml::DocumentText(doc);
    EXPECT_EQ(text, QStringLiteral("<InitConfigurations>"
                                   "<Configuration><ID>ID4005</ID><Name>J2</Name><AutoApply>False</AutoApply><ObjectConfigs/></Configuration>"
                                   "<Configuration><ID>ID4003</ID><Name>J3</Name><AutoApply>False</AutoApply><ObjectConfigs/></Configuration>"
                                   "</InitConfigurations>"));
    repInitConfigurations back;
    ASSERT_EQ(back.LoadXML(Root(text), App()), QString());
    ASSERT_EQ(back.InitConfs(), 2);
    EXPECT_EQ(back.InitConf(2)->ID(), "ID4003");

    // A faulty configuration leaves the list as it was.
    const QString faulty = QStringLiteral("<InitConfigurations><Configuration><ID>ID4007</ID><Name>A</Name></Configuration>"
                                          "<Configuration><ID>ID4008</ID></Configuration></InitConfigurations>");
    // The first configuration in this text is valid and the second lacks a Name. Not even the
    // valid one is taken over.
    EXPECT_FALSE(back.LoadXML(Root(faulty), App()).isEmpty());
    EXPECT_EQ(back.InitConfs(), 2);

    // 20 jump starts at most.
    for (int i = 3; i <= repInitConfigurations::kMaxInitConfs; ++i)
        ASSERT_TRUE(back.AddInitConf(std::make_shared<repConfiguration>()));
    // The list held two configurations, so the loop added eighteen to reach twenty, and this is
    // the twenty-first.
    EXPECT_FALSE(back.AddInitConf(std::make_shared<repConfiguration>()));
    EXPECT_EQ(Warnings().size(), 1);
    // Reading adds to what the list holds instead of replacing it, so even a single valid
    // configuration is refused when the list is full.
    EXPECT_FALSE(back.LoadXML(Root(QStringLiteral("<InitConfigurations><Configuration><ID>ID4009</ID><Name>A</Name>"
                                                  "</Configuration></InitConfigurations>")),
                              App())
                     .isEmpty());
    EXPECT_EQ(back.InitConfs(), 20);

    // The specification owns one list for its whole life.
    const auto specification = Singletons::Get<repRepository>().Specification();
    ASSERT_TRUE(specification->InitConfigurations().AddInitConf(list.InitConf(1)));
    // The specification is asked for its list twice, and the second call finds what was added
    // through the first. The configuration, J2, is shared between both lists, not copied.
    EXPECT_EQ(specification->InitConfigurations().GetInitConfByID(QStringLiteral("ID4005")), list.InitConf(1));
}

} // namespace
} // namespace korrin::test
