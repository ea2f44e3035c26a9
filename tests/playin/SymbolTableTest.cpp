// The symbol table's rows, rename, purge and the look-up behind a click.
#include "PlayInTestSupport.h"

#include "application/repType.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playin/clsSymbolTableList.h"

namespace korrin::test {
namespace {

class SymbolTableTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc->SetName(QStringLiteral("Switching"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    }
    std::shared_ptr<repVariable> Variable(const QString& name, const QString& value)
    {
        auto variable = Table().GetNewVariable(*lsc);
        variable->SetName(name);
        variable->SetValue(value);
        return variable;
    }
    std::shared_ptr<repUseCase> useCase;
};

TEST_F(SymbolTableTest, RowsHaveFixedColumns)
{
    auto type = std::make_shared<repType>();
    type->SetName(QStringLiteral("Number"));
    auto longType = std::make_shared<repType>();
    longType->SetName(QStringLiteral("AVeryLongTypeName"));
    struct Case {
        QString chart;
        QString name;
        QString value;
        std::shared_ptr<repType> type;
        bool constant;
        bool bound;
        QString row;
    };
    const Case cases[] = {
        {"Switching", "X", "0", type, false, false, "Switching   1   X       0           Number       "},
        {"Switching", "ABCDEFGHIJKL", "12", type, true, true, "Switching   1   ABCDEFGH12          Number       (c)(b)"},
        {"TwelveLetter", "Y", "LongLongValue1", longType, false, false,
         "TwelveLetter1   Y       LongLongValue1AVeryLongTypeName"},
        {"Switching", "Z", "", nullptr, true, false, "Switching   1   Z                   DELETED TYPE (c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        lsc->SetName(c.chart);
        repVariable variable;
        variable.SetID(1);
        variable.SetLSCID(lsc->ID());
        variable.SetName(c.name);
        variable.SetValue(c.value);
        variable.SetAppType(c.type);
        variable.SetIsConstant(c.constant);
        variable.SetIsBound(c.bound);
        EXPECT_EQ(clsSymbolTableList::FormatVariableRow(variable), c.row);
    }
    repVariable orphan;
    orphan.SetID(7);
    orphan.SetLSCID(QStringLiteral("ID9999"));
    orphan.SetName(QStringLiteral("Q"));
    orphan.SetAppType(type);
    EXPECT_TRUE(clsSymbolTableList::FormatVariableRow(orphan).startsWith(QStringLiteral("OBSOLETE    7   Q")));
}

TEST_F(SymbolTableTest, ApplyRenamesWithinEightCharactersAndPurgeDropsUnused)
{
    const auto x = Variable(QStringLiteral("X"), QStringLiteral("1"));
    clsSymbolTableList list;
    list.Refill();
    ASSERT_EQ(list.Rows().size(), 1);
    ASSERT_EQ(list.VariableAt(0), x);
    EXPECT_EQ(list.VariableAt(1), nullptr);

    EXPECT_TRUE(list.Apply(*x, QStringLiteral("Eight678"), QStringLiteral("5")));
    EXPECT_EQ(x->Name(), QStringLiteral("Eight678"));
    EXPECT_EQ(x->Value(), QStringLiteral("5"));
    EXPECT_TRUE(list.Rows().first().contains(QStringLiteral("Eight678")));
    EXPECT_FALSE(list.Apply(*x, QStringLiteral("Nine56789"), QStringLiteral("6")));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Variable names are limited to 8 characters!"));
    EXPECT_EQ(x->Name(), QStringLiteral("Eight678"));
    EXPECT_EQ(x->Value(), QStringLiteral("5"));

    // Nothing uses X: purge removes it.
    list.Purge();
    EXPECT_EQ(Table().Variables(), 0);
    EXPECT_TRUE(list.Rows().isEmpty());
}

TEST_F(SymbolTableTest, TheFilterAndAVanishedChart)
{
    const auto x = Variable(QStringLiteral("X"), QStringLiteral("1"));
    auto other = std::make_shared<repLSC>();
    other->SetMode(repLSC::kUniversal);
    other->InitSelf(2);
    useCase->AddLSC(other);
    auto y = Table().GetNewVariable(*other);
    clsSymbolTableList list;
    list.SetLSCFilter(other.get());
    list.Refill();
    ASSERT_EQ(list.Rows().size(), 1);
    EXPECT_EQ(list.VariableAt(0), y);

    // The row's chart goes away: the click finds nothing.
    useCase->DeleteLSC(*other, false);
    EXPECT_EQ(list.VariableAt(0), nullptr);
    list.SetLSCFilter(nullptr);
    list.Refill();
    EXPECT_EQ(list.Rows().size(), 2);
    EXPECT_TRUE(list.Rows().at(1).startsWith(QStringLiteral("OBSOLETE")));
    EXPECT_EQ(list.VariableAt(1), nullptr);
    EXPECT_EQ(list.VariableAt(0), x);
}

} // namespace
} // namespace korrin::test
