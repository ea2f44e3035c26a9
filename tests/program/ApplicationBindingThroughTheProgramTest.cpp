// Every reference of the work holds what the application gives for its
// owner and number once File > Open GUI Application, answered Yes, replaced
// the application under the work: the charts' messages, method calls,
// conditions and assignments, the variables' types, the default
// assumptions and the jump starts.
#include "ApplicationChangeProgram.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlConfigHandler.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "shell/mgrWorkspaceMgr.h"

#include <tuple>
#include <utility>

namespace korrin::test {

// An item a reference of the work holds, with the item the application
// answers now for the reference's owner and number (a lifeline's object
// is looked up afresh by its ID, and play-out reads and writes a
// property's value by its number), and what the reference shows.
struct ApplicationChangeThroughTheProgram::HeldItem {
    QString where;
    const void* held = nullptr;
    const void* answer = nullptr;
    QString shown;
};

// Every property, method, object and type the work's references hold:
// the charts' messages, method calls, condition sections and property
// assignments, the variables' types, the default assumptions' sections
// and the jump starts' objects and properties.
std::vector<ApplicationChangeThroughTheProgram::HeldItem> ApplicationChangeThroughTheProgram::heldItems()
{
    std::vector<HeldItem> items;
    const auto name = [](const IAppObject* object) {
        return object ? object->strName() : QStringLiteral("nothing");
    };
    // An object named by its ID, and its property (or method) held.
    const auto object = [&](const QString& where, const std::shared_ptr<IAppObject>& held, const QString& id) {
        const std::shared_ptr<IAppObject> now = app()->GetAppObjectByID(id);
        items.push_back({where + QStringLiteral(" object"), held.get(), now.get(), name(held.get())});
        return now;
    };
    const auto property = [&](const QString& where, const IAppObject* shownOwner, const IAppObject* owner,
                              const std::shared_ptr<repProperty>& held) {
        const std::shared_ptr<repProperty> now = owner && held ? owner->GetPropertyByID(held->ID()) : nullptr;
        items.push_back({where + QStringLiteral(" property"), held.get(), held ? now.get() : nullptr,
                         name(shownOwner) + QLatin1Char('.') + (held ? held->Name() : QStringLiteral("nothing"))});
    };
    const auto sections = [&](const QString& where, const repCondExpression* expression) {
        for (int s = 1; expression && s <= expression->Sections(); ++s) {
            const std::shared_ptr<repCondSection> section = expression->Section(s);
            if (section->SectionKind() != repCondSection::kProperty)
                continue;
            const QString at = where + QStringLiteral(", section %1").arg(s);
            const auto now = object(at, section->AppObject(), section->ObjectID());
            property(at, section->AppObject().get(), now.get(), section->AppProperty());
        }
    };
    const repSymbolTable& table = spec()->SymbolTable();
    for (int v = 1; v <= table.Variables(); ++v) {
        const std::shared_ptr<repVariable> variable = table.Variable(v);
        const std::shared_ptr<repType> type = variable->AppType();
        items.push_back({QStringLiteral("variable ") + variable->Name(), type.get(),
                         type ? app()->GetAppTypeByID(type->ID()).get() : nullptr,
                         type ? QStringLiteral("type ") + type->Name() : QStringLiteral("no type")});
    }
    for (const auto& chart : spec()->AllLSCs())
        for (int d = 1; d <= chart->Elements(); ++d) {
            const std::shared_ptr<ILSCElement> element = chart->Element(d);
            const QString where = QStringLiteral("LSC %1, element %2").arg(chart->Name()).arg(d);
            if (const auto message = std::dynamic_pointer_cast<repMessage>(element)) {
                const auto from = message->FromInst();
                const auto owner = from && repRepository::IsUserOrEnv(from->FixedAppObject()) ? message->ToInst()
                                                                                             : from;
                const std::shared_ptr<IAppObject> line = owner ? owner->AppObject() : nullptr;
                if (message->MessageKind() == repMessage::kPropertyChange)
                    property(where, line.get(), line.get(), message->ToProperty());
                if (const auto call = message->MethodInfo()) {
                    const auto now = object(where, call->AppObject(), call->ObjectIDText());
                    const std::shared_ptr<repMethod> method = call->Method();
                    const auto answer = now && method ? now->GetMethodByID(method->ID()) : nullptr;
                    items.push_back({where + QStringLiteral(" method"), method.get(), method ? answer.get() : nullptr,
                                     name(call->AppObject().get()) + QLatin1Char('.')
                                         + (method ? method->Name() : QStringLiteral("nothing"))});
                }
            } else if (const auto condition = std::dynamic_pointer_cast<repCondition>(element)) {
                sections(where, condition->Expression().get());
            } else if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element);
                       assignment && assignment->AssignmentKind() == repAssignment::kProperty) {
                const auto now = object(where, assignment->AppObject(), assignment->ObjectIDText());
                property(where, assignment->AppObject().get(), now.get(), assignment->AppProperty());
            }
        }
    for (int a = 1; a <= spec()->Assumptions(); ++a)
        sections(QStringLiteral("Default Assumption ") + spec()->Assumption(a)->Name(),
                 spec()->Assumption(a)->Expression().get());
    for (int j = 1; j <= spec()->InitConfs(); ++j) {
        const std::shared_ptr<repConfiguration> start = spec()->InitConf(j);
        for (int o = 1; o <= start->ObjConfigs(); ++o) {
            const std::shared_ptr<repConfigObject> entry = start->ObjConfig(o);
            const QString where = QStringLiteral("Jump Start %1, entry %2").arg(start->Name()).arg(o);
            const auto now = object(where, entry->AppObject(), entry->ObjID());
            for (int p = 1; p <= entry->PropConfigs(); ++p)
                property(where + QStringLiteral(", value %1").arg(p), entry->AppObject().get(), now.get(),
                         entry->PropConfig(p)->AppProperty());
        }
    }
    return items;
}

