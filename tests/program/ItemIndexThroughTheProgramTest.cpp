// Whatever names an application item keeps it: the object and class
// dialogs' property and method deletes, and the explorer's deletes of
// objects, classes and types, ask the work's one index (conditions,
// property assignments, messages to the objects of a class, jump starts,
// the run, the clipboard), refuse naming the users, or let the clipboard go
// with one notice; every such door is found in the program's own menus and
// dialogs and asks it. A number a file still names is not given to a new
// member, and the file's open tells what it names that the application
// lacks.
#include "ExplorerItemsProgram.h"

#include "application/repClass.h"
#include "application/repConfigObject.h"
#include "application/repFuncLib.h"
#include "application/repConfiguration.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repType.h"
#include "application/repUser.h"
#include "application/ui/dlgAppObject.h"
#include "application/utlConfigHandler.h"
#include "core/ItemHolders.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMethodInfo.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"
#include "core/mgrEnvironmentMgr.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace korrin::test {
namespace {

class ItemIndexThroughTheProgram : public ExplorerItemsProgram {
protected:
    // The class's Create Instances, one instance.
    std::shared_ptr<repInternalObject> instanceOf(const repClass& cls)
    {
        const int before = app()->IntObjects();
        prompts->EnqueueText(QStringLiteral("1"));
        popup(cls.ID(), "pmnuClassInstances");
        EXPECT_EQ(app()->IntObjects(), before + 1);
        return app()->IntObjects() > before ? app()->IntObject(app()->IntObjects()) : nullptr;
    }
    // The Properties of the explorer's node (an object or a class), with
    // `inside` run on its Object Properties dialog, which then closes with
    // OK. A property or method dialog opened inside takes `name` and OK.
    void objectDialog(const QString& key, const std::function<void(dlgAppObject&)>& inside, const QString& name = {})
    {
        onDialog = [inside, name](QDialog& d) {
            if (auto* object = qobject_cast<dlgAppObject*>(&d)) {
                inside(*object);
                press(d, "OKButton");
                return;
            }
            if (auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtName")); box && !name.isEmpty())
                box->setText(name);
            for (const char* ok : {"OKButton", "cmdOK"})
                if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(ok))) {
                    b->click();
                    return;
                }
        };
        const QString item = repRepository::ElemType(key) == elem_type::kClass ? QStringLiteral("pmnuClassProperties")
                                                                               : QStringLiteral("pmnuObjectProperties");
        popup(key, item.toLatin1().constData());
        onDialog = nullptr;
    }
    // Add ... of the dialog's properties (or methods), the new member named.
    void addMember(const IAppObject& owner, bool property, const QString& name)
    {
        objectDialog(owner.ID(), [property](dlgAppObject& d) { press(d, property ? "cmdAddProperty" : "cmdAddMethod"); },
                     name);
    }
    // Delete of the dialog's property (or method) with that number, its
    // question answered Yes.
    void deleteMember(const IAppObject& owner, bool property, int number)
    {
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        objectDialog(owner.ID(), [property, number](dlgAppObject& d) {
            auto* list = d.findChild<QListWidget*>(property ? QStringLiteral("lstProps") : QStringLiteral("lstMethods"));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->data(Qt::UserRole).toInt() == number)
                    list->setCurrentRow(row);
            press(d, property ? "cmdDelProperty" : "cmdDelMethod");
        });
    }
    static std::shared_ptr<repConfiguration> jumpStart(const QString& name)
    {
        auto configuration = std::make_shared<repConfiguration>();
        configuration->SetID(repRepository::RepIndex(elem_type::kJumpStart, 900));
        configuration->SetName(name);
        spec()->AddInitConf(configuration);
        return configuration;
    }
    static clsRun& run() { return Singletons::Get<mgrRunManager>().Run(); }

    static QString refusal(const QString& kind, const QString& name, const QString& user)
    {
        return QStringLiteral("%1 %2 is used by the following:\r\n%3\r\n\r\n%1 cannot be deleted!").arg(kind, name, user);
    }

};

