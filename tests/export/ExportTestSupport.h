// A fixture for translation and export: the chart recorder of the chart
// tests with the partial-order helpers, a small application (objects with
// and without a class, properties with and without a verb, a method) and
// recorders for property messages, method calls, conditions of every
// section kind and elements inside the prechart.
#pragma once

#include "PrintTexts.h"

#include "PartOrderGraphTestSupport.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/clsCursor.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>


namespace korrin::test {

// Texts as gtest prints them readably.
inline std::vector<std::string> Std(const QStringList& texts)
{
    // Order and count are kept, so an empty list gives an empty vector; toStdString() encodes each
    // text as UTF-8.
    std::vector<std::string> out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

// Input for one condition section in Cond(). A default spec compares a variable for equality;
// fields left null are passed on as null, so a caller fills in just what its section kind uses.
struct SectionSpec {
    int kind = repCondSection::kVariable;
    int op = repCondSection::kOpEqual;
    std::shared_ptr<IAppObject> object;
    std::shared_ptr<repProperty> property;
    std::shared_ptr<repVariable> left;
    QString value;
    std::shared_ptr<repVariable> right; // a right-hand variable in place of the value
};

// SetUp() fills the application first; a test then builds a chart, records into it at the cursor
// through the helpers below, and compares the result. The recorders share the chart's cursor and
// the construct that is open at that moment, so the order of the calls decides where an element
// lands.
class ExportFixture : public PartOrderFixtureT<ChartFixture> {
protected:
    void SetUp() override
    {
        // The base part runs first because everything after it works on app(). A failed
        // ASSERT_TRUE leaves SetUp() at once, with the later fields still null, and gtest then
        // skips the test body.
        PartOrderFixtureT<ChartFixture>::SetUp();
        vessel = std::make_shared<repClass>();
        ASSERT_TRUE(vessel->InitSelf(*app()));
        vessel->SetName(QStringLiteral("Vessel"));
        ASSERT_TRUE(app()->AddClass(vessel));
        controller = Object(QStringLiteral("Controller"));
        motor = Object(QStringLiteral("Motor"));
        display = Object(QStringLiteral("Display"));
        light = Object(QStringLiteral("Light"));
        button = Object(QStringLiteral("Button1"));
        tank = Object(QStringLiteral("Tank"), vessel);
        // Between them the properties cover each pairing of prefix and default flag: "set" and not
        // default, "show" and default, no prefix and default, no prefix and not default.
        speed = Prop(motor, QStringLiteral("Speed"), QStringLiteral("set"), false);
        text = Prop(display, QStringLiteral("Text"), QStringLiteral("set"), false);
        shown = Prop(display, QStringLiteral("Value"), QStringLiteral("show"), true);
        state = Prop(light, QStringLiteral("State"), QString(), true);
        color = Prop(light, QStringLiteral("Color"), QString(), false);
        click = Prop(button, QStringLiteral("Click"), QString(), true);
        // Tank takes its properties from its class.
        level = Prop(vessel, QStringLiteral("Level"), QStringLiteral("set"), false);
        start = std::make_shared<repMethod>();
        start->SetID(1);
        start->SetName(QStringLiteral("Start"));
        ASSERT_TRUE(motor->AddMethod(start));
    }

    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }

    // A null class makes an object without one. The checks are EXPECT_TRUE because ASSERT_TRUE
    // can't be used in a function that returns a value, so the object comes back even after a
    // failure.
    std::shared_ptr<repInternalObject> Object(const QString& name, const std::shared_ptr<repClass>& cls = nullptr)
    {
        auto object = std::make_shared<repInternalObject>();
        EXPECT_TRUE(object->InitSelf(*app()));
        object->SetstrName(name);
        object->SetClass(cls);
        EXPECT_TRUE(app()->AddIntObject(object));
        return object;
    }

    static std::shared_ptr<repProperty> Prop(const std::shared_ptr<IAppObject>& object, const QString& name,
                                             const QString& prefix, bool isDefault)
    {
        auto property = std::make_shared<repProperty>();
        // The ID is derived before the property is added: a holder that reports 0 gives ID 1, and
        // one that reports 1 gives ID 2. Reading it after AddProperty() could shift the numbers.
        property->SetID(object->AppProperties() + 1);
        property->SetName(name);
        property->SetPrefix(prefix);
        property->SetIsDefault(isDefault);
        // All the properties share one variant type, whether a test sends "on" or "5".
        property->SetAppType(repType::BuiltInEngineVariant());
        EXPECT_TRUE(object->AddProperty(property));
        return property;
    }

    // A property message recorded at the cursor, with its variable when one
    // is given.
    std::shared_ptr<repMessage> PropMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                        const std::shared_ptr<repInstance>& to,
                                        const std::shared_ptr<repProperty>& property, const QString& value,
                                        const std::shared_ptr<repVariable>& variable = nullptr)
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
        // The variable is set before placed() hands the message to the chart; null stands for a
        // message without one.
        message->SetVariable(variable);
        return placed(chart, message);
    }

    // A call of Start() on the receiver.
    std::shared_ptr<repMessage> CallMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                        const std::shared_ptr<repInstance>& to)
    {
        auto message = std::make_shared<repMessage>();
        // A method call carries no property and an empty value; the receiver's object and the
        // method travel in the repMethodInfo instead. The method is the fixture's one `start`,
        // whichever instance receives the call.
        message->InitSelf(chart, repMessage::kMethodCall, from, to, nullptr, QString());
        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(to->AppObject());
        call->SetMethod(start);
        message->SetMethodInfo(call);
        return placed(chart, message);
    }

    // A condition of the given sections and temperature on the instances,
    // at the cursor.
    std::shared_ptr<repCondition> Cond(repLSC& chart, const std::vector<SectionSpec>& sections,
                                       std::initializer_list<std::shared_ptr<repInstance>> instances,
                                       int temperature = Temperature::Hot)
    {
        auto expression = std::make_shared<repCondExpression>();
        for (const SectionSpec& spec : sections) {
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(spec.kind);
            section->SetOperator(spec.op);
            section->SetAppObject(spec.object);
            section->SetAppProperty(spec.property);
            section->SetLHSVariable(spec.left);
            section->SetValue(spec.value);
            // The value is set in either case, but the right-hand kind changes only when a
            // variable is given; otherwise the section keeps the kind it was created with.
            if (spec.right) {
                section->SetRHSKind(repCondSection::kRHSVariable);
                section->SetRHSVariable(spec.right);
            }
            expression->AddSection(section);
        }
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        // The construct that is open now becomes the owner. At the top level of the chart there is
        // none, and the block further down is skipped.
        condition->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        condition->SetExpression(expression);
        condition->SetID(chart.GetNewElemID());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        condition->SetTemperature(temperature);
        // The instances must be complete before AddElemInstances() receives the condition, since
        // the construct takes them over from it.
        for (const auto& inst : instances)
            condition->AddInstance(inst);
        if (auto construct = condition->OwnerSubLSC()) {
            construct->AddElemInstances(*condition);
            // One step for each recorded element: a loop holding a condition and a message is
            // enlarged by 1 twice, once here and once in placed().
            construct->EnlargeSubLSC(1);
        }
        chart.AddElement(condition, true);
        return condition;
    }

    // "X = 1" on a variable.
    static SectionSpec VarIs(const std::shared_ptr<repVariable>& variable, int op, const QString& value)
    {
        // `right` stays null, so Cond() compares with the value. The operator is the caller's:
        // kOpGreater with "0" gives "X > 0".
        SectionSpec spec;
        spec.kind = repCondSection::kVariable;
        spec.op = op;
        spec.left = variable;
        spec.value = value;
        return spec;
    }

    // Records what `record` adds inside the chart's prechart, then moves the
    // cursor back to the end of the main chart.
    static void InPrechart(repLSC& chart, const std::function<void()>& record)
    {
        // The cursor is put just before the prechart's closing element, so what is recorded falls
        // inside the prechart. The chart must have a prechart, as PreChart() is dereferenced
        // unchecked.
        chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart.Cursor()->SetDisplayOrder(chart.PreChart()->ChartEnd()->DisplayOrder());
        record();
        // The cursor goes to the main chart's end wherever it stood before; the earlier position
        // is not restored.
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
    }

    // A universal chart with a prechart (InitSelf makes it).
    static std::shared_ptr<repLSC> UniversalChart(int n = 1)
    {
        auto chart = NumberedChart(n);
        chart->SetMode(repLSC::kUniversal);
        return chart;
    }

    std::shared_ptr<repClass> vessel;
    std::shared_ptr<repInternalObject> controller, motor, display, light, button, tank;
    // `shown` is Display's "Value" property, and `level` belongs to the class `vessel`, not to
    // `tank` itself.
    std::shared_ptr<repProperty> speed, text, shown, state, color, click, level;
    std::shared_ptr<repMethod> start;

private:
    // The last step of PropMsg() and CallMsg(), which must have finished setting up the message by
    // now. As in Cond(), an owning construct takes in the instances and grows before the chart
    // receives the element.
    std::shared_ptr<repMessage> placed(repLSC& chart, const std::shared_ptr<repMessage>& message)
    {
        if (auto construct = message->OwnerSubLSC()) {
            construct->AddElemInstances(*message);
            construct->EnlargeSubLSC(1);
        }
        chart.AddElement(message, true);
        return message;
    }
};

} // namespace korrin::test
