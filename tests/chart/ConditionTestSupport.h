// A fixture for condition tests: an application with the objects Oven
// (properties Temp and the default Power), Lamp (default property State)
// and H1, an internal object of the class Heater; a chart with their
// instances; and builders for sections, variables and function terms.
#pragma once

#include "ChartTestSupport.h"

#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repRepository.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin::test {

// Builds a small application model, then a chart over it, so that a test can put conditions
// together from real objects. The setup fills the repository's application first and the chart
// second, and the two are tied by ID strings. A test then goes bottom up: variables come from the
// shared symbol table, terms take a variable, sections take an object or a value, and an
// expression takes sections. Results are compared as XML text, and XML text is parsed back into
// elements for loading.
class ConditionFixture : public ChartFixture {
protected:
    void SetUp() override
    {
        // The members are null until this method has run, so a derived fixture that overrides it
        // must call it before using them or Var.
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        m_heater = std::make_shared<repClass>();
        m_heater->SetID("ID3001");
        m_heater->SetName("Heater");
        // Property numbers are counted per owner: 1 is Temp on the class and on Oven, but State on
        // Lamp.
        m_heater->AddProperty(Property(1, "Temp", false));
        app->AddClass(m_heater);

        m_oven = std::make_shared<repGUIObject>();
        m_oven->SetID("ID1001");
        m_oven->SetstrName("Oven");
        m_oven->AddProperty(Property(1, "Temp", false));
        m_oven->AddProperty(Property(2, "Power", true));
        app->AddGUIObject(m_oven);

        m_lamp = std::make_shared<repGUIObject>();
        m_lamp->SetID("ID1002");
        m_lamp->SetstrName("Lamp");
        m_lamp->AddProperty(Property(1, "State", true));
        app->AddGUIObject(m_lamp);

        m_h1 = std::make_shared<repInternalObject>();
        m_h1->SetID("ID2001");
        m_h1->SetName("H1");
        // H1 is given no property of its own here; Temp is declared on its class alone.
        m_h1->SetClass(m_heater);
        app->AddIntObject(m_h1);

        m_chart = PlainChart();
        // These IDs must match the ones set above, since the chart's instances are given the ID
        // text and not the object.
        m_ovenInst = Inst(*m_chart, "ID1001");
        m_lampInst = Inst(*m_chart, "ID1002");
        m_h1Inst = Inst(*m_chart, "ID2001");
    }

    static std::shared_ptr<repProperty> Property(int id, const QString& name, bool isDefault)
    {
        auto property = std::make_shared<repProperty>();
        property->SetID(id);
        property->SetName(name);
        property->SetIsDefault(isDefault);
        return property;
    }

    // The table belongs to ChartHooks, not to the fixture, so Var and a test that calls this work
    // on the same table.
    repSymbolTable& Table() { return ChartHooks::Get().SymbolTable(); }

    // A new variable of the chart (named X and its ID unless a name is given).
    std::shared_ptr<repVariable> Var(const QString& value = QStringLiteral("0"), const QString& name = QString(),
                                     repLSC* chart = nullptr)
    {
        // Without a chart argument the variable goes to m_chart. To name another chart, a caller
        // must also pass a value and a name; an empty name leaves the table's own in place.
        auto variable = Table().GetNewVariable(chart ? *chart : *m_chart);
        if (!name.isEmpty())
            variable->SetName(name);
        variable->SetValue(value);
        return variable;
    }

    // A string function "text(parameter)".
    static std::shared_ptr<repFunctionInfo> Term(const QString& text, const std::shared_ptr<repVariable>& param)
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kStringFunc);
        term->SetStringFunc(text);
        term->SetWithParams(true);
        // Parameters are numbered from 1, so a count of 1 goes with slot 1.
        term->SetParams(1);
        term->SetParam(1, param);
        return term;
    }

    static std::shared_ptr<repCondSection> PropSection(const std::shared_ptr<IAppObject>& object, int propertyID,
                                                       int op, const QString& value)
    {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(object);
        // A null object gives a section with neither object nor property. With m_oven, number 2
        // picks Power.
        section->SetAppProperty(object ? object->GetPropertyByID(propertyID) : nullptr);
        section->SetOperator(op);
        section->SetValue(value);
        return section;
    }
    // Sets the kind and value only; object, property and operator stay as the section's
    // constructor left them.
    static std::shared_ptr<repCondSection> Section(int kind, const QString& value = QString())
    {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(kind);
        section->SetValue(value);
        return section;
    }
    static std::shared_ptr<repCondSection> SyncSection(const std::shared_ptr<IAppObject>& object)
    {
        auto section = Section(repCondSection::kSynchronization);
        section->SetAppObject(object);
        return section;
    }

    // Sections are added in the order listed, and an empty list gives an expression to which none
    // was added.
    static std::shared_ptr<repCondExpression> Expr(std::initializer_list<std::shared_ptr<repCondSection>> sections)
    {
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& s : sections)
            expression->AddSection(s);
        return expression;
    }

    static QString Xml(const QDomElement& element) { return xml::ElementText(element); }
    // Works for any type whose const SaveXML accepts a QDomDocument and returns an element. The
    // text is taken while the local document still exists.
    template <typename T>
    static QString Written(const T& item)
    {
        QDomDocument doc;
        return xml::ElementText(item.SaveXML(doc));
    }
    static QDomElement Parse(const QString& text)
    {
        auto loaded = xml::LoadText(text);
        // An ASSERT macro can't be used in a method that returns a value, so a failed load is
        // recorded and the test runs on with whatever root element there is.
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document.documentElement();
    }

    // Made anew by the setup for each test, so a test may change these objects without affecting
    // the next one's.
    std::shared_ptr<repClass> m_heater;
    std::shared_ptr<repGUIObject> m_oven;
    std::shared_ptr<repGUIObject> m_lamp;
    std::shared_ptr<repInternalObject> m_h1;
    std::shared_ptr<repLSC> m_chart;
    std::shared_ptr<repInstance> m_ovenInst;
    std::shared_ptr<repInstance> m_lampInst;
    std::shared_ptr<repInstance> m_h1Inst;
};

} // namespace korrin::test
