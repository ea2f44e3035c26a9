// The assembled program of the tests that make and delete application items
// through the explorer: its Add Internal Object, Add Class and Add Type with
// the name typed into the item's dialog, and an item's Delete answered Yes;
// an object's class box, and a property and a chart's condition as the
// object dialog and play-in make them.
#pragma once

#include "TwoSampleChartsProgram.h"

#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/dlgAppObject.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repLSC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

namespace korrin::test {

class ExplorerItemsProgram : public TwoSampleChartsProgram {
protected:
    // The explorer's Add of the folder, the name typed into the item's
    // dialog and OK; the item made, or null.
    std::shared_ptr<repInternalObject> addObject(const QString& name)
    {
        const int before = app()->IntObjects();
        addItem(QStringLiteral("Internal Objects"), "pmnuAddIntObject", name);
        EXPECT_EQ(app()->IntObjects(), before + 1);
        return app()->IntObjects() > before ? app()->IntObject(app()->IntObjects()) : nullptr;
    }
    std::shared_ptr<repClass> addClass(const QString& name)
    {
        const int before = app()->Classes();
        addItem(QStringLiteral("Classes"), "pmnuAddClass", name);
        EXPECT_EQ(app()->Classes(), before + 1);
        return app()->Classes() > before ? app()->Class(app()->Classes()) : nullptr;
    }
    std::shared_ptr<repType> addType(const QString& name)
    {
        const int before = app()->AppTypes();
        addItem(QStringLiteral("Types"), "pmnuTypesAdd", name);
        EXPECT_EQ(app()->AppTypes(), before + 1);
        return app()->AppTypes() > before ? app()->AppType(app()->AppTypes()) : nullptr;
    }

    // The item's Delete in the explorer, its question answered Yes.
    void deleteFromExplorer(const QString& key, const char* item)
    {
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        popup(key, item);
    }

    // A chart of a new use case, named, with a lifeline of the User.
    std::shared_ptr<repLSC> newChartNamed(const QString& name)
    {
        const std::shared_ptr<repLSC> chart = newChart();
        EXPECT_NE(chart, nullptr);
        if (!chart)
            return nullptr;
        chart->SetName(name);
        if (QTreeWidgetItem* node = explorer().Node(chart->ID()))
            node->setText(0, name);
        chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        return chart;
    }
    // A condition section on the object's property of that number.
    static std::shared_ptr<repCondSection> propertySection(const std::shared_ptr<IAppObject>& object, int number)
    {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(object);
        section->SetAppProperty(object->GetPropertyByID(number));
        section->SetValue(QStringLiteral("1"));
        return section;
    }
    // A condition of the chart with that one section, on its first lifeline.
    static void addCondition(repLSC& chart, const std::shared_ptr<repCondSection>& section)
    {
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetID(chart.GetNewElemID());
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetExpression(expression);
        condition->AddInstance(chart.Instance(1));
        chart.AddElement(condition, false);
    }
    // A lifeline of the object, and a condition of the chart on the
    // object's property of that number.
    static void addCondition(repLSC& chart, const std::shared_ptr<IAppObject>& object, int number)
    {
        chart.AddNewInstance(object->ID(), 0);
        addCondition(chart, propertySection(object, number));
    }
    // An own property of the object (or class), as the object dialog adds one.
    static std::shared_ptr<repProperty> addProperty(IAppObject& owner, const QString& name)
    {
        auto property = std::make_shared<repProperty>();
        property->SetID(app()->NewPropertyNumber(owner));
        property->SetName(name);
        property->SetIsOriginal(false);
        property->SetAppType(app()->GetAppTypeByName(QStringLiteral("EngineVariant"), false));
        EXPECT_TRUE(owner.AddProperty(property));
        return property;
    }
    // The object's Properties in the explorer: the class box set to `cls`
    // (none: cleared) and clicked, then OK.
    void setClassInDialog(const IAppObject& object, const QString& cls)
    {
        onDialog = [cls](QDialog& d) {
            if (!qobject_cast<dlgAppObject*>(&d))
                return;
            auto* box = d.findChild<QComboBox*>(QStringLiteral("cmbClasses"));
            auto* tick = d.findChild<QCheckBox*>(QStringLiteral("chkClass"));
            ASSERT_TRUE(box && tick);
            if (!cls.isEmpty())
                box->setCurrentIndex(box->findText(cls));
            tick->click();
            press(d, "OKButton");
        };
        popup(object.ID(), "pmnuObjectProperties");
        onDialog = nullptr;
    }

private:
    void addItem(const QString& folder, const char* item, const QString& name)
    {
        onDialog = [name](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            ASSERT_NE(box, nullptr);
            box->setText(name);
            QTest::keyClick(box, Qt::Key_Return);
            if (d.isVisible())
                for (const char* ok : {"cmdOK", "OKButton"})
                    if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(ok)))
                        b->click();
        };
        popup(folder, item);
        onDialog = nullptr;
    }
};

} // namespace korrin::test
