// The calls of a library that its load checks, in the assembled program:
// found through the index of item references, they are the very calls the
// whole specification's writing holds of that library's name, in charts
// (two of one name among them) and default assumptions alike.
#include "ApplicationChangeProgram.h"

#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "model/FunctionCalls.h"
#include "model/clsAssumptionList.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

namespace korrin::test {
namespace {

class LibraryCallsThroughTheProgram : public ApplicationChangeThroughTheProgram {
protected:
    // A call of the library's function of that number, its arguments
    // constants of `chart`, as the right-hand side of a section on the
    // object's property 1.
    std::shared_ptr<repCondSection> callSection(const std::shared_ptr<IAppObject>& object, const repFuncLib& library,
                                                int number, const repLSC& chart)
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(library.GetImpFuncByID(number));
        for (int i = 1; i <= library.GetImpFuncByID(number)->Params(); ++i) {
            auto variable = spec()->SymbolTable().GetNewVariable(chart);
            variable->SetValue(QString::number(i));
            variable->SetIsConstant(true);
            term->SetParam(i, variable);
        }
        auto section = propertySection(object, 1);
        section->SetRHSKind(repCondSection::kRHSFunction);
        section->SetFunctionInfo(term);
        return section;
    }
    static QStringList lines(const std::vector<FunctionCalls::Call>& calls)
    {
        QStringList out;
        for (const FunctionCalls::Call& call : calls)
            out << QStringLiteral("%1: %2 %3 (%4)").arg(call.user, call.library, call.number).arg(call.arguments);
        return out;
    }
};

TEST_F(LibraryCallsThroughTheProgram, TheCallsALoadChecksAreThoseTheWholeSpecificationHoldsOfItsName)
{
    openSamplePanel();
    for (const char* descriptor : {"NumberKit.xml", "ShapeKit.xml"}) {
        prompts->Clear();
        prompts->EnqueueText(pluginPath(QLatin1String(descriptor)));
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    }
    ASSERT_EQ(app()->FuncLibs(), 2);
    const std::shared_ptr<repFuncLib> kit = app()->FuncLib(1);
    const std::shared_ptr<repFuncLib> shapes = app()->FuncLib(2);
    const std::shared_ptr<repInternalObject> pump = addObject(QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    addProperty(*pump, QStringLiteral("Level"));

    // Two charts named Product call the kit; a chart between them calls
    // nothing; a default assumption calls both libraries.
    const std::shared_ptr<repLSC> first = newChartNamed(QStringLiteral("Product"));
    const std::shared_ptr<repLSC> plain = newChartNamed(QStringLiteral("Plain"));
    const std::shared_ptr<repLSC> second = newChartNamed(QStringLiteral("Product"));
    ASSERT_TRUE(first && plain && second);
    for (const auto& chart : {first, plain, second})
        chart->AddNewInstance(pump->ID(), 0);
    addCondition(*first, callSection(pump, *kit, 4, *first));
    addCondition(*plain, propertySection(pump, 1));
    addCondition(*second, callSection(pump, *kit, 5, *second));
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(callSection(pump, *shapes, 1, *first));
    expression->AddSection(callSection(pump, *kit, 4, *first));
    auto warm = std::make_shared<repAssumption>();
    warm->SetID(repRepository::RepIndex(elem_type::kAssumption, 1));
    warm->SetName(QStringLiteral("Warm"));
    warm->SetExpression(expression);
    ASSERT_TRUE(spec()->DefaultAssumptions().AddAssumption(warm));

    const std::vector<FunctionCalls::Call> all = FunctionCalls::Of(*spec());
    const QStringList libraryCases[] = {
        {kit->Name()},
        {shapes->Name()},
        {kit->Name(), shapes->Name()},
        {QStringLiteral("Absent")},
    };
    for (const QStringList& libraries : libraryCases) {
        SCOPED_TRACE(libraries.join(QLatin1Char(',')).toStdString());
        std::vector<FunctionCalls::Call> expected;
        for (const FunctionCalls::Call& call : all)
            if (libraries.contains(call.library))
                expected.push_back(call);
        EXPECT_EQ(lines(FunctionCalls::OfLibraries(*spec(), libraries)), lines(expected));
    }
    // The whole writing holds every call made above.
    EXPECT_EQ(lines(all), (QStringList{
                              QStringLiteral("LSC Product: NumberKit 4 (2)"),
                              QStringLiteral("LSC Product: NumberKit 5 (2)"),
                              QStringLiteral("Default Assumption: Warm: ShapeKit 1 (4)"),
                              QStringLiteral("Default Assumption: Warm: NumberKit 4 (2)"),
                          }));
}

} // namespace
} // namespace korrin::test