// Each way the work names a property or a method: the object or class
// dialog's Delete is refused, naming the users; the member stays, and
// every chart, jump start and event still names it.
TEST_F(ItemIndexThroughTheProgram, WhatTheWorkNamesKeepsItsPropertyOrMethodInTheObjectAndClassDialogs)
{
    struct Case {
        const char* what;
        bool property; // else a method
        bool ofClass;  // the member of a class, named on an object of it
        // Names the member `number` of `owner` (`object`: the object a
        // chart or an event names); answers the users the refusal lists.
        std::function<QString(const std::shared_ptr<IAppObject>& object, int number)> name;
        bool charts; // the users are charts of the specification
    };
    const Case cases[] = {
        {"a condition", true, false,
         [this](const std::shared_ptr<IAppObject>& object, int number) {
             const auto chart = newChartNamed(QStringLiteral("Conditional"));
             chart->AddNewInstance(object->ID(), 0);
             addCondition(*chart, propertySection(object, number));
             return chart->Name();
         },
         true},
        {"a property assignment", true, false,
         [this](const std::shared_ptr<IAppObject>& object, int number) {
             const auto chart = newChartNamed(QStringLiteral("Assigning"));
             auto assignment = std::make_shared<repAssignment>();
             assignment->SetID(chart->GetNewElemID());
             assignment->SetDisplayOrder(chart->GetNextDisplayOrder());
             assignment->SetAssignmentKind(repAssignment::kProperty);
             assignment->SetVariable(spec()->SymbolTable().GetNewVariable(*chart));
             assignment->SetAppObject(object);
             assignment->SetAppProperty(object->GetPropertyByID(number));
             assignment->AddInstance(chart->Instance(1));
             chart->AddElement(assignment, false);
             return chart->Name();
         },
         true},
        {"a message to an object of the class", true, true,
         [this](const std::shared_ptr<IAppObject>& object, int number) {
             const auto chart = newChartNamed(QStringLiteral("Classy"));
             const auto target = chart->AddNewInstance(object->ID(), 0);
             Constant(*chart, chart->Instance(1), target, object->GetPropertyByID(number), QStringLiteral("2"));
             return chart->Name();
         },
         true},
        {"a method call to an object of the class", false, true,
         [this](const std::shared_ptr<IAppObject>& object, int number) {
             const auto chart = newChartNamed(QStringLiteral("Calling"));
             const auto target = chart->AddNewInstance(object->ID(), 0);
             auto call = std::make_shared<repMethodInfo>();
             call->SetAppObject(object);
             call->SetMethod(object->GetMethodByID(number));
             auto message = std::make_shared<repMessage>();
             message->InitSelf(*chart, repMessage::kMethodCall, chart->Instance(1), target, nullptr, QString());
             message->SetMethodInfo(call);
             chart->AddElement(message, false);
             return chart->Name();
         },
         true},
        {"a jump start", true, false,
         [](const std::shared_ptr<IAppObject>& object, int number) {
             const auto configuration = jumpStart(QStringLiteral("Morning"));
             utlConfigHandler().UpdatePropertyValue(*configuration, object, object->GetPropertyByID(number),
                                                    QStringLiteral("3"));
             return QStringLiteral("Jump Start Morning");
         },
         false},
        {"an event of the run", true, false,
         [](const std::shared_ptr<IAppObject>& object, int number) {
             run().SetName(QStringLiteral("Night"));
             auto event = std::make_shared<clsRunEvent>();
             event->SetFromObj(Singletons::Get<repRepository>().User());
             event->SetToObj(object);
             event->SetToProperty(object->GetPropertyByID(number));
             event->SetValue(QStringLiteral("4"));
             run().AddRunEvent(event);
             return QStringLiteral("Run Night");
         },
         false},
        {"a method call of the run", false, false,
         [](const std::shared_ptr<IAppObject>& object, int number) {
             run().SetName(QStringLiteral("Calls"));
             auto event = std::make_shared<clsRunEvent>();
             event->SetFromObj(Singletons::Get<repRepository>().User());
             event->SetToObj(object);
             event->SetMethod(object->GetMethodByID(number));
             run().AddRunEvent(event);
             return QStringLiteral("Run Calls");
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        std::shared_ptr<IAppObject> owner;
        std::shared_ptr<IAppObject> named;
        if (c.ofClass) {
            const auto cls = addClass(QStringLiteral("Kind%1").arg(n));
            ASSERT_NE(cls, nullptr);
            owner = cls;
            addMember(*cls, c.property, QStringLiteral("Member%1").arg(n));
            named = instanceOf(*cls);
        } else {
            owner = addObject(QStringLiteral("Thing%1").arg(n));
            ASSERT_NE(owner, nullptr);
            addMember(*owner, c.property, QStringLiteral("Member%1").arg(n));
            named = owner;
        }
        ASSERT_NE(named, nullptr);
        const int count = c.property ? owner->AppProperties() : owner->AppMethods();
        ASSERT_EQ(count, 1);
        const int number = c.property ? owner->AppProperty(1)->ID() : owner->AppMethod(1)->ID();
        const QString users = c.name(named, number);

        deleteMember(*owner, c.property, number);
        const QString kind = c.property ? QStringLiteral("Property") : QStringLiteral("Method");
        EXPECT_EQ(messages(), QStringList{kind + QStringLiteral(" cannot be deleted!\r\n")
                                          + (c.charts ? QStringLiteral("It is used in the following LSCs:\r\n")
                                                      : QStringLiteral("It is used by the following:\r\n"))
                                          + users});
        EXPECT_EQ(c.property ? owner->AppProperties() : owner->AppMethods(), 1);
        run().Clean();
    }
}

// An object named only by a jump start or by the run is not deleted from
// the explorer; one named only by the chart on the clipboard is, and the
// clipboard lets go of the chart with one notice, so that no paste names
// it.
TEST_F(ItemIndexThroughTheProgram, AnObjectOnlyAJumpStartOrTheRunNamesStaysAndTheClipboardLetsGo)
{
    const std::shared_ptr<repInternalObject> bell = addObject(QStringLiteral("Bell"));
    const std::shared_ptr<repInternalObject> horn = addObject(QStringLiteral("Horn"));
    const std::shared_ptr<repInternalObject> gong = addObject(QStringLiteral("Gong"));
    ASSERT_TRUE(bell && horn && gong);
    const auto configuration = jumpStart(QStringLiteral("Ring"));
    auto entry = std::make_shared<repConfigObject>();
    entry->SetAppObject(bell);
    configuration->AddObjConfig(entry);
    run().SetName(QStringLiteral("Loud"));
    auto event = std::make_shared<clsRunEvent>();
    event->SetFromObj(Singletons::Get<repRepository>().User());
    event->SetToObj(horn);
    run().AddRunEvent(event);

    deleteFromExplorer(bell->ID(), "pmnuObjectDelete");
    EXPECT_EQ(messages().last(), refusal(QStringLiteral("Object"), QStringLiteral("Bell"), QStringLiteral("Jump Start Ring")));
    EXPECT_EQ(app()->GetIntObjectByID(bell->ID()), bell);
    deleteFromExplorer(horn->ID(), "pmnuObjectDelete");
    EXPECT_EQ(messages().last(), refusal(QStringLiteral("Object"), QStringLiteral("Horn"), QStringLiteral("Run Loud")));
    EXPECT_EQ(app()->GetIntObjectByID(horn->ID()), horn);

    // The chart naming Gong is copied, then deleted: the clipboard alone
    // names Gong.
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Ringing"));
    chart->AddNewInstance(gong->ID(), 0);
    popup(chart->ID(), "pmnuLSCCopy");
    deleteFromExplorer(chart->ID(), "pmnuLSCDelete");
    const QString gongID = gong->ID();
    deleteFromExplorer(gongID, "pmnuObjectDelete");
    EXPECT_EQ(app()->GetIntObjectByID(gongID), nullptr);
    EXPECT_EQ(messages().last(), QStringLiteral("Object Gong is deleted.\r\nThe LSC \"Ringing\" on the clipboard named "
                                                "it: the clipboard is empty now."));
    const int charts = static_cast<int>(spec()->AllLSCs().size());
    popup(spec()->UseCase(1)->ID(), "pmnuUseCasePasteLSC");
    EXPECT_EQ(static_cast<int>(spec()->AllLSCs().size()), charts);
}

// The run file open in the Run Manager names what the run named when it
// was saved, after the run was cleaned; while play-out plays, its chart
// lists name what the charts name.
TEST_F(ItemIndexThroughTheProgram, AnObjectTheOpenRunFileOrPlayOutsChartListsNameStays)
{
    const std::shared_ptr<repInternalObject> horn = addObject(QStringLiteral("Horn"));
    const std::shared_ptr<repInternalObject> bell = addObject(QStringLiteral("Bell"));
    ASSERT_TRUE(horn && bell);
    menu("mnuToolsRunMgr");
    auto* manager = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
    ASSERT_NE(manager, nullptr);
    auto event = std::make_shared<clsRunEvent>();
    event->SetFromObj(Singletons::Get<repRepository>().User());
    event->SetToObj(horn);
    run().AddRunEvent(event);
    // Save takes the run's name from the window.
    manager->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Loud"));
    const auto trigger = [manager](const char* item) {
        auto* action = manager->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    };
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("loud.xml")));
    trigger("mnuRunSave");
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("loud.xml"))));
    trigger("mnuRunClean");
    ASSERT_EQ(run().RunEvents(), 0);
    deleteFromExplorer(horn->ID(), "pmnuObjectDelete");
    EXPECT_EQ(messages().last(),
              refusal(QStringLiteral("Object"), QStringLiteral("Horn"), QStringLiteral("Run Loud in its file")));
    EXPECT_EQ(app()->GetIntObjectByID(horn->ID()), horn);

    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Ringing"));
    chart->AddNewInstance(bell->ID(), 0);
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes); // the chart windows close first
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    deleteFromExplorer(bell->ID(), "pmnuObjectDelete");
    EXPECT_EQ(messages().last(), QStringLiteral("Object Bell is used by the following:\r\nLSC Ringing\r\nLSC Ringing in "
                                                "the Execution Configuration\r\n\r\nObject cannot be deleted!"));
    button("Stop");
}

