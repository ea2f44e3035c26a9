// The application-extension file: writing, merging into the model, and
// reading the same file again without duplicating anything.
#include "ConfigTestSupport.h"

#include "application/clsLayout.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlExtensionHandler.h"

#include <QDomDocument>
#include <QFile>

#include <sys/stat.h>

namespace korrin::test {
namespace {

// Types Text and Color, the original class Vessel, GUI objects Switch (with
// a group property), Display (based on Vessel) and Lamp, internal objects
// Tank and Valve (which names Tank as its owner), and one function of the
// application itself.
const QString kDescription = QStringLiteral(
    "<Application><Types>"
    "<Type><ID>1</ID><Name>Text</Name><Description>t</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>20</Length></Type>"
    "<Type><ID>2</ID><Name>Color</Name><Description>c</Description><Symbolic>False</Symbolic><Kind>Enum</Kind>"
    "<Values><Val>Red</Val><Val>Green</Val></Values></Type></Types>"
    "<Classes><Class><ID>2</ID><Name>Vessel</Name><IsOriginal>True</IsOriginal><Properties>"
    "<Property><ID>1</ID><Name>Volume</Name><Type>Text</Type></Property></Properties></Class></Classes>"
    "<GUI_Objects>"
    "<GUI_Object><Name>Switch</Name><ID>1</ID><Kind>GUI_In</Kind><Properties>"
    "<Property><ID>1</ID><Name>State</Name><Type>Color</Type></Property>"
    "<Property><ID>2</ID><Name>Look</Name><IsGroup>True</IsGroup></Property></Properties></GUI_Object>"
    "<GUI_Object><Name>Display</Name><ID>2</ID><Kind>GUI_Out</Kind><ClassName>Vessel</ClassName></GUI_Object>"
    "<GUI_Object><Name>Lamp</Name><ID>3</ID><Kind>GUI_Out</Kind><Properties>"
    "<Property><ID>1</ID><Name>Light</Name><Type>Color</Type></Property></Properties></GUI_Object>"
    "</GUI_Objects><Internal_Objects>"
    "<Int_Object><Name>Tank</Name><ID>1</ID><IsOriginal>True</IsOriginal></Int_Object>"
    "<Int_Object><Name>Valve</Name><ID>4</ID><OwnerID>ID2001</OwnerID></Int_Object>"
    "</Internal_Objects><Implemented_Functions>"
    "<Implemented_Function><ID>1</ID><Name>Now</Name><Description>d</Description><ReturnType>Text</ReturnType></Implemented_Function>"
    "</Implemented_Functions></Application>");

const QString kEmptySections = QStringLiteral("<Classes/><GUI_Objects/><Internal_Objects/><Func_Libs/><Types/>");

class ExtensionTest : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        LoadDescription(kDescription);
    }

    static QString Save()
    {
        QDomDocument doc;
        doc.appendChild(utlExtensionHandler(App()).SaveXML(doc));
        return xml::DocumentText(doc);
    }
    static QString Load(const QString& text) { return utlExtensionHandler(App()).LoadFromXML(Doc(text)); }
    static QString Ext(const QString& sections)
    {
        return QStringLiteral("<Application_Extension>") + sections + QStringLiteral("</Application_Extension>");
    }

    static QString Members(const IAppObject& o)
    {
        QStringList parts;
        for (int i = 1; i <= o.AppProperties(); ++i)
            parts << QStringLiteral("p%1").arg(o.AppProperty(i)->ID());
        for (int i = 1; i <= o.AppMethods(); ++i)
            parts << QStringLiteral("m%1").arg(o.AppMethod(i)->ID());
        return parts.join(',');
    }
    // The model as one line per item: what a save and a reload must keep.
    static QString Dump()
    {
        const repApplication& a = App();
        QStringList lines;
        for (int i = 1; i <= a.AppTypes(); ++i)
            lines << QStringLiteral("type %1 %2 %3").arg(a.AppType(i)->ID(), a.AppType(i)->Name(), a.AppType(i)->Description());
        for (int i = 1; i <= a.Classes(); ++i)
            lines << QStringLiteral("class %1 %2 [%3]").arg(a.Class(i)->ID(), a.Class(i)->Name(), Members(*a.Class(i)));
        for (int i = 1; i <= a.GUIObjects(); ++i) {
            const auto o = a.GUIObject(i);
            lines << QStringLiteral("gui %1 ext=%2 class=%3 [%4]")
                         .arg(o->ID())
                         .arg(o->IsExternal())
                         .arg(o->Class() ? o->Class()->Name() : QString(), Members(*o));
        }
        for (int i = 1; i <= a.IntObjects(); ++i) {
            const auto o = a.IntObject(i);
            QStringList children;
            for (int c = 1; c <= o->IntObjects(); ++c)
                children << o->IntObject(c)->ID();
            lines << QStringLiteral("int %1 %2 owner=%3/%4 children=%5 class=%6 [%7] at %8")
                         .arg(o->ID(), o->Name(), o->OwnerID(), o->OwnerObject() ? o->OwnerObject()->ID() : QString(),
                              children.join(','), o->Class() ? o->Class()->Name() : QString(), Members(*o))
                         .arg(o->Layout() ? o->Layout()->Left() : -1);
        }
        for (int i = 1; i <= a.FuncLibs(); ++i)
            lines << QStringLiteral("lib %1 %2").arg(a.FuncLib(i)->ID(), a.FuncLib(i)->Name());
        return lines.join('\n');
    }

