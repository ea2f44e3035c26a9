// Spares whose parts were held elsewhere as their copy went: whether they
// are kept and wait, and the links they keep and get again.
#include "ChartSparesTestSupport.h"

namespace korrin::test::chart_spares {
namespace {

// A copy shelved while some of its elements or lines were held elsewhere
// (as the record of steps holds the messages played) had those parts' links
// taken as the chart's going would take them, and the others left: it
// waits while any of them is held, and once the parts are let go, the
// spare set back reads as a fresh copy, whichever parts were held.
TEST_F(ChartSparesTest, ASpareWhosePartsWereHeldReadsAsAFreshCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC902");
    using Held = std::vector<std::shared_ptr<void>>;
    // The parts of a copy held for case `k`; empty when the copy has no
    // such part.
    struct Case {
        const char* name;
        std::function<Held(repLSC&, int)> hold;
    };
    const auto element = [](repLSC& copy, int k) -> std::shared_ptr<ILSCElement> {
        return k <= copy.Elements() ? copy.Element(k) : nullptr;
    };
    const Case cases[] = {
        {"an element",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             return held ? Held{held} : Held{};
         }},
        {"a forbidden element",
         [](repLSC& copy, int k) {
             const auto held = k <= copy.Forbiddens() ? copy.Forbidden(k) : nullptr;
             return held ? Held{held} : Held{};
         }},
        {"a line",
         [](repLSC& copy, int k) { return k <= copy.Instances() ? Held{copy.Instance(k)} : Held{}; }},
        {"an element and the lines it is on",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             if (!held)
                 return Held{};
             Held parts{held};
             for (int l = 1; l <= held->Instances(); ++l) {
                 if (auto line = held->Instance(l))
                     parts.push_back(line);
             }
             return parts;
         }},
        {"an element and the construct it is in",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             if (!held)
                 return Held{};
             Held parts{held};
             if (auto owner = held->OwnerSubLSC())
                 parts.push_back(owner);
             return parts;
         }},
        {"every other element and line",
         [](repLSC& copy, int k) {
             if (k > 2)
                 return Held{};
             Held parts;
             for (int d = k; d <= copy.Elements(); d += 2)
                 parts.push_back(copy.Element(d));
             for (int c = k; c <= copy.Instances(); c += 2)
                 parts.push_back(copy.Instance(c));
             return parts;
         }},
    };
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(k));
                ChartSpares::DropAll();
                Held held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.hold(*copy, k);
                    for (int d = 1; d <= copy->Elements(); ++d) {
                        if (ILSCElement* each = copy->ElementPtr(d))
                            each->SetExecMode(Code(ExecMark::NextStep));
                    }
                }
                if (held.empty())
                    break;
                ASSERT_EQ(ChartSpares::Spares(), 1u);
                std::vector<std::shared_ptr<repVariable>> made;
                EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
                // Let go one after another, from the first: the spare waits
                // while any of them is still held.
                while (held.size() > 1) {
                    held.erase(held.begin());
                    EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr) << held.size() << " still held";
                }
                held.clear();
                expectSpareReadsAsFresh(*chart, id);
            }
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A copy is kept as it goes only when each of its parts is held as Clone
// left it: a condition's expression or any of its sections, a line's
// locations or a variable held elsewhere as it goes let it go, wherever in
// the copy that part comes; an element or line held elsewhere leaves it
// waiting. Every part of each kind is tried in turn.
TEST_F(ChartSparesTest, APartHeldAsTheCopyGoesDecidesWhetherItIsKept)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC906");
    // The `k`th part of a kind in the copy (null past the last), and
    // whether a copy holding it as it goes is kept.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(repLSC&, int)> part;
        bool kept;
    };
    const auto sections = [](repLSC& copy) {
        std::vector<std::shared_ptr<void>> found;
        for (int d = 1; d <= copy.Elements(); ++d) {
            const auto condition = std::dynamic_pointer_cast<repCondition>(copy.Element(d));
            if (condition && condition->Expression()) {
                for (const auto& section : condition->Expression()->SectionList())
                    found.push_back(section);
            }
        }
        return found;
    };
    const auto nth = [](const std::vector<std::shared_ptr<void>>& parts, int k) {
        return k <= static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(k - 1)] : nullptr;
    };
    const Case cases[] = {
        {"a condition's expression",
         [&nth](repLSC& copy, int k) {
             std::vector<std::shared_ptr<void>> found;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 const auto condition = std::dynamic_pointer_cast<repCondition>(copy.Element(d));
                 if (condition && condition->Expression())
                     found.push_back(condition->Expression());
             }
             return nth(found, k);
         },
         false},
        {"a condition's section", [&](repLSC& copy, int k) { return nth(sections(copy), k); }, false},
        {"a line's locations",
         [](repLSC& copy, int k) -> std::shared_ptr<void> {
             return k <= copy.Instances() && copy.Instance(k)->Locations() > 0 ? copy.Instance(k)->Location(1)
                                                                              : nullptr;
         },
         false},
        {"a variable",
         [&nth](repLSC& copy, int k) {
             std::vector<std::shared_ptr<void>> found;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 if (const auto message = std::dynamic_pointer_cast<repMessage>(copy.Element(d));
                     message && message->Variable())
                     found.push_back(message->Variable());
             }
             return nth(found, k);
         },
         false},
        {"an element", [](repLSC& copy, int k) -> std::shared_ptr<void> { return k <= copy.Elements() ? copy.Element(k) : nullptr; },
         true},
        {"a line", [](repLSC& copy, int k) -> std::shared_ptr<void> { return k <= copy.Instances() ? copy.Instance(k) : nullptr; },
         true},
    };
    for (const Case& c : cases) {
        int tried = 0;
        for (const auto& chart : charts) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(k));
                ChartSpares::DropAll();
                std::shared_ptr<void> held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.part(*copy, k);
                }
                if (!held)
                    break;
                ++tried;
                EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
                held.reset();
                std::vector<std::shared_ptr<repVariable>> made;
                EXPECT_EQ(ChartSpares::Reuse(*chart, id, made) != nullptr, c.kept);
            }
        }
        EXPECT_GT(tried, 0) << c.name;
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// What a part held past the copy's shelving leads to (a held message's
// variable, a held line's locations, a held condition's sections, a held
// construct's end marker) may be taken by its holder while the copy waits:
// the spare is not set back while any of that is still held, and reads as
// a fresh copy once it is let go.
TEST_F(ChartSparesTest, WhatAHeldPartLeadsToKeepsTheSpareWaiting)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC903");
    struct Held {
        std::shared_ptr<ILSCElement> element;
        std::shared_ptr<repInstance> line;
    };
    struct Case {
        const char* name;
        // The part of the copy held as it is shelved (none when the copy
        // has no such part), and what its holder takes through it then.
        std::function<Held(repLSC&)> pick;
        std::function<std::shared_ptr<void>(const Held&)> reach;
    };
    const auto firstElement = [](repLSC& copy, const std::function<bool(const std::shared_ptr<ILSCElement>&)>& fits) {
        for (int d = 1; d <= copy.Elements(); ++d) {
            if (auto element = copy.Element(d); element && fits(element))
                return Held{element, nullptr};
        }
        return Held{};
    };
    const auto sectionOf = [](const Held& held) -> std::shared_ptr<repCondSection> {
        const auto condition = std::dynamic_pointer_cast<repCondition>(held.element);
        if (!condition || !condition->Expression() || condition->Expression()->SectionList().empty())
            return nullptr;
        return condition->Expression()->SectionList().front();
    };
    const auto variableOf = [](const Held& held) -> std::shared_ptr<repVariable> {
        const auto message = std::dynamic_pointer_cast<repMessage>(held.element);
        return message ? message->Variable() : nullptr;
    };
    const auto endOf = [](const Held& held) -> std::shared_ptr<repSubChartEnd> {
        const auto construct = std::dynamic_pointer_cast<repSubLSC>(held.element);
        return construct ? construct->ChartEnd() : nullptr;
    };
    const Case cases[] = {
        {"a message's variable",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return variableOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return variableOf(held); }},
        {"a line's location",
         [](repLSC& copy) {
             for (int c = 1; c <= copy.Instances(); ++c) {
                 if (copy.Instance(c)->Locations() > 1)
                     return Held{nullptr, copy.Instance(c)};
             }
             return Held{};
         },
         [](const Held& held) -> std::shared_ptr<void> { return held.line->LocationRef(2); }},
        {"a condition's section",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return sectionOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return sectionOf(held); }},
        {"a construct's end",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return endOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return endOf(held); }},
    };
    for (const Case& c : cases) {
        int found = 0;
        for (const auto& chart : charts) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            Held held;
            {
                const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                held = c.pick(*copy);
            }
            if (!held.element && !held.line)
                continue;
            ++found;
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            auto taken = c.reach(held);
            ASSERT_NE(taken, nullptr);
            held = Held{};
            std::vector<std::shared_ptr<repVariable>> made;
            EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
            taken.reset();
            expectSpareReadsAsFresh(*chart, id);
        }
        EXPECT_GT(found, 0) << c.name;
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message held as its copy went is linked again, as the spare is set
// back, to the lines its chart's message names then, which may be others
// than those it was on.
TEST_F(ChartSparesTest, AHeldMessageIsLinkedAgainToTheLinesItsChartNames)
{
    const auto charts = startInteracting(5);
    repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC904");
    auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(2));
    ASSERT_NE(message, nullptr);
    ASSERT_GE(chart.Instances(), 2);
    const std::shared_ptr<repInstance> from = message->FromInst();
    const std::shared_ptr<repInstance> to = message->ToInst();
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // A line of the chart other than `line`.
    const auto other = [&chart](const std::shared_ptr<repInstance>& line) {
        return chart.Instance(chart.InstancePtr(1) == line.get() ? 2 : 1);
    };
    struct Case {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
    };
    const Case cases[] = {
        {"on the lines it was on", from, to},
        {"from another line", other(from), to},
        {"to another line", from, other(to)},
        {"between the lines it was on, the other way", to, from},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::shared_ptr<ILSCElement> held;
        {
            const std::shared_ptr<repLSC> copy = keptCopy(chart, id);
            held = copy->Element(2);
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        const auto* heldMessage = static_cast<const repMessage*>(held.get());
        EXPECT_EQ(heldMessage->FromInstPtr(), nullptr);
        EXPECT_EQ(heldMessage->ToInstPtr(), nullptr);
        held.reset();
        message->SetFromInst(c.from);
        message->SetToInst(c.to);
        expectSpareReadsAsFresh(chart, id);
        message->SetFromInst(from);
        message->SetToInst(to);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// While a spare waits, a part held past its shelving reads what it would
// read had the copy's chart gone: a held element keeps its links to the
// lines and constructs held too and loses every other, and a held line's
// locations keep only the held elements. Held lines and held elements are
// mixed in every way here, so a link kept or lost for the wrong kind of
// part shows.
TEST_F(ChartSparesTest, AHeldPartKeepsOnlyItsLinksToOtherHeldParts)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC905");
    struct Held {
        std::vector<std::shared_ptr<ILSCElement>> elements;
        std::vector<std::shared_ptr<repInstance>> lines;
    };
    // The parts held past the shelving for the message `message` of the
    // copy.
    struct Case {
        const char* name;
        std::function<Held(repLSC&, const std::shared_ptr<repMessage>&)> hold;
    };
    const Case cases[] = {
        {"the message alone", [](repLSC&, const auto& message) { return Held{{message}, {}}; }},
        {"the message and the line it is from",
         [](repLSC&, const auto& message) { return Held{{message}, {message->FromInst()}}; }},
        {"the message and the line it goes to",
         [](repLSC&, const auto& message) { return Held{{message}, {message->ToInst()}}; }},
        {"the message and both its lines",
         [](repLSC&, const auto& message) { return Held{{message}, {message->FromInst(), message->ToInst()}}; }},
        {"the message and its construct",
         [](repLSC&, const auto& message) {
             Held held{{message}, {}};
             if (auto owner = message->OwnerSubLSC())
                 held.elements.push_back(owner);
             return held;
         }},
        {"the line the message is from, alone",
         [](repLSC&, const auto& message) { return Held{{}, {message->FromInst()}}; }},
        {"the message, its construct, and every line",
         [](repLSC& copy, const auto& message) {
             Held held{{message}, {}};
             if (auto owner = message->OwnerSubLSC())
                 held.elements.push_back(owner);
             for (int c = 1; c <= copy.Instances(); ++c)
                 held.lines.push_back(copy.Instance(c));
             return held;
         }},
        {"every element and no line",
         [](repLSC& copy, const auto&) {
             Held held;
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.elements.push_back(copy.Element(d));
             return held;
         }},
    };
    int constructs = 0;
    int compared = 0;
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            for (int d = 1; d <= chart->Elements(); ++d) {
                if (!dynamic_cast<const repMessage*>(chart->ElementPtr(d)))
                    continue;
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(d));
                ChartSpares::DropAll();
                Held held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.hold(*copy, std::static_pointer_cast<repMessage>(copy->Element(d)));
                }
                ASSERT_EQ(ChartSpares::Spares(), 1u);
                const auto isHeld = [&held](const void* part) {
                    for (const auto& element : held.elements) {
                        if (element.get() == part)
                            return true;
                    }
                    for (const auto& line : held.lines) {
                        if (line.get() == part)
                            return true;
                    }
                    return false;
                };
                for (const auto& element : held.elements) {
                    const auto owner = element->OwnerSubLSC();
                    EXPECT_TRUE(!owner || isHeld(owner.get()));
                    if (const auto* message = dynamic_cast<const repMessage*>(element.get())) {
                        EXPECT_EQ(message->RootLSC(), nullptr);
                        EXPECT_TRUE(!message->FromInstPtr() || isHeld(message->FromInstPtr()));
                        EXPECT_TRUE(!message->ToInstPtr() || isHeld(message->ToInstPtr()));
                        const auto forbidden = message->ForbiddenSubchart();
                        EXPECT_TRUE(!forbidden || isHeld(forbidden.get()));
                        constructs += owner != nullptr;
                    }
                }
                // What each held part still reaches, from the original's
                // links: every link to a held part stays.
                for (const auto& element : held.elements) {
                    const auto* message = dynamic_cast<const repMessage*>(element.get());
                    const auto* original = message ? dynamic_cast<const repMessage*>(chart->ElementPtr(message->DisplayOrder())) : nullptr;
                    if (!original)
                        continue;
                    for (const auto& line : held.lines) {
                        if (original->FromInstPtr() && line->Position() == original->FromInstPtr()->Position()) {
                            EXPECT_EQ(message->FromInstPtr(), line.get());
                        }
                        if (original->ToInstPtr() && line->Position() == original->ToInstPtr()->Position()) {
                            EXPECT_EQ(message->ToInstPtr(), line.get());
                        }
                    }
                }
                for (const auto& line : held.lines) {
                    EXPECT_EQ(line->LSC(), nullptr);
                    for (int i = 1; i <= line->Locations(); ++i) {
                        const ILSCElement* element = line->LocationRef(i)->LSCElemPtr();
                        EXPECT_TRUE(!element || isHeld(element));
                        const auto& originalLocation = chart->InstancePtr(line->Position())->LocationRef(i);
                        const ILSCElement* originalElement = originalLocation->LSCElemPtr();
                        for (const auto& heldElement : held.elements) {
                            if (originalElement && heldElement->DisplayOrder() == originalElement->DisplayOrder()
                                && originalElement == chart->ElementPtr(originalElement->DisplayOrder())) {
                                EXPECT_EQ(element, heldElement.get());
                            }
                        }
                    }
                }
                held = Held{};
                expectSpareReadsAsFresh(*chart, id);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_GT(constructs, 0);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

} // namespace
} // namespace korrin::test::chart_spares