// A property a saved chart names is deleted once the chart is gone; the
// file opened again tells that it names a property the object lacks, and
// the next new property takes a number the file does not name.
TEST_F(ItemIndexThroughTheProgram, ANumberAFileStillNamesIsToldAtItsOpenAndNotGivenAgain)
{
    const std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
    ASSERT_NE(tank, nullptr);
    for (const char* name : {"Level", "Flow", "Drain"})
        addMember(*tank, true, QString::fromLatin1(name));
    ASSERT_EQ(tank->AppProperties(), 3);
    const int drain = tank->AppProperty(3)->ID();
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Draining"));
    chart->AddNewInstance(tank->ID(), 0);
    addCondition(*chart, propertySection(tank, drain));
    const QString file = path(QStringLiteral("draining.xml"));
    prompts->Clear();
    prompts->EnqueueText(file);
    menu("mnuFileSaveSpecAs");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    deleteFromExplorer(chart->ID(), "pmnuLSCDelete");
    deleteMember(*tank, true, drain);
    ASSERT_EQ(tank->AppProperties(), 2);

    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the changes are not saved
    prompts->EnqueueText(file);
    menu("mnuFileOpenUserSpec");
    EXPECT_EQ(messages().last(),
              QStringLiteral("The specification file\r\n%1\r\nnames application items that the open application does "
                             "not have. Each reference is kept as it was read, and no new item takes its number:\r\n"
                             "LSC Draining: property %2 of %3")
                  .arg(QDir::toNativeSeparators(file))
                  .arg(drain)
                  .arg(tank->ID()));
    addMember(*tank, true, QStringLiteral("Vent"));
    ASSERT_EQ(tank->AppProperties(), 3);
    EXPECT_GT(tank->AppProperty(3)->ID(), drain);
}

