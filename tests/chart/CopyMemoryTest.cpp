// A chart's copy takes its parts from blocks of its own: the copy is the
// same whatever its size (a copy outgrowing its first block, a line whose
// locations outgrow a further block, blocks given back and taken again by
// the next copy), and the blocks stay while any part of the copy is held.
#include "PersistTestSupport.h"

#include "model/CopyMemory.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace korrin::test {
namespace {

class CopyMemoryTest : public PersistFixture {
protected:
    // The rich chart with `extra` more messages between two of its lines.
    std::shared_ptr<repLSC> ChartWith(int extra)
    {
        auto chart = RichChart();
        for (int i = 0; i < extra; ++i)
            Msg(*chart, m_rich[1], m_rich[2], QStringLiteral("more %1").arg(i));
        return chart;
    }

    // The copy written out under the original's number.
    static QString SavedAsOriginal(const repLSC& copy)
    {
        return Saved(copy).replace("<LSC><ID>10</ID>", "<LSC><ID>3</ID>");
    }
};

TEST_F(CopyMemoryTest, ACopyIsTheSameWhateverItsSizeAndWhicheverBlocksItTakes)
{
    struct Case {
        const char* name;
        int extraMessages;
    };
    for (const Case& c : {Case{"small chart", 0}, Case{"chart past its first block", 30},
                          Case{"line past a further block", 90}}) {
        SCOPED_TRACE(c.name);
        auto chart = ChartWith(c.extraMessages);
        const QString expected = Saved(*chart);
        // Copies in turn, each after the last was given back, then a copy
        // of a copy while the first is held.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            auto copy = chart->Clone("ID6010");
            EXPECT_TRUE(SameText(SavedAsOriginal(*copy), expected));
            EXPECT_EQ(Order(*copy), Order(*chart));
            EXPECT_EQ(Locations(*copy), Locations(*chart));
            if (round == 2) {
                auto copyOfCopy = copy->Clone("ID6010");
                copy.reset();
                EXPECT_TRUE(SameText(SavedAsOriginal(*copyOfCopy), expected));
                EXPECT_EQ(Locations(*copyOfCopy), Locations(*chart));
            }
        }
    }
}

TEST_F(CopyMemoryTest, ACopysBlocksStayWhileAnyOfItsPartsIsHeld)
{
    auto chart = RichChart();
    const std::size_t before = CopyMemory::Blocks::LiveBlocks();
    std::shared_ptr<ILSCElement> keptElement;
    std::shared_ptr<repInstLocation> keptLocation;
    std::shared_ptr<repInstance> keptLine;
    std::shared_ptr<repVariable> keptVariable;
    const repMessage* withVariable = nullptr;
    for (int d = 1; d <= chart->Elements() && !withVariable; ++d) {
        const auto* message = dynamic_cast<const repMessage*>(chart->ElementPtr(d));
        if (message && message->Variable())
            withVariable = message;
    }
    ASSERT_TRUE(withVariable);
    {
        auto copy = chart->Clone("ID6010");
        EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
        // Parts made after the copy was made come from the general heap.
        EXPECT_EQ(copy->PartBlocks(), nullptr);
        keptElement = copy->Element(4);
        keptLocation = copy->Instance(2)->Location(2);
        keptLine = copy->Instance(3);
        const auto copiedMessage = std::dynamic_pointer_cast<repMessage>(copy->GetElemByID(withVariable->ID()));
        ASSERT_TRUE(copiedMessage);
        keptVariable = copiedMessage->Variable();
        ASSERT_TRUE(keptVariable);
        EXPECT_NE(keptVariable, withVariable->Variable());
        // The copy's variables leave the table with the copy.
        Table().DeleteLSCVariables(*copy);
    }
    // The chart is gone; what was kept of it still reads as it did.
    EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
    ASSERT_TRUE(keptElement);
    EXPECT_EQ(keptElement->ID(), chart->Element(4)->ID());
    EXPECT_EQ(keptElement->DisplayOrder(), 4);
    EXPECT_EQ(keptLocation->Order(), 2);
    EXPECT_EQ(keptLocation->LSCElemID(), chart->Instance(2)->Location(2)->ElemID());
    EXPECT_EQ(keptLocation->Instance(), nullptr);
    // A kept line keeps its list of locations, which the copy's blocks hold.
    ASSERT_EQ(keptLine->Locations(), chart->Instance(3)->Locations());
    for (int i = 1; i <= keptLine->Locations(); ++i) {
        EXPECT_EQ(keptLine->Location(i)->Order(), i);
        EXPECT_EQ(keptLine->Location(i)->LSCElemID(), chart->Instance(3)->Location(i)->ElemID());
    }
    // So does a kept variable.
    EXPECT_EQ(keptVariable->Value(), withVariable->Variable()->Value());
    EXPECT_EQ(keptVariable->Name(), withVariable->Variable()->Name());
    EXPECT_EQ(keptVariable->LSCID(), "ID6010");
    keptLine.reset();
    keptVariable.reset();
    keptElement.reset();
    EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
    keptLocation.reset();
    EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before);
}

