// A message whose value is a function term: its label, value, variable use
// and the replacement of its arguments.
#include "PersistTestSupport.h"

#include "application/repType.h"

namespace korrin::test {
namespace {

// Checks how a message reads when its value comes from a function term with one variable argument.
// Make gives the message the text "stored", binds the term Up to a fresh m_arg, sets the symbolic
// flag and adds the message to the chart, so the text a test reads back tells whether the stored
// value or the term was used. Since Make replaces m_arg, that field belongs to the message made
// last.
class MessageTermTest : public PersistFixture {
protected:
    std::shared_ptr<repMessage> Make(bool symbolicType, bool symbolicMessage)
    {
        auto type = std::make_shared<repType>();
        type->SetIsSymbolic(symbolicType);
        auto property = Property(5, "Level", true);
        property->SetAppType(type);
        m_arg = Var("x", "P");
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*m_chart, repMessage::kPropertyChange, m_ovenInst, m_lampInst, property, "stored");
        message->SetFuncInfo(Term("Up", m_arg));
        message->SetSymbolic(symbolicMessage);
        m_chart->AddElement(message, false);
        return message;
    }

    std::shared_ptr<repVariable> m_arg;
};

TEST_F(MessageTermTest, LabelAndValueShowTheTermWhenSymbolic)
{
    struct Row {
        bool symbolicType;
        bool symbolicMessage;
        const char* label;
        const char* value;
    };
    // The label shows the term only when both flags are set, while the value needs just the
    // message's own flag. The label writes the argument as P and the value writes it as x, so the
    // first row tells the two apart.
    const Row rows[] = {
        {true, true, "Up(P)", "Up(x)"},
        {false, true, "stored", "Up(x)"},
        {true, false, "stored", "stored"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto message = Make(row.symbolicType, row.symbolicMessage);
        EXPECT_EQ(message->Label(), QString::fromLatin1(row.label));
        EXPECT_EQ(message->MessageValue(), QString::fromLatin1(row.value));
    }
}

TEST_F(MessageTermTest, TheTermsArgumentsAreItsVariables)
{
    auto message = Make(true, true);
    EXPECT_EQ(message->UsesVariable(*m_arg), VariableUse::Argument);
    EXPECT_TRUE(message->UsesVariableAnywhere(*m_arg));
    EXPECT_EQ(message->Variables(), 1);
    EXPECT_EQ(message->Variable(1), m_arg);

    auto replacement = Var("y", "Q");
    message->ReplaceVar(*m_arg, replacement);
    EXPECT_EQ(message->FuncInfo()->Param(1), replacement);
    // Replacing recomputes the stored value from the term.
    EXPECT_EQ(message->StoredValue(), "Up(y)");
    EXPECT_EQ(message->Label(), "Up(Q)");

    // A variable of its own wins over the term.
    auto own = Var("1", "V");
    message->SetVariable(own);
    EXPECT_EQ(message->UsesVariable(*replacement), VariableUse::NotUsed);
    // The term still holds the replacement, so the wider search finds it even though the message's
    // own variable hides it from UsesVariable.
    EXPECT_TRUE(message->UsesVariableAnywhere(*replacement));
}

} // namespace
} // namespace korrin::test