    static std::shared_ptr<repProperty> Prop(int id, const QString& name, const QString& type)
    {
        auto p = std::make_shared<repProperty>();
        p->SetID(id);
        p->SetName(name);
        p->SetAppType(App().GetAppTypeByName(type, false));
        p->SetAffects(affects::kSelf);
        return p;
    }
    static std::shared_ptr<repMethod> Method(int id, const QString& name)
    {
        auto m = std::make_shared<repMethod>();
        m->SetID(id);
        m->SetName(name);
        return m;
    }

    // What a user adds in the tool: a type, a class, members and flags of
    // GUI objects, and internal objects, one of them inside a description
    // object and one based on the new class.
    void AddUserWork()
    {
        repApplication& a = App();
        auto speed = std::make_shared<repType>();
        speed->SetID(QStringLiteral("ID%1").arg(10000 + a.GetNewTypeID()));
        speed->SetName(QStringLiteral("Speed"));
        speed->SetKind(type_kind::kRange);
        speed->SetDescription(QStringLiteral("km/h"));
        speed->SetMinValue(QStringLiteral("0"));
        speed->SetMaxValue(QStringLiteral("200"));
        speed->SetDelta(QStringLiteral("5"));
        ASSERT_TRUE(a.AddAppType(speed));

        auto pump = std::make_shared<repClass>();
        ASSERT_TRUE(pump->InitSelf(a));
        pump->SetName(QStringLiteral("Pump"));
        pump->AddProperty(Prop(1, QStringLiteral("Rate"), QStringLiteral("Speed")));
        pump->AddMethod(Method(1, QStringLiteral("Prime")));
        ASSERT_TRUE(a.AddClass(pump));
        a.GetClassByName(QStringLiteral("Vessel"))->AddProperty(Prop(7, QStringLiteral("Rust"), QStringLiteral("Text")));

        auto lamp = a.GUIObject(3);
        lamp->SetIsExternal(true);
        ASSERT_TRUE(lamp->AddProperty(Prop(5, QStringLiteral("Brightness"), QStringLiteral("Speed"))));
        ASSERT_TRUE(lamp->AddMethod(Method(1, QStringLiteral("Blink"))));
        a.GUIObject(1)->SetIsExternal(true);
        a.GUIObject(2)->SetClass(pump);

        auto filter = std::make_shared<repInternalObject>();
        ASSERT_TRUE(filter->InitSelf(a));
        filter->AddProperty(Prop(1, QStringLiteral("Clogged"), QStringLiteral("Color")));
        ASSERT_TRUE(a.AddIntObject(filter));
        ASSERT_TRUE(a.IntObject(1)->AddIntObject(filter, false));
        filter->Layout()->SetLeft(33);
        auto pipe = std::make_shared<repInternalObject>();
        ASSERT_TRUE(pipe->InitSelf(a));
        pipe->SetClass(pump);
        ASSERT_TRUE(a.AddIntObject(pipe));
    }
};

TEST_F(ExtensionTest, AnApplicationWithoutAdditionsWritesItsFiveSectionsEmpty)
{
    LoadDescription(QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>A</Name><ID>1</ID><Kind>GUI_In</Kind>"
                                   "<Properties><Property><ID>1</ID><Name>P</Name></Property></Properties>"
                                   "</GUI_Object></GUI_Objects></Application>"));
    EXPECT_EQ(Save(), Ext(kEmptySections));
    EXPECT_EQ(Load(Ext(kEmptySections)), QString());
    EXPECT_EQ(Save(), Ext(kEmptySections));
}

TEST_F(ExtensionTest, SavingAndReopeningTwiceGivesTheSameModel)
{
    AddUserWork();
    const QString before = Dump();
    const QString text = Save();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Application_Extension><Classes><Class><ID>2</ID><Name>Vessel</Name>")));
    // Display is based on a user class; Switch has a group property; Lamp
    // has its own additions.
    EXPECT_TRUE(text.contains(QStringLiteral("<GUI_Object><ID>2</ID><Name>Display</Name><Kind>GUI_In</Kind>"
                                             "<IsExternal>False</IsExternal><Properties/><Methods/>"
                                             "<ClassName>Pump</ClassName></GUI_Object>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<OwnerID>ID2001</OwnerID>")));

    // Into the model it came from: nothing changes but Valve's OwnerID,
    // which named Tank without Valve lying in it, and now names its owner.
    ASSERT_EQ(Load(text), QString());
    const QString model = QString(before).replace("Valve owner=ID2001/", "Valve owner=/");
    EXPECT_NE(model, before);
    EXPECT_EQ(Dump(), model);
    EXPECT_EQ(Save(), text);

    // Into a freshly opened application, twice.
    LoadDescription(kDescription);
    ASSERT_EQ(Load(text), QString());
    EXPECT_EQ(Dump(), model);
    EXPECT_EQ(Save(), text);
    ASSERT_EQ(Load(text), QString());
    EXPECT_EQ(Dump(), model);
    EXPECT_EQ(Save(), text);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();

    // The model's own objects are the ones changed, and the file's new ones
    // are shared by their users.
    const auto pump = App().GetClassByName(QStringLiteral("Pump"));
    EXPECT_EQ(App().GUIObject(2)->Class(), pump);
    EXPECT_EQ(App().IntObject(4)->Class(), pump);
    EXPECT_EQ(App().GUIObject(3)->GetPropertyByID(5)->AppType(), App().GetAppTypeByName(QStringLiteral("Speed"), false));
    EXPECT_EQ(App().IntObject(1)->IntObject(1), App().IntObject(3));
}