// A copy is the same whatever was copied before it: a chart grown past its
// first block between two copies, a copy of a copy, copies of charts of
// different sizes in turn (nothing a copy is made with is kept stale from
// the last).
TEST_F(CopyMemoryTest, ACopyIsTheSameWhateverWasCopiedBeforeIt)
{
    struct Case {
        const char* name;
        int firstExtra; // messages added before the first copy
        int laterExtra; // messages added after it, before the next
        int otherExtra; // another chart copied in between
    };
    for (const Case& c : {Case{"small, then grown past the first block", 0, 80, 0},
                          Case{"past the first block, then grown further", 80, 80, 0},
                          Case{"small, another past the first block between", 0, 0, 80},
                          Case{"past the first block, a small one between", 80, 1, 1},
                          Case{"far past the first block", 200, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto chart = ChartWith(c.firstExtra);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            if (round == 1) {
                for (int i = 0; i < c.laterExtra; ++i)
                    Msg(*chart, m_rich[2], m_rich[1], QStringLiteral("later %1").arg(i));
                if (c.otherExtra) {
                    auto other = ChartWith(c.otherExtra);
                    EXPECT_TRUE(SameText(SavedAsOriginal(*other->Clone("ID6010")), Saved(*other)));
                }
            }
            const QString expected = Saved(*chart);
            auto copy = chart->Clone("ID6010");
            EXPECT_TRUE(SameText(SavedAsOriginal(*copy), expected));
            EXPECT_EQ(Order(*copy), Order(*chart));
            EXPECT_EQ(Locations(*copy), Locations(*chart));
            auto copyOfCopy = copy->Clone("ID6010");
            copy.reset();
            EXPECT_TRUE(SameText(SavedAsOriginal(*copyOfCopy), expected));
            EXPECT_EQ(Locations(*copyOfCopy), Locations(*chart));
        }
    }
}

// Each part of a copy answers the copy as its chart while the copy lives,
// and none once it is gone, held or not; a copy of a copy's parts answer
// their own chart whichever copy goes first; a part given another chart
// answers that one from then on.
TEST_F(CopyMemoryTest, ACopysPartsAnswerTheirChartWhileItLivesAndNoneAfter)
{
    auto chart = RichChart();
    // The chart each kind of part answers.
    struct Kept {
        std::shared_ptr<repInstance> line;
        std::shared_ptr<repMessage> message;
        std::shared_ptr<repCondition> condition;
        std::shared_ptr<repSubLSC> construct;
        std::vector<const repLSC*> Charts() const
        {
            return {line->LSC(), message->RootLSC(), condition->RootLSC(), construct->RootLSC()};
        }
        void SetChart(repLSC* chart) const
        {
            line->SetLSC(chart);
            message->SetRootLSC(chart);
            condition->SetRootLSC(chart);
            construct->SetRootLSC(chart);
        }
    };
    const auto partsOf = [](const repLSC& copy) {
        Kept kept;
        kept.line = copy.Instance(2);
        for (int d = 1; d <= copy.Elements(); ++d) {
            auto element = copy.Element(d);
            if (!kept.message)
                kept.message = std::dynamic_pointer_cast<repMessage>(element);
            if (!kept.condition)
                kept.condition = std::dynamic_pointer_cast<repCondition>(element);
            if (!kept.construct)
                kept.construct = std::dynamic_pointer_cast<repSubLSC>(element);
        }
        return kept;
    };
    const auto all = [](const repLSC* chart) { return std::vector<const repLSC*>(4, chart); };
    struct Case {
        const char* name;
        bool copyOfCopy;     // the parts are a copy of the copy's
        bool firstGoesFirst; // the copy copied goes before the copy of it
        bool relinked;       // the parts are given the original chart
    };
    for (const Case& c : {Case{"a copy's parts", false, false, false},
                          Case{"a copy of a copy, the first going first", true, true, false},
                          Case{"a copy of a copy, going first", true, false, false},
                          Case{"parts given another chart", false, false, true}}) {
        SCOPED_TRACE(c.name);
        auto first = chart->Clone("ID6010");
        auto second = c.copyOfCopy ? first->Clone("ID6011") : nullptr;
        const repLSC* owner = c.copyOfCopy ? second.get() : first.get();
        const Kept kept = partsOf(*owner);
        ASSERT_TRUE(kept.line && kept.message && kept.condition && kept.construct);
        EXPECT_EQ(kept.Charts(), all(owner));
        if (c.relinked) {
            kept.SetChart(chart.get());
            EXPECT_EQ(kept.Charts(), all(chart.get()));
        }
        const repLSC* expected = c.relinked ? chart.get() : owner;
        if (c.copyOfCopy) {
            // The other copy goes; the parts' own chart stays.
            (c.firstGoesFirst ? first : second).reset();
            if (!c.firstGoesFirst) {
                EXPECT_EQ(kept.Charts(), all(nullptr));
                continue;
            }
            EXPECT_EQ(kept.Charts(), all(expected));
            second.reset();
        } else {
            first.reset();
        }
        EXPECT_EQ(kept.Charts(), all(c.relinked ? chart.get() : nullptr));
    }
}

// The blocks go back when the last part taken is released, whether the
// parts were released before the caller closed the blocks, after, or some
// of each, and whether parts were taken after the close as well.
TEST_F(CopyMemoryTest, BlocksGoBackWithTheLastPartWhenPartsAreReleasedBeforeOrAfterTheClose)
{
    struct Case {
        const char* name;
        int takenOpen;      // parts taken before the close
        int releasedOpen;   // of those, released before the close
        int takenClosed;    // parts taken after the close (while one is held)
    };
    for (const Case& c : {Case{"no part", 0, 0, 0}, Case{"every part released before the close", 3, 3, 0},
                          Case{"some released before the close", 3, 2, 0},
                          Case{"none released before the close", 3, 0, 0},
                          Case{"a part taken after the close", 3, 2, 1},
                          Case{"parts taken before and after the close", 40, 17, 5}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = CopyMemory::Blocks::LiveBlocks();
        auto* blocks = CopyMemory::Blocks::Open();
        EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
        // A part past the first block takes a further block too.
        for (int i = 0; i < c.takenOpen; ++i)
            blocks->Take(i == 1 ? 9000 : 64, 8);
        for (int i = 0; i < c.releasedOpen; ++i) {
            blocks->Give();
            EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
        }
        blocks->Close();
        // Parts taken after the close (while a part still holds the
        // blocks) hold them too.
        int held = c.takenOpen - c.releasedOpen;
        for (int i = 0; i < c.takenClosed; ++i, ++held)
            blocks->Take(64, 8);
        for (; held > 0; --held) {
            EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before + 1);
            blocks->Give();
        }
        EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before);
    }
}

// Blocks are opened on the thread that copies and given back on whichever
// thread releases the last part: threads that do both at once leave no
// block counted and each part's room whole.
TEST_F(CopyMemoryTest, BlocksOpenedAndGivenBackOnSeveralThreadsAtOnceAllComeBack)
{
    const std::size_t before = CopyMemory::Blocks::LiveBlocks();
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &damaged] {
            for (int round = 0; round < kRounds; ++round) {
                auto* blocks = CopyMemory::Blocks::Open();
                // A part past the first block takes a further block too.
                const std::size_t bytes = round % 3 == 0 ? 9000 : 64;
                auto* part = static_cast<unsigned char*>(blocks->Take(bytes, 8));
                std::fill(part, part + bytes, static_cast<unsigned char>(t));
                if (std::any_of(part, part + bytes, [t](unsigned char b) { return b != t; }))
                    ++damaged;
                blocks->Close();
                blocks->Give();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(CopyMemory::Blocks::LiveBlocks(), before);
}

} // namespace
} // namespace korrin::test