// Every delete door of the explorer's menus (and the toolbar's Delete on
// the same node) and every property and method delete of the object and
// class dialogs asks the index: with a holder that names every item and
// member, each door found is refused, naming it.
TEST_F(ItemIndexThroughTheProgram, EveryDeleteDoorOfTheExplorerAndTheDialogsAsksTheIndex)
{
    const auto thing = addObject(QStringLiteral("Thing"));
    const auto kind = addClass(QStringLiteral("Kind"));
    ASSERT_TRUE(thing && kind);
    for (const auto& owner : std::vector<std::shared_ptr<IAppObject>>{thing, kind}) {
        addMember(*owner, true, QStringLiteral("Size"));
        addMember(*owner, false, QStringLiteral("Shake"));
    }
    // Made last, so that no property takes it as its type.
    ASSERT_NE(addType(QStringLiteral("Level")), nullptr);
    prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    ASSERT_EQ(app()->FuncLibs(), 1);
    // The holder names every item, property and method of the application
    // model, as a run and a chart would.
    ItemHolders::Holder all;
    all.name = QStringLiteral("test");
    all.write = [](const ItemHolders::Take& take) {
        QString text = QStringLiteral("<Run><Name>Everything</Name><RunEvents>");
        QString variables;
        const auto members = [&text](const IAppObject& owner) {
            text += QStringLiteral("<RunEvent><FromObjID>ID0001</FromObjID><ToObjID>%1</ToObjID></RunEvent>").arg(owner.ID());
            for (int i = 1; i <= owner.AppProperties(); ++i)
                text += QStringLiteral("<RunEvent><FromObjID>ID0001</FromObjID><ToObjID>%1</ToObjID><ToProperty>%2"
                                       "</ToProperty></RunEvent>")
                            .arg(owner.ID())
                            .arg(owner.AppProperty(i)->ID());
            for (int i = 1; i <= owner.AppMethods(); ++i)
                text += QStringLiteral("<RunEvent><FromObjID>ID0001</FromObjID><ToObjID>%1</ToObjID><Method>%2</Method>"
                                       "</RunEvent>")
                            .arg(owner.ID())
                            .arg(owner.AppMethod(i)->ID());
        };
        for (int i = 1; i <= app()->IntObjects(); ++i)
            members(*app()->IntObject(i));
        for (int i = 1; i <= app()->Classes(); ++i)
            members(*app()->Class(i));
        for (int i = 1; i <= app()->AppTypes(); ++i)
            variables += QStringLiteral("<Variable><TypeID>%1</TypeID></Variable>").arg(app()->AppType(i)->ID());
        for (int i = 1; i <= app()->FuncLibs(); ++i)
            variables += QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>%1</FuncLib_Name>"
                                        "<Implemented_Func>1</Implemented_Func></FunctionInfo>")
                             .arg(app()->FuncLib(i)->Name());
        text += QStringLiteral("</RunEvents>") + variables + QStringLiteral("</Run>");
        const xml::LoadResult loaded = xml::LoadText(text);
        if (loaded.ok())
            take(loaded.document.documentElement(), QStringLiteral("in a test"));
    };
    struct Holding {
        int id;
        ~Holding() { ItemHolders::Remove(id); }
    } holding{ItemHolders::Add(std::move(all))};
    const QString user = QStringLiteral("Run Everything in a test");

    // The explorer's application nodes, and the Delete (a library's Unload)
    // of each node's menu.
    QStringList keys;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        keys << explorer().KeyOf(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (const char* folder : {"Internal Objects", "Classes", "Types", "Function Libraries"})
        walk(explorer().Node(QString::fromLatin1(folder)));
    int doors = 0;
    bool unloadMet = false;
    for (const QString& key : keys) {
        QTreeWidgetItem* node = explorer().Node(key);
        ASSERT_NE(node, nullptr);
        explorer().TreeNodeClick(node);
        QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            const bool unload = action->objectName().endsWith(QLatin1String("Unload"));
            if (!action->objectName().endsWith(QLatin1String("Delete")) && !unload)
                continue;
            SCOPED_TRACE(key.toStdString() + " " + action->objectName().toStdString());
            unloadMet = unloadMet || unload;
            for (const bool toolbar : {false, true}) {
                if (toolbar && unload)
                    continue;
                prompts->Clear();
                prompts->Enqueue(MsgResult::Yes);
                if (toolbar) {
                    explorer().TreeNodeClick(explorer().Node(key));
                    button("Delete");
                } else {
                    deleteFromExplorer(key, action->objectName().toLatin1().constData());
                }
                ++doors;
                EXPECT_NE(explorer().Node(key), nullptr);
                ASSERT_FALSE(messages().isEmpty());
                EXPECT_TRUE(messages().last().contains(user)) << messages().join(QLatin1Char('|')).toStdString();
            }
        }
    }
    // The object and class dialogs' deletes of every property and method.
    for (const auto& owner : std::vector<std::shared_ptr<IAppObject>>{thing, kind})
        for (const bool property : {true, false}) {
            SCOPED_TRACE(owner->strName().toStdString() + (property ? " property" : " method"));
            const int number = property ? owner->AppProperty(1)->ID() : owner->AppMethod(1)->ID();
            deleteMember(*owner, property, number);
            ++doors;
            EXPECT_EQ(property ? owner->AppProperties() : owner->AppMethods(), 1);
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().last().endsWith(user)) << messages().last().toStdString();
        }
    // The object, the class and the type each have a Delete, from the menu
    // and from the toolbar; the library its Unload.
    EXPECT_GE(doors, 2 * 3 + 4);
    EXPECT_TRUE(unloadMet);
}

} // namespace
} // namespace korrin::test