// The references that hold another item than the application answers
// for them now.
QStringList ApplicationChangeThroughTheProgram::itemsMoved()
{
    QStringList moved;
    for (const HeldItem& item : heldItems())
        if (item.held != item.answer)
            moved << item.where + QStringLiteral(": ") + item.shown;
    return moved;
}

// What each reference shows.
QStringList ApplicationChangeThroughTheProgram::itemsShown()
{
    QStringList shown;
    for (const HeldItem& item : heldItems())
        shown << item.where + QStringLiteral(": ") + item.shown;
    return shown;
}

// The BlendStation panel with an extension of the user's: a type
// Litres, an internal object Tank with a property Level of that type
// and a method Fill(litres); and a work that names them and the panel's
// Display.Caption from every kind of reference: a chart "Fill" with a
// property message to each, a call of Fill, a condition on both
// properties and an assignment from Caption, variables of Text and
// Litres; a default assumption on both properties; a jump start that
// sets both.
std::shared_ptr<repInternalObject> ApplicationChangeThroughTheProgram::buildWork()
{
    openSamplePanel();
    const std::shared_ptr<repType> litres = addType(QStringLiteral("Litres"));
    const std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
    if (!litres || !tank)
        return nullptr;
    const std::shared_ptr<repProperty> level = addProperty(*tank, QStringLiteral("Level"));
    level->SetAppType(litres);
    auto fill = std::make_shared<repMethod>();
    fill->SetID(app()->NewMethodNumber(*tank));
    fill->SetName(QStringLiteral("Fill"));
    fill->SetParams(1);
    fill->SetParamName(1, QStringLiteral("litres"));
    fill->SetParamType(1, litres);
    EXPECT_TRUE(tank->AddMethod(fill));
    const std::shared_ptr<IAppObject> display = object(QStringLiteral("Display"));
    const std::shared_ptr<repProperty> caption = display ? display->GetPropertyByID(1) : nullptr;
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Fill"));
    if (!display || !caption || !chart)
        return nullptr;
    const std::shared_ptr<repInstance> user = chart->Instance(1);
    const std::shared_ptr<repInstance> displayLine = chart->AddNewInstance(display->ID(), 0);
    const std::shared_ptr<repInstance> tankLine = chart->AddNewInstance(tank->ID(), 0);
    repSymbolTable& table = spec()->SymbolTable();
    const auto variable = [&](const std::shared_ptr<repType>& type, const QString& value) {
        const std::shared_ptr<repVariable> made = table.GetNewVariable(*chart);
        made->SetAppType(type);
        made->SetValue(value);
        return made;
    };
    const auto send = [&](const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                          const QString& value) {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*chart, repMessage::kPropertyChange, user, to, property, value);
        message->SetVariable(variable(property->AppType(), value));
        chart->AddElement(message, true);
    };
    send(displayLine, caption, QStringLiteral("Go"));
    send(tankLine, level, QStringLiteral("5"));
    auto call = std::make_shared<repMethodInfo>();
    call->SetAppObject(tank);
    call->SetMethod(fill);
    call->SetParam(1, variable(litres, QStringLiteral("3")));
    auto calling = std::make_shared<repMessage>();
    calling->InitSelf(*chart, repMessage::kMethodCall, user, tankLine, nullptr, QString());
    calling->SetMethodInfo(call);
    chart->AddElement(calling, true);
    const auto expression = [&] {
        auto made = std::make_shared<repCondExpression>();
        for (const auto& [owner, property, value] :
             {std::tuple{std::static_pointer_cast<IAppObject>(tank), level, QStringLiteral("5")},
              std::tuple{display, caption, QStringLiteral("Go")}}) {
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(repCondSection::kProperty);
            section->SetAppObject(owner);
            section->SetAppProperty(property);
            section->SetValue(value);
            made->AddSection(section);
        }
        return made;
    };
    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(chart.get());
    condition->SetID(chart->GetNewElemID());
    condition->SetDisplayOrder(chart->GetNextDisplayOrder());
    condition->SetExpression(expression());
    condition->AddInstance(tankLine);
    condition->AddInstance(displayLine);
    chart->AddElement(condition, false);
    auto assignment = std::make_shared<repAssignment>();
    assignment->SetID(chart->GetNewElemID());
    assignment->SetDisplayOrder(chart->GetNextDisplayOrder());
    assignment->SetAssignmentKind(repAssignment::kProperty);
    assignment->SetAppObject(display);
    assignment->SetAppProperty(caption);
    assignment->SetVariable(variable(caption->AppType(), QString()));
    assignment->AddInstance(displayLine);
    chart->AddElement(assignment, false);

    auto assumption = std::make_shared<repAssumption>();
    assumption->SetID(repRepository::RepIndex(elem_type::kAssumption, 1));
    assumption->SetName(QStringLiteral("Full"));
    assumption->SetExpression(expression());
    EXPECT_TRUE(spec()->AddAssumption(assumption));
    auto start = std::make_shared<repConfiguration>();
    start->SetID(repRepository::RepIndex(elem_type::kJumpStart, 1));
    start->SetName(QStringLiteral("Morning"));
    utlConfigHandler().UpdatePropertyValue(*start, display, caption, QStringLiteral("Go"));
    utlConfigHandler().UpdatePropertyValue(*start, tank, level, QStringLiteral("5"));
    EXPECT_TRUE(spec()->AddInitConf(start));
    return tank;
}