TEST_F(ExtensionTest, WhatIsMergedIsWrittenSoThatItReadsBackTheSame)
{
    // Lamp is external in this description.
    const QString description = QString(kDescription)
                                    .replace("<Name>Lamp</Name><ID>3</ID><Kind>GUI_Out</Kind>",
                                             "<Name>Lamp</Name><ID>3</ID><Kind>GUI_Out</Kind><IsExternal>True</IsExternal>");
    const QString tankProperty = "<Properties><Property><ID>7</ID><Name>Level</Name><Type>Text</Type>"
                                 "<IsOriginal>False</IsOriginal></Property></Properties>";
    struct Row {
        const char* what;
        QString sections;
    };
    const Row rows[] = {
        {"an external object made internal",
         "<GUI_Objects><GUI_Object><ID>3</ID><Name>Lamp</Name><Kind>GUI_In</Kind><IsExternal>False</IsExternal>"
         "</GUI_Object></GUI_Objects>"},
        {"a user type beside an original one of the description",
         "<Types><Type><ID>7</ID><Name>Speed</Name><Description>s</Description><Symbolic>False</Symbolic>"
         "<Original>False</Original><Kind>String</Kind><Length>4</Length></Type>"
         "<Type><ID>1</ID><Name>Text</Name><Description>t</Description><Symbolic>True</Symbolic>"
         "<Kind>String</Kind><Length>20</Length></Type></Types>"},
        {"an object given members of its own", "<Internal_Objects><Int_Object><ID>1</ID><Name>Tank</Name>"
                                                + tankProperty + "</Int_Object></Internal_Objects>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadDescription(description);
        ASSERT_EQ(Load(Ext(row.sections)), QString());
        const QString model = Dump();
        const QString saved = Save();
        LoadDescription(description);
        ASSERT_EQ(Load(saved), QString());
        EXPECT_EQ(Dump(), model);
        EXPECT_EQ(Save(), saved);
    }
}

TEST_F(ExtensionTest, WhatTheFileCannotHoldIsRefusedAndChangesNothing)
{
    const QString tankProperty = "<Properties><Property><ID>7</ID><Name>Level</Name><Type>Text</Type>"
                                 "<IsOriginal>False</IsOriginal></Property></Properties>";
    struct Row {
        const char* what;
        QString sections;
        const char* error;
    };
    const Row rows[] = {
        {"an original type the description lacks",
         "<Types><Type><ID>7</ID><Name>Speed</Name><Description>s</Description><Symbolic>False</Symbolic>"
         "<Original>True</Original><Kind>String</Kind><Length>4</Length></Type></Types>",
         "the type \"Speed\" is marked Original"},
        {"the flag missing reads as original",
         "<Types><Type><ID>7</ID><Name>Speed</Name><Description>s</Description><Symbolic>False</Symbolic>"
         "<Kind>String</Kind><Length>4</Length></Type></Types>",
         "the type \"Speed\" is marked Original"},
        {"an internal object listed twice, once with members, once with a class",
         "<Internal_Objects><Int_Object><ID>1</ID><Name>Tank</Name>" + tankProperty +
             "</Int_Object><Int_Object><ID>1</ID><Name>Tank</Name><ClassName>Vessel</ClassName></Int_Object>"
             "</Internal_Objects>",
         "the object ID2001 is listed twice."},
        {"a GUI object listed twice",
         "<GUI_Objects><GUI_Object><ID>3</ID><Name>Lamp</Name><Kind>GUI_In</Kind></GUI_Object>"
         "<GUI_Object><ID>3</ID><Name>Lamp</Name><Kind>GUI_In</Kind><ClassName>Vessel</ClassName></GUI_Object>"
         "</GUI_Objects>",
         "the object ID1003 is listed twice."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadDescription(kDescription);
        const QString before = Dump();
        const QString error = Load(Ext(row.sections));
        EXPECT_TRUE(error.contains(QString::fromLatin1(row.error))) << error.toStdString();
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(ExtensionTest, OwnersFollowOwnerIDWithoutDuplicatesOrCycles)
{
    AddUserWork(); // Filter (ID2005) lies in Tank (ID2001)
    // The file names Tank (ID2001) and Filter (ID2005) as the model does;
    // the others are its own.
    const QString filterName = App().GetIntObjectByID(QStringLiteral("ID2005"))->strName();
    auto intObject = [&filterName](int n, const QString& owner) {
        return QStringLiteral("<Int_Object><ID>%1</ID><Name>%3</Name><IsOriginal>False</IsOriginal>"
                              "<IsExternal>False</IsExternal>%2<Layout><Top>0</Top><Left>%1</Left><Width>0</Width>"
                              "<Height>0</Height></Layout><Properties/><Methods/></Int_Object>")
            .arg(n)
            .arg(owner.isEmpty() ? QString() : QStringLiteral("<OwnerID>%1</OwnerID>").arg(owner))
            .arg(n == 1 ? QStringLiteral("Tank") : n == 5 ? filterName : QStringLiteral("N%1").arg(n));
    };
    // Valve takes Filter from Tank; Tank is asked to lie inside Filter,
    // which would make a cycle; new objects go into Tank or, naming
    // nothing, stay at the top level.
    const QString text = Ext(QStringLiteral("<Internal_Objects>") + intObject(5, "ID2004") + intObject(1, "ID2005") +
                             intObject(8, "ID2001") + intObject(9, "ID2077") + QStringLiteral("</Internal_Objects>"));
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(Load(text), QString());
        const auto tank = App().GetIntObjectByID(QStringLiteral("ID2001"));
        const auto valve = App().GetIntObjectByID(QStringLiteral("ID2004"));
        const auto filter = App().GetIntObjectByID(QStringLiteral("ID2005"));
        const auto n8 = App().GetIntObjectByID(QStringLiteral("ID2008"));
        const auto n9 = App().GetIntObjectByID(QStringLiteral("ID2009"));
        ASSERT_TRUE(tank && valve && filter && n8 && n9);
        EXPECT_EQ(App().IntObjects(), 6);
        ASSERT_EQ(valve->IntObjects(), 1);
        EXPECT_EQ(valve->IntObject(1), filter);
        EXPECT_EQ(filter->OwnerObject(), valve);
        EXPECT_EQ(filter->OwnerID(), "ID2004");
        // Valve names Tank in the description and is not in the file.
        ASSERT_EQ(tank->IntObjects(), 2);
        EXPECT_EQ(tank->IntObject(1), valve);
        EXPECT_EQ(tank->IntObject(2), n8);
        EXPECT_EQ(valve->OwnerObject(), tank);
        EXPECT_EQ(n8->OwnerID(), "ID2001");
        EXPECT_EQ(tank->OwnerObject(), nullptr);
        EXPECT_EQ(tank->OwnerID(), QString());
        EXPECT_EQ(n9->OwnerObject(), nullptr);
        EXPECT_EQ(n9->OwnerID(), QString());
    }
    // A description object whose OwnerID names a description object is
    // placed by the first extension read, empty or not.
    LoadDescription(kDescription);
    ASSERT_EQ(Load(Ext(kEmptySections)), QString());
    ASSERT_EQ(App().IntObject(1)->IntObjects(), 1);
    EXPECT_EQ(App().IntObject(2)->OwnerObject(), App().IntObject(1));
    ASSERT_EQ(Load(Ext(kEmptySections)), QString());
    EXPECT_EQ(App().IntObject(1)->IntObjects(), 1);
}

// An object keeps the highest member numbers it gave: a member deleted
// above the others leaves its number recorded in the file, so that the
// object's next member is numbered above it after the file is read again.
// A file without the record (an older one) gives what its members hold.
TEST_F(ExtensionTest, AnObjectsHighestMemberNumbersGivenOutliveItsDeletedMembers)
{
    const auto lamp = App().GUIObject(3);
    const auto tank = App().GetIntObjectByID(QStringLiteral("ID2001"));
    ASSERT_TRUE(lamp && tank);
    const auto glow = Prop(2, QStringLiteral("Glow"), QStringLiteral("Color"));
    ASSERT_TRUE(lamp->AddProperty(glow));
    lamp->DeleteProperty(*glow);
    const auto volume = Prop(2, QStringLiteral("Volume"), QStringLiteral("Text"));
    ASSERT_TRUE(tank->AddProperty(Prop(1, QStringLiteral("Level"), QStringLiteral("Text"))));
    ASSERT_TRUE(tank->AddProperty(volume));
    ASSERT_TRUE(tank->AddMethod(Method(1, QStringLiteral("Fill"))));
    tank->DeleteProperty(*volume);
    EXPECT_EQ(App().NewPropertyNumber(*lamp), 3);
    EXPECT_EQ(App().NewPropertyNumber(*tank), 3);
    EXPECT_EQ(App().NewMethodNumber(*tank), 2);

    const QString text = Save();
    EXPECT_EQ(text.count(QStringLiteral("<HighestPropertyNumber>2</HighestPropertyNumber>")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("HighestMethodNumber"))) << text.toStdString();

    QString older = text;
    older.remove(QStringLiteral("<HighestPropertyNumber>2</HighestPropertyNumber>"));
    const struct {
        const char* what;
        QString file;
        int next;
    } cases[] = {{"the file as written", text, 3}, {"a file without the record", older, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadDescription(kDescription);
        ASSERT_EQ(Load(c.file), QString());
        const auto tankRead = App().GetIntObjectByID(QStringLiteral("ID2001"));
        ASSERT_NE(tankRead, nullptr);
        EXPECT_EQ(App().NewPropertyNumber(*App().GUIObject(3)), c.next);
        EXPECT_EQ(App().NewPropertyNumber(*tankRead), c.next);
        EXPECT_EQ(App().NewMethodNumber(*tankRead), 2);
    }
}

// A file keeps the numbers it gave: the user's class Pump of the file (the
// same name on the same number) gives Flow the number of the work's Rate,
// and the file's internal object Boiler takes the number of the work's
// Filter. Rate and Filter yield (a free number each, Filter staying in
// Tank), and the work's side of the moves names them by what the work
// named before the merge: Rate on each object the work based on Pump,
// Filter by its old ID. The file's side moves nothing.
TEST_F(ExtensionTest, TheWorksItemsOfOtherNamesYieldTheirNumbersAndTheWorkFollowsThem)
{
    AddUserWork();
    const auto pump = App().GetClassByName(QStringLiteral("Pump"));
    const auto filter = App().GetIntObjectByID(QStringLiteral("ID2005"));
    ASSERT_TRUE(pump && filter);
    const QString filterName = filter->strName();
    const QString pumpID = pump->ID();
    const auto display = App().GUIObject(2);
    ASSERT_EQ(display->Class(), pump);
    QString pipe;
    for (int i = 1; i <= App().IntObjects(); ++i)
        if (App().IntObject(i)->Class() == pump)
            pipe = App().IntObject(i)->ID();
    ASSERT_FALSE(pipe.isEmpty());
    const QString text =
        Ext(QStringLiteral("<Classes><Class><ID>%1</ID><Name>Pump</Name><IsOriginal>False</IsOriginal><Properties>"
                           "<Property><ID>1</ID><Name>Flow</Name><Type>Text</Type><IsOriginal>False</IsOriginal>"
                           "</Property></Properties><Methods/></Class></Classes><Internal_Objects><Int_Object>"
                           "<ID>5</ID><Name>Boiler</Name><IsOriginal>False</IsOriginal><IsExternal>False</IsExternal>"
                           "<Layout><Top>0</Top><Left>0</Left><Width>0</Width><Height>0</Height></Layout><Properties/>"
                           "<Methods/></Int_Object></Internal_Objects>")
                .arg(repRepository::RevRepIndex(elem_type::kClass, pumpID)));
    utlExtensionHandler handler(App());
    const utlExtensionHandler::Trial trial = handler.Try(Doc(text));
    EXPECT_TRUE(trial.refusal.isEmpty()) << trial.refusal.toStdString();
    EXPECT_TRUE(trial.workMoves);
    prompts->Clear();
    ASSERT_EQ(handler.LoadFromXML(Doc(text)), QString());
    const utlExtensionHandler::Moves& moves = handler.Moved();
    EXPECT_TRUE(moves.empty());

    // Both objects, the file's on the number it gives.
    const auto boiler = App().GetIntObjectByID(QStringLiteral("ID2005"));
    ASSERT_NE(boiler, nullptr);
    EXPECT_EQ(boiler->strName(), QStringLiteral("Boiler"));
    ASSERT_NE(filter->ID(), QStringLiteral("ID2005"));
    EXPECT_EQ(App().GetIntObjectByID(filter->ID()), filter);
    EXPECT_EQ(filter->OwnerObject(), App().GetIntObjectByID(QStringLiteral("ID2001")));
    EXPECT_EQ(filter->OwnerID(), QStringLiteral("ID2001"));
    EXPECT_EQ(filter->strName(), filterName);
    EXPECT_EQ(moves.FollowWork({AppItemKind::Item, QStringLiteral("ID2005"), QString()}), filter->ID());
    EXPECT_EQ(moves.Follow({AppItemKind::Item, QStringLiteral("ID2005"), QString()}), std::nullopt);

    // Both members of the class, the file's on the number it gives.
    ASSERT_EQ(pump->ID(), pumpID);
    ASSERT_NE(pump->GetPropertyByID(1), nullptr);
    EXPECT_EQ(pump->GetPropertyByID(1)->Name(), QStringLiteral("Flow"));
    int rate = 0;
    for (int i = 1; i <= pump->AppProperties(); ++i)
        if (pump->AppProperty(i)->Name() == QStringLiteral("Rate"))
            rate = pump->AppProperty(i)->ID();
    EXPECT_GT(rate, 1);
    for (const QString& object : {display->ID(), pipe})
        EXPECT_EQ(moves.FollowWork({AppItemKind::Property, object, QStringLiteral("1")}), QString::number(rate))
            << object.toStdString();
    EXPECT_EQ(moves.FollowWork({AppItemKind::Method, display->ID(), QStringLiteral("1")}), std::nullopt);
    EXPECT_EQ(Warnings().size(), 1);
}

// A member of the file meets the object's members: the same number and
// name is the member already there, and nothing is told; another name on a
// number the user's member holds keeps both, the file's on its number and
// the object's under a number the object never gave (a file keeps the
// numbers it gave); another name on the number of the description's own
// member keeps both, the file's under such a number; the same name under
// another number is the member there. Each but the first is told in one
// warning, naming the member and its object.
TEST_F(ExtensionTest, AFilesMemberOnAHeldNumberIsKeptBesideTheObjectsMember)
{
    const auto lamp = App().GUIObject(3);
    ASSERT_TRUE(lamp->AddProperty(Prop(2, QStringLiteral("Glow"), QStringLiteral("Color"))));
    ASSERT_TRUE(lamp->AddMethod(Method(1, QStringLiteral("Flash"))));
    const auto file = [](const QString& members) {
        return Ext(QStringLiteral("<GUI_Objects><GUI_Object><ID>3</ID><Name>Lamp</Name><Kind>GUI_In</Kind>"
                                  "<IsExternal>False</IsExternal>%1</GUI_Object></GUI_Objects>")
                       .arg(members));
    };
    const auto property = [](int id, const char* name) {
        return QStringLiteral("<Properties><Property><ID>%1</ID><Name>%2</Name><Type>Color</Type>"
                              "<IsOriginal>False</IsOriginal></Property></Properties><Methods/>")
            .arg(id)
            .arg(QLatin1String(name));
    };
    const struct {
        const char* what;
        QString members;
        const char* after;
        QStringList told;
    } cases[] = {
        {"the same member", property(2, "Glow"), "p1,p2,m1", {}},
        {"another name on the user's number", property(2, "Shade"), "p1,p3,p2,m1",
         {"The application extension gives numbers that the application gives to other items. So that nothing "
          "of either is lost:\r\nThe property Glow of GUI object Lamp of the work takes the number 3: the "
          "extension gives the number 2 to the property Shade."}},
        {"another name on the description's number", property(1, "Shade"), "p1,p2,p3,m1",
         {"The application extension gives numbers that the application gives to other items. So that nothing "
          "of either is lost:\r\nThe property Shade of GUI object Lamp takes the number 3: the number 1 is the "
          "property Light's."}},
        {"the same name under another number", property(7, "Glow"), "p1,p2,m1",
         {"The application extension gives numbers that the application gives to other items. So that nothing "
          "of either is lost:\r\nThe property Glow of GUI object Lamp is there already under the number 2 and "
          "keeps it; the extension gives it the number 7."}},
        {"another method on the user's number",
         QStringLiteral("<Properties/><Methods><Method><ID>1</ID><Name>Blink</Name><IsOriginal>False</IsOriginal>"
                        "</Method></Methods>"),
         "p1,p2,m2,m1",
         {"The application extension gives numbers that the application gives to other items. So that nothing "
          "of either is lost:\r\nThe method Flash of GUI object Lamp of the work takes the number 2: the "
          "extension gives the number 1 to the method Blink."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = Save();
        prompts->Clear();
        ASSERT_EQ(Load(file(c.members)), QString());
        EXPECT_EQ(Warnings(), c.told);
        EXPECT_EQ(Members(*App().GUIObject(3)), QLatin1String(c.after));
        // The model as it was, for the next case.
        LoadDescription(kDescription);
        ASSERT_EQ(Load(before), QString());
        prompts->Clear();
    }
}

// A class and an internal object of the user's on the IDs of the
// description's class Vessel and object Tank (a panel rebuilt with new
// items) take free numbers; the object's child follows its owner, an
// object of the file names the class by its name, and the description's
// items stay as they are. One warning names both moves.
TEST_F(ExtensionTest, AUsersClassAndObjectOnTheDescriptionsIDsTakeFreeNumbers)
{
    const QString text = Ext(QStringLiteral(
        "<Classes><Class><ID>2</ID><Name>Pipe</Name><IsOriginal>False</IsOriginal><Properties>"
        "<Property><ID>1</ID><Name>Flow</Name><Type>Text</Type><IsOriginal>False</IsOriginal></Property>"
        "</Properties><Methods/></Class></Classes><Internal_Objects>"
        "<Int_Object><ID>1</ID><Name>Pump</Name><IsOriginal>False</IsOriginal><IsExternal>False</IsExternal>"
        "<Layout><Top>0</Top><Left>0</Left><Width>0</Width><Height>0</Height></Layout><Properties/><Methods/>"
        "</Int_Object>"
        "<Int_Object><ID>9</ID><Name>Hose</Name><ClassName>Pipe</ClassName><IsOriginal>False</IsOriginal>"
        "<IsExternal>False</IsExternal><OwnerID>ID2001</OwnerID><Layout><Top>0</Top><Left>0</Left><Width>0</Width>"
        "<Height>0</Height></Layout><Properties/><Methods/></Int_Object></Internal_Objects>"));
    const auto vessel = App().GetClassByName(QStringLiteral("Vessel"));
    const auto tank = App().GetIntObjectByID(QStringLiteral("ID2001"));
    ASSERT_TRUE(vessel && tank);
    const QString vesselID = vessel->ID();
    ASSERT_EQ(Load(text), QString());
    EXPECT_EQ(Warnings(), QStringList{
        QStringLiteral("The application extension gives numbers that the application gives to other items. So that "
                       "nothing of either is lost:\r\nThe class Pipe takes the ID %1: %2 is the class Vessel's.\r\n"
                       "The internal object Pump takes the ID ID2010: ID2001 is the internal object Tank's.")
            .arg(repRepository::RepIndex(elem_type::kClass, 3), vesselID)});
    EXPECT_EQ(App().GetClassByID(vesselID), vessel);
    EXPECT_EQ(Members(*vessel), "p1");
    EXPECT_EQ(App().GetIntObjectByID(QStringLiteral("ID2001")), tank);
    EXPECT_EQ(tank->Name(), QStringLiteral("Tank"));
    const auto pump = App().GetIntObjectByID(QStringLiteral("ID2010"));
    const auto hose = App().GetIntObjectByID(QStringLiteral("ID2009"));
    ASSERT_TRUE(pump && hose);
    EXPECT_EQ(pump->Name(), QStringLiteral("Pump"));
    EXPECT_EQ(hose->OwnerObject(), pump);
    ASSERT_NE(hose->Class(), nullptr);
    EXPECT_EQ(hose->Class()->Name(), QStringLiteral("Pipe"));
    EXPECT_EQ(hose->Class()->ID(), repRepository::RepIndex(elem_type::kClass, 3));
}

TEST_F(ExtensionTest, GUIObjectsTheApplicationLacksAreSkippedWithOneWarning)
{
    auto guiObject = [](int n, const char* extra) {
        return QStringLiteral("<GUI_Object><ID>%1</ID><Name>G%1</Name><Kind>GUI_In</Kind><IsExternal>True</IsExternal>"
                              "<Properties>%2</Properties><Methods/></GUI_Object>")
            .arg(n)
            .arg(QString::fromLatin1(extra));
    };
    const QString text =
        Ext(QStringLiteral("<GUI_Objects>") + guiObject(7, "") +
            guiObject(3, "<Property><ID>6</ID><Name>Hue</Name><Type>Color</Type><IsOriginal>False</IsOriginal></Property>") +
            guiObject(9, "") + QStringLiteral("</GUI_Objects>"));
    ASSERT_EQ(Load(text), QString());
    EXPECT_EQ(Warnings(), QStringList({"The application has no GUI objects with the IDs ID1007, ID1009; "
                                       "the extension's additions to them were skipped."}));
    EXPECT_EQ(App().GUIObjects(), 3);
    EXPECT_TRUE(App().GUIObject(3)->IsExternal());
    EXPECT_EQ(Members(*App().GUIObject(3)), "p1,p6");
}

TEST_F(ExtensionTest, AFaultyItemLeavesTheModelUnchanged)
{
    AddUserWork();
    const QString model = Dump();
    const QString text = Save();
    const QString faulty[] = {
        Ext("<Types><Type><ID>9</ID><Name>New</Name><Description>d</Description><Symbolic>False</Symbolic>"
            "<Original>False</Original><Kind>String</Kind><Length>3</Length></Type></Types>"
            "<Internal_Objects><Int_Object><ID>x</ID><Name>Bad</Name></Int_Object></Internal_Objects>"),
        Ext("<Classes><Class><ID>9</ID><Name>C</Name><Properties><Property><Name>NoID</Name></Property></Properties>"
            "</Class></Classes><GUI_Objects><GUI_Object><ID>3</ID><Name>Lamp</Name><IsExternal>False</IsExternal>"
            "</GUI_Object></GUI_Objects>"),
        Ext("<GUI_Objects><GUI_Object><ID>3</ID><Name>Lamp</Name><IsExternal>maybe</IsExternal></GUI_Object></GUI_Objects>"),
    };
    for (const QString& f : faulty) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(Load(f).isEmpty());
        EXPECT_EQ(Dump(), model);
        EXPECT_EQ(Save(), text);
    }
}

TEST_F(ExtensionTest, TypesMergeByNameAndSectionsAreReadInTheirOwnOrder)
{
    auto speed = std::make_shared<repType>();
    speed->SetID(QStringLiteral("ID10005"));
    speed->SetName(QStringLiteral("Speed"));
    speed->SetKind(type_kind::kEnum);
    speed->AddValue(QStringLiteral("Slow"));
    speed->AddValue(QStringLiteral("Fast"));
    speed->SetDescription(QStringLiteral("old"));
    ASSERT_TRUE(App().AddAppType(speed));

    // The file's Speed is a Range with another description; the class that
    // follows it in the file, read after it, finds the merged type; the
    // user type named EngineVariant is a type of its own.
    const QString types = QStringLiteral(
        "<Types><Type><ID>8</ID><Name>Speed</Name><Description>new</Description><Symbolic>True</Symbolic>"
        "<Original>False</Original><Kind>Range</Kind><MinValue>1</MinValue><MaxValue>9</MaxValue><Delta>2</Delta></Type>"
        "<Type><ID>9</ID><Name>EngineVariant</Name><Description>mine</Description><Symbolic>False</Symbolic>"
        "<Original>False</Original><Kind>String</Kind><Length>7</Length></Type></Types>");
    const QString classes = QStringLiteral(
        "<Classes><Class><ID>6</ID><Name>Motor</Name><IsOriginal>False</IsOriginal><Properties>"
        "<Property><ID>1</ID><Name>Rpm</Name><Type>Speed</Type><IsOriginal>False</IsOriginal></Property>"
        "</Properties><Methods/></Class></Classes>");
    ASSERT_EQ(Load(Ext(classes + QStringLiteral("<Func_Libs/>") + types)), QString());
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_EQ(App().GetAppTypeByName(QStringLiteral("Speed"), false), speed);
    EXPECT_EQ(speed->Kind(), type_kind::kEnum);
    EXPECT_EQ(speed->ID(), "ID10005");
    EXPECT_EQ(speed->Values(), 2);
    EXPECT_EQ(speed->Description(), "new");
    EXPECT_TRUE(speed->IsSymbolic());
    EXPECT_EQ(speed->MinValue(), "1");
    EXPECT_EQ(speed->MaxValue(), "9");
    EXPECT_EQ(speed->Delta(), "2");
    const auto motor = App().GetClassByName(QStringLiteral("Motor"));
    ASSERT_TRUE(motor);
    EXPECT_EQ(motor->GetPropertyByID(1)->AppType(), speed);
    const int types1 = App().AppTypes();

    // Reading again adds nothing, the EngineVariant-named type included.
    ASSERT_EQ(Load(Ext(classes + types)), QString());
    EXPECT_EQ(App().AppTypes(), types1);
    EXPECT_EQ(App().Classes(), 2);
    EXPECT_EQ(Members(*motor), "p1");
}

TEST_F(ExtensionTest, FunctionLibrariesAreWrittenByDescriptorAndLoadedOnce)
{
    const QString descriptor = QDir(PluginDir()).filePath(QStringLiteral("NumberKit.xml"));
    const QString text = Ext(QStringLiteral("<Func_Libs><XMLFile>%1</XMLFile></Func_Libs>").arg(descriptor));
    ASSERT_EQ(App().FuncLibs(), 1);
    ASSERT_EQ(App().FuncLib(1)->Name(), "GUIApp");
    for (int pass = 1; pass <= 2; ++pass) {
        ASSERT_EQ(Load(text), QString());
        ASSERT_EQ(App().FuncLibs(), 2) << pass;
        EXPECT_EQ(App().FuncLib(2)->Name(), "NumberKit");
    }
    EXPECT_EQ(Save(), Ext(QStringLiteral("<Classes><Class><ID>2</ID><Name>Vessel</Name><IsOriginal>True</IsOriginal>"
                                         "<Properties><Property><ID>1</ID><Name>Volume</Name><IsGroup>False</IsGroup>"
                                         "<Default>False</Default><Type>Text</Type><Prefix/><InOnly>False</InOnly>"
                                         "<CanBeChangedExternally>False</CanBeChangedExternally><Affects>Self</Affects>"
                                         "<IsOriginal>True</IsOriginal><Synchronous>False</Synchronous>"
                                         "<PropertyGroupID>0</PropertyGroupID><BasePropertyID>-1</BasePropertyID>"
                                         "</Property></Properties><Methods/></Class></Classes>"
                                         "<GUI_Objects><GUI_Object><ID>1</ID><Name>Switch</Name><Kind>GUI_In</Kind>"
                                         "<IsExternal>False</IsExternal><Properties><Property><ID>2</ID><Name>Look</Name>"
                                         "<IsGroup>True</IsGroup><BasePropertyID>0</BasePropertyID></Property></Properties>"
                                         "<Methods/></GUI_Object></GUI_Objects>"
                                         "<Internal_Objects>%1</Internal_Objects>"
                                         "<Func_Libs><XMLFile>%2</XMLFile></Func_Libs><Types/>")
                              .arg(Save().section("<Internal_Objects>", 1).section("</Internal_Objects>", 0, 0), descriptor)));

    // A descriptor that cannot be read warns and adds nothing.
    ASSERT_EQ(Load(Ext(QStringLiteral("<Func_Libs><XMLFile>%1</XMLFile></Func_Libs>")
                           .arg(QDir(temp.path()).filePath("missing.xml")))),
              QString());
    EXPECT_EQ(App().FuncLibs(), 2);
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Error in loading the XML file!\r\n%1: No such file or directory")
                                          .arg(QDir(temp.path()).filePath("missing.xml"))});

    // Nor can a device without end or a pipe without writer: each is refused
    // at once instead of filling memory or waiting for ever.
    const QString pipe = QDir(temp.path()).filePath("pipe.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(Load(Ext(QStringLiteral("<Func_Libs><XMLFile>/dev/zero</XMLFile><XMLFile>%1</XMLFile></Func_Libs>")
                           .arg(pipe))),
              QString());
    EXPECT_EQ(App().FuncLibs(), 2);
    EXPECT_EQ(Warnings().size(), 3);
}

} // namespace
} // namespace korrin::test