namespace {

// After the user answers Yes to File > Open GUI Application under a work,
// every reference of the work holds the item the new application gives for
// its owner and number, as opening the specification under it binds it: the
// same panel opened again (its rebuilt objects) and another panel. The
// extension's Tank and Litres go with the model, so what names them holds
// nothing and keeps its number. What the chart shows is the new
// application's names, and the jump start writes the new object's property.
TEST_F(ApplicationChangeThroughTheProgram, AfterYesEveryReferenceHoldsWhatTheNewApplicationGives)
{
    const char* const plugins[] = {"BlendStation.so", "Dimmer.so"};
    bool first = true;
    for (const char* plugin : plugins) {
        SCOPED_TRACE(plugin);
        if (!std::exchange(first, false)) {
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            ASSERT_TRUE(quit());
            start();
        }
        const std::shared_ptr<repInternalObject> tank = buildWork();
        ASSERT_NE(tank, nullptr);
        const QString displayID = object(QStringLiteral("Display"))->ID();
        const QString tankID = tank->ID();
        // Saved and opened again: the explorer shows the jump start.
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileSaveSpecAs");
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileOpenUserSpec");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(explorer().Node(spec()->InitConf(1)->ID()), nullptr);
        ASSERT_TRUE(itemsMoved().isEmpty()) << itemsMoved().join(QLatin1Char('\n')).toStdString();

        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        openApplication(QString::fromLatin1(plugin), MsgResult::Yes);
        ASSERT_EQ(messages().size(), 1);
        ASSERT_TRUE(messages().first().endsWith(QStringLiteral("Open the GUI application all the same?")));
        ASSERT_EQ(app()->GetIntObjectByID(tankID), nullptr);
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LibraryFile().endsWith(QLatin1String(plugin)));
        EXPECT_TRUE(itemsMoved().isEmpty()) << itemsMoved().join(QLatin1Char('\n')).toStdString();

        // The Display's number names the new application's object; its
        // property 1 is what each reference to Caption shows.
        const std::shared_ptr<IAppObject> now = app()->GetAppObjectByID(displayID);
        ASSERT_NE(now, nullptr);
        const std::shared_ptr<repProperty> caption = now->GetPropertyByID(1);
        ASSERT_NE(caption, nullptr);
        const QString named = now->strName() + QLatin1Char('.') + caption->Name();
        const QStringList expected{
            QStringLiteral("LSC Fill, element 2 property: ") + named,
            QStringLiteral("LSC Fill, element 3 property: nothing.nothing"),
            QStringLiteral("LSC Fill, element 4 object: nothing"),
            QStringLiteral("LSC Fill, element 4 method: nothing.nothing"),
            QStringLiteral("LSC Fill, element 5, section 1 object: nothing"),
            QStringLiteral("LSC Fill, element 5, section 1 property: nothing.nothing"),
            QStringLiteral("LSC Fill, element 5, section 2 object: ") + now->strName(),
            QStringLiteral("LSC Fill, element 5, section 2 property: ") + named,
            QStringLiteral("LSC Fill, element 6 object: ") + now->strName(),
            QStringLiteral("LSC Fill, element 6 property: ") + named,
            QStringLiteral("Default Assumption Full, section 1 object: nothing"),
            QStringLiteral("Default Assumption Full, section 1 property: nothing.nothing"),
            QStringLiteral("Default Assumption Full, section 2 object: ") + now->strName(),
            QStringLiteral("Default Assumption Full, section 2 property: ") + named,
            QStringLiteral("Jump Start Morning, entry 1 object: ") + now->strName(),
            QStringLiteral("Jump Start Morning, entry 1, value 1 property: ") + named,
            QStringLiteral("Jump Start Morning, entry 2 object: nothing"),
            QStringLiteral("Jump Start Morning, entry 2, value 1 property: nothing.nothing"),
        };
        QStringList shown;
        for (const QString& line : itemsShown())
            if (!line.startsWith(QLatin1String("variable ")))
                shown << line;
        EXPECT_EQ(shown, expected);
        // The message to the Display's lifeline shows the property it now
        // names, and the file names Tank and its members by their numbers.
        const std::shared_ptr<repLSC> chart = chartNamed(QStringLiteral("Fill"));
        ASSERT_NE(chart, nullptr);
        const auto toDisplay = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
        ASSERT_NE(toDisplay, nullptr);
        EXPECT_EQ(toDisplay->ToProperty(), caption);
        const auto toTank = std::dynamic_pointer_cast<repMessage>(chart->Element(3));
        ASSERT_NE(toTank, nullptr);
        EXPECT_EQ(toTank->UnresolvedToProperty(), QStringLiteral("1"));
        const auto call = std::dynamic_pointer_cast<repMessage>(chart->Element(4));
        ASSERT_TRUE(call && call->MethodInfo());
        EXPECT_EQ(call->MethodInfo()->ObjectIDText(), tankID);

        // The jump start writes the new object's property.
        prompts->Clear();
        utlAppMgrUtils().SetObjValue(*now, *caption, QStringLiteral("Stop"));
        popup(spec()->InitConf(1)->ID(), "pmnuJumpStartApply");
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*now, *caption), QStringLiteral("Go"));
    }
}

} // namespace
} // namespace korrin::test
