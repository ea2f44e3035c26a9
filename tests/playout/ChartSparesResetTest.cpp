// Spares set back again and again read as fresh copies: their values and
// bindings as a fresh copy takes them.
#include "ChartSparesTestSupport.h"

namespace korrin::test::chart_spares {
namespace {

// A spare set back once and handed out again comes back, as it goes a
// second time, as a fresh copy: what that copy's life changed is set back,
// the links of its parts held elsewhere are made again, and a change of its
// chart since it was last set back is taken over. A copy whose lines
// changed is not set back.
TEST_F(ChartSparesTest, ASpareSetBackAgainReadsAsAFreshCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC906");
    // Every location of `chart`'s lines.
    const auto locations = [](const repLSC& chart) {
        std::vector<repInstLocation*> all;
        for (int c = 1; c <= chart.Instances(); ++c) {
            const repInstance* line = chart.InstancePtr(c);
            for (int i = 1; i <= line->Locations(); ++i)
                all.push_back(line->LocationRef(i).get());
        }
        return all;
    };
    const auto flip = [](repInstLocation* location) { location->SetTemperature(location->Temperature() == 1 ? 2 : 1); };
    // The variables of `chart`'s messages, each once, in the order of its
    // elements.
    const auto messageVariables = [](const repLSC& chart) {
        std::vector<std::shared_ptr<repVariable>> all;
        for (int d = 1; d <= chart.Elements(); ++d) {
            const auto* message = dynamic_cast<const repMessage*>(chart.ElementPtr(d));
            if (message && message->VariableRef()
                && std::find(all.begin(), all.end(), message->VariableRef()) == all.end())
                all.push_back(message->VariableRef());
        }
        return all;
    };
    // The chart's variables whose IDs were changed, with the IDs they had.
    std::vector<std::pair<std::shared_ptr<repVariable>, int>> renumbered;
    const auto renumber = [&renumbered](const std::shared_ptr<repVariable>& variable, int id) {
        renumbered.emplace_back(variable, variable->ID());
        variable->SetID(id);
    };
    const auto undoRenumbering = [&renumbered](repLSC&) {
        for (auto it = renumbered.rbegin(); it != renumbered.rend(); ++it)
            it->first->SetID(it->second);
        renumbered.clear();
    };
    // Whether the case's change could be made on the chart at hand (a
    // change it cannot make leaves the spare to be set back), and how many
    // charts took a change that must keep the spare from being set back.
    bool changed = true;
    int sharedVariables = 0;
    // The ID the chart's first line had before it was given another.
    QString movedLineID;
    const auto flipQuantification = [](repInstance& line) {
        line.SetQuantification(line.Quantification() == repInstance::kUniversal ? repInstance::kExistential
                                                                                 : repInstance::kUniversal);
    };
    // The construct given another kind, and the kind it had.
    repSubLSC* reKinded = nullptr;
    int reKindedFrom = 0;
    const auto reKind = [&](repLSC& chart) {
        for (int d = 1; d <= chart.Elements() && !reKinded; ++d) {
            reKinded = dynamic_cast<repSubLSC*>(chart.ElementPtr(d));
            if (reKinded) {
                reKindedFrom = reKinded->Kind();
                reKinded->SetKind(reKindedFrom == LSCKind::SubChart ? LSCKind::PreChart : LSCKind::SubChart);
            }
        }
        changed = reKinded != nullptr;
        return std::vector<std::shared_ptr<void>>{};
    };
    const auto undoReKind = [&](repLSC&) {
        if (reKinded)
            reKinded->SetKind(reKindedFrom);
        reKinded = nullptr;
    };
    // The chart's message moved to another line, and the line it came from.
    repMessage* movedMessage = nullptr;
    std::shared_ptr<repInstance> movedFrom;
    struct Case {
        const char* name;
        // Done on the copy in its second life, or on its chart; what it
        // returns is held past the copy's going and let go before the
        // spare is asked for.
        std::function<std::vector<std::shared_ptr<void>>(repLSC& copy, repLSC& chart)> change;
        // Undoes a change of the chart once the spare was compared.
        std::function<void(repLSC& chart)> undo;
        bool setBack;
    };
    const Case cases[] = {
        {"nothing changed", [](repLSC&, repLSC&) { return std::vector<std::shared_ptr<void>>{}; }, nullptr, true},
        {"every location's temperature on the copy",
         [&](repLSC& copy, repLSC&) {
             for (repInstLocation* location : locations(copy))
                 flip(location);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, true},
        {"every location's temperature on the chart",
         [&](repLSC&, repLSC& chart) {
             for (repInstLocation* location : locations(chart))
                 flip(location);
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) {
             for (repInstLocation* location : locations(chart))
                 flip(location);
         },
         true},
        {"a location's temperature on the chart, loaded again",
         [&](repLSC&, repLSC& chart) {
             repInstLocation* location = locations(chart).front();
             QDomDocument doc;
             const QDomElement saved = location->SaveXML(doc);
             saved.firstChildElement(QStringLiteral("Temperature"))
                 .firstChild()
                 .setNodeValue(QString::number(location->Temperature() == 1 ? 2 : 1));
             EXPECT_TRUE(location->LoadXML(saved, chart.Instance(1)).isEmpty());
             location->CompleteLoading(chart);
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { flip(locations(chart).front()); }, true},
        {"every mark",
         [](repLSC& copy, repLSC&) {
             for (int d = 1; d <= copy.Elements(); ++d)
                 copy.ElementPtr(d)->SetExecMode(Code(ExecMark::NextStep));
             for (int c = 1; c <= copy.Instances(); ++c)
                 copy.InstancePtr(c)->SetMark(ExecMark::Received);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, true},
        {"a line held as the copy went",
         [](repLSC& copy, repLSC&) { return std::vector<std::shared_ptr<void>>{copy.Instance(1)}; }, nullptr, true},
        {"every element and no line held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.push_back(copy.Element(d));
             return held;
         },
         nullptr, true},
        // A part links to its chart through the copy's parts guard as Clone
        // makes it; one linked by address has that link taken as the copy
        // goes and made again as the spare is set back.
        {"every element linked to the copy by address and held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 ILSCElement* element = copy.ElementPtr(d);
                 if (auto* message = dynamic_cast<repMessage*>(element))
                     message->SetRootLSC(&copy);
                 else if (auto* condition = dynamic_cast<repCondition*>(element))
                     condition->SetRootLSC(&copy);
                 else if (auto* construct = dynamic_cast<repSubLSC*>(element))
                     construct->SetRootLSC(&copy);
                 held.push_back(copy.Element(d));
             }
             return held;
         },
         nullptr, true},
        {"a message held as the copy went, whose chart's message comes from another line since",
         [&](repLSC& copy, repLSC& chart) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= chart.Elements(); ++d) {
                 auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(d));
                 if (!message || !message->FromInstPtr() || chart.Instances() < 2)
                     continue;
                 held.push_back(copy.Element(d));
                 movedMessage = message;
                 movedFrom = message->FromInst();
                 message->SetFromInst(chart.Instance(chart.InstancePtr(1) == movedFrom.get() ? 2 : 1));
                 break;
             }
             return held;
         },
         [&](repLSC&) {
             if (movedMessage)
                 movedMessage->SetFromInst(movedFrom);
             movedMessage = nullptr;
             movedFrom.reset();
         },
         true},
        {"every line and element held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int c = 1; c <= copy.Instances(); ++c)
                 held.push_back(copy.Instance(c));
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.push_back(copy.Element(d));
             return held;
         },
         nullptr, true},
        {"the chart's variables given new IDs, the same remainder by 64",
         [&](repLSC&, repLSC& chart) {
             const auto variables = messageVariables(chart);
             for (std::size_t k = 0; k < variables.size(); ++k)
                 renumber(variables[k], 6400 + 64 * static_cast<int>(k));
             return std::vector<std::shared_ptr<void>>{};
         },
         undoRenumbering, true},
        {"a message's variable on the chart given the ID of an earlier message's",
         [&](repLSC&, repLSC& chart) {
             const auto variables = messageVariables(chart);
             changed = variables.size() >= 2;
             if (changed) {
                 renumber(variables.back(), variables.front()->ID());
                 ++sharedVariables;
             }
             return std::vector<std::shared_ptr<void>>{};
         },
         undoRenumbering, false},
        {"a line of the copy bound to an object",
         [](repLSC& copy, repLSC&) {
             copy.InstancesChanged();
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        // A line's own fields are checked again only after one of its
        // chart's lines had one written.
        {"a line of the copy moved to another column",
         [](repLSC& copy, repLSC&) {
             copy.InstancePtr(1)->SetPosition(copy.Instances() + 5);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        {"a line of the copy given a forbidden object",
         [&](repLSC& copy, repLSC&) {
             const std::shared_ptr<IAppObject> object = copy.InstancePtr(1)->AppObject();
             changed = object != nullptr;
             if (changed)
                 copy.InstancePtr(1)->AddForbiddenObject(object);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        {"a line of the chart given another ID",
         [&](repLSC&, repLSC& chart) {
             movedLineID = chart.InstancePtr(1)->IDText();
             chart.InstancePtr(1)->SetID(QStringLiteral("9999"));
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { chart.InstancePtr(1)->SetID(movedLineID); }, false},
        // An element's kind is asked of it only until a reset passed every
        // check; a construct's kind, its own field, is read every time.
        {"a construct of the copy given another kind",
         [&](repLSC& copy, repLSC&) {
             auto held = reKind(copy);
             reKinded = nullptr;
             return held;
         },
         nullptr, false},
        {"a construct of the chart given another kind", [&](repLSC&, repLSC& chart) { return reKind(chart); },
         undoReKind, false},
        {"a line of the chart given the other quantification",
         [&](repLSC&, repLSC& chart) {
             flipQuantification(*chart.InstancePtr(1));
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { flipQuantification(*chart.InstancePtr(1)); }, true},
    };
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            keptCopy(*chart, id).reset();
            // The first life's spare is set back and goes again.
            // A copy goes after the list of the variables it made.
            std::vector<std::shared_ptr<repVariable>> made;
            auto copy = spareCopy(*chart, id, made);
            ASSERT_NE(copy, nullptr);
            made.clear();
            copy.reset();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            copy = spareCopy(*chart, id, made);
            ASSERT_NE(copy, nullptr);
            changed = true;
            std::vector<std::shared_ptr<void>> held = c.change(*copy, *chart);
            made.clear();
            copy.reset();
            held.clear();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            const auto reused = spareCopy(*chart, id, made);
            EXPECT_EQ(reused != nullptr, c.setBack || !changed);
            if (reused) {
                std::vector<std::shared_ptr<repVariable>> freshMade;
                EXPECT_EQ(fingerprint(*reused, made).toStdString(),
                          fingerprint(*freshCopy(*chart, id, freshMade), freshMade).toStdString());
            }
            if (c.undo)
                c.undo(*chart);
        }
    }
    EXPECT_GT(sharedVariables, 0);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message's value set back is the one a fresh copy's message takes: a
// plain message with a variable takes the variable's value, whatever text
// it held; a symbolic message, or one without a variable, the text of the
// chart's message.
TEST_F(ChartSparesTest, AMessageValueIsSetBackAsAFreshCopyTakesIt)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC902");
    repLSC& chart = *charts[0];
    std::vector<repMessage*> messages;
    int withVariable = 0;
    for (int d = 1; d <= chart.Elements(); ++d) {
        if (auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(d))) {
            messages.push_back(message);
            withVariable += message->VariableRef() ? 1 : 0;
        }
    }
    ASSERT_GT(withVariable, 0);
    ASSERT_LT(withVariable, static_cast<int>(messages.size()));
    struct Case {
        const char* name;
        bool symbolic;        // the chart's messages
        const char* variable; // the value of the chart's variables
    };
    const Case cases[] = {
        {"plain messages, their stored texts apart from their variables' values", false, "chart"},
        {"symbolic messages, their stored texts apart from their variables' values", true, "chart"},
        {"plain messages, variables of the copy's played value", false, "played"},
        {"symbolic messages, variables of the copy's played value", true, "played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        for (repMessage* message : messages) {
            message->SetSymbolic(c.symbolic);
            message->SetLabel(QStringLiteral("stored"));
            if (const auto& variable = message->VariableRef())
                variable->SetValue(QString::fromLatin1(c.variable));
        }
        {
            const std::shared_ptr<repLSC> copy = keptCopy(chart, id);
            for (int d = 1; d <= copy->Elements(); ++d) {
                if (auto* message = dynamic_cast<repMessage*>(copy->ElementPtr(d))) {
                    message->SetLabel(QStringLiteral("played"));
                    if (const auto& variable = message->VariableRef())
                        variable->SetValue(QStringLiteral("played"));
                }
            }
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        expectSpareReadsAsFresh(chart, id);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A spare is set back with its variables bound as play-out binds a fresh
// copy's before it searches it (the copy made, then BindConstants over its
// variables): constants, and the value of every message unless the message
// is symbolic and its property's type symbolic, in the main area or the
// forbidden one, whichever parts share the variable and in whatever order.
// Each chart's one copy has every variable's flag and value turned over
// while it is out; the spare set back then reads as the fresh copy bound,
// and the variable each case names has the flag the case gives. A chart
// with a method call keeps no spare: its copies are made afresh and bound
// by BindConstants, which binds its parameters by their types. A variable
// the table holds under the copy's ID for another chart is left unbound.
TEST_F(ChartSparesTest, ASpareSetBackIsBoundAsAFreshCopyIsBound)
{
    startInteracting(1);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const QString id = QStringLiteral("LSC904");
    // The display's Value takes symbolic values, the button's exact ones.
    const QString symbolicObject = bench::InteractingDisplayID(0);
    const QString exactObject = bench::InteractingButtonID(0);
    auto symbolicType = std::make_shared<repType>();
    symbolicType->SetIsSymbolic(true);
    bench::PanelObject(symbolicObject)->GetPropertyByID(1)->SetAppType(symbolicType);
    bench::PanelObject(exactObject)->GetPropertyByID(1)->SetAppType(std::make_shared<repType>());
    // The lamp's Switch(a of the symbolic type, b of an exact one).
    auto switchMethod = std::make_shared<repMethod>();
    switchMethod->SetID(1);
    switchMethod->SetName(QStringLiteral("Switch"));
    switchMethod->SetParams(2);
    switchMethod->SetParamType(1, symbolicType);
    switchMethod->SetParamType(2, std::make_shared<repType>());
    bench::PanelObject(bench::kInteractingLampID)->AddMethod(switchMethod);
    // A constant of another chart under the copy's ID, unbound.
    auto other = std::make_shared<repLSC>();
    other->SetID(id);
    auto otherConstant = table.GetNewVariable(*other);
    otherConstant->SetIsConstant(true);
    otherConstant->SetIsBound(false);

    using bench::ChartWriter;
    // A variable of the chart, unbound unless `bound`.
    const auto variable = [](ChartWriter& w, bool constant, bool bound = false) {
        auto made = ChartHooks::Get().SymbolTable().GetNewVariable(w.chart());
        made->SetValue(QStringLiteral("v%1").arg(made->ID()));
        made->SetIsConstant(constant);
        made->SetIsBound(bound);
        return made;
    };
    // A message from the User setting the object's Value to the variable's.
    const auto message = [](ChartWriter& w, const QString& objectID, const std::shared_ptr<repVariable>& value,
                            bool symbolic) { w.setVariable(bench::kUserID, objectID, value)->SetSymbolic(symbolic); };
    // A condition reading the variable.
    const auto condition = [&exactObject](ChartWriter& w, const std::shared_ptr<repVariable>& read) {
        const auto made = w.condition(exactObject, QStringLiteral("1"), Temperature::Cold);
        const auto section = made->Expression()->Section(1);
        section->SetSectionKind(repCondSection::kVariable);
        section->SetLHSVariable(read);
    };
    // A call of the lamp's Switch with the parameters.
    const auto call = [&switchMethod](ChartWriter& w, const std::shared_ptr<repVariable>& a,
                                      const std::shared_ptr<repVariable>& b) {
        auto made = std::make_shared<repMessage>();
        made->InitSelf(w.chart(), repMessage::kMethodCall, w.inst(bench::kUserID), w.inst(bench::kInteractingLampID),
                       nullptr, QString());
        auto info = std::make_shared<repMethodInfo>();
        info->SetAppObject(bench::PanelObject(bench::kInteractingLampID));
        info->SetMethod(switchMethod);
        info->SetParam(1, a);
        info->SetParam(2, b);
        made->SetMethodInfo(info);
        made->SetSymbolic(true);
        w.chart().AddElement(made, true);
    };
    using Build = std::function<std::shared_ptr<repVariable>(ChartWriter&)>;
    struct Case {
        const char* name;
        // Builds the chart; answers the variable whose flag is checked.
        Build build;
        bool bound;
        bool kept = true;
    };
    const Case cases[] = {
        {"a constant on a symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, true);
             message(w, symbolicObject, v, true);
             return v;
         },
         true},
        {"a constant only a condition reads",
         [&](ChartWriter& w) {
             auto v = variable(w, true);
             message(w, symbolicObject, variable(w, false), true);
             condition(w, v);
             return v;
         },
         true},
        {"a variable only a condition reads",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             condition(w, v);
             return v;
         },
         false},
        {"a plain message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, false);
             return v;
         },
         true},
        {"a symbolic message of an exact type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             return v;
         },
         false},
        {"a symbolic message of a symbolic type, bound in the chart",
         [&](ChartWriter& w) {
             auto v = variable(w, false, true);
             message(w, symbolicObject, v, true);
             return v;
         },
         true},
        {"a forbidden symbolic message of an exact type",
         [&](ChartWriter& w) {
             message(w, symbolicObject, variable(w, false), true);
             w.toForbidden();
             auto v = variable(w, false);
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a forbidden symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             message(w, exactObject, variable(w, false), false);
             w.toForbidden();
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             return v;
         },
         false},
        {"read by a condition, then a plain message's value",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, variable(w, false), true);
             condition(w, v);
             message(w, exactObject, v, false);
             return v;
         },
         true},
        {"a value that may stay free, then a plain message's",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             message(w, exactObject, v, false);
             return v;
         },
         true},
        {"a plain message's value, then one that may stay free, then a condition's",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, v, false);
             message(w, symbolicObject, v, true);
             condition(w, v);
             return v;
         },
         true},
        {"free in the main area, bound by a forbidden message",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             w.toForbidden();
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a method call's parameter of an exact type (no spare)",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             call(w, variable(w, false), v);
             return v;
         },
         true, false},
        {"a method call's parameter of a symbolic type (no spare)",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             call(w, v, variable(w, false));
             return v;
         },
         false, false},
    };
    int number = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        ++number;
        ChartWriter writer(number, QStringLiteral("Bound%1").arg(number));
        const auto checked = c.build(writer);
        const auto chart = writer.take();
        // The copy's variable of the checked one's ID.
        const auto copied = [&checked](const std::vector<std::shared_ptr<repVariable>>& made) {
            for (const auto& each : made) {
                if (each->ID() == checked->ID())
                    return each;
            }
            return std::shared_ptr<repVariable>();
        };
        {
            // The copy goes after its list of variables, as play-out's do.
            std::shared_ptr<repLSC> copy;
            table.SetAside(id);
            auto clone = chart->Clone(id);
            const auto made = table.TakeSetAside();
            ASSERT_NE(copied(made), nullptr);
            copy = ChartSpares::Keep(std::move(clone), *chart, made);
            for (const auto& each : made) {
                each->SetIsBound(!each->IsBound());
                each->SetValue(QStringLiteral("played"));
            }
        }
        ASSERT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
        std::vector<std::shared_ptr<repVariable>> made;
        const auto reused = ChartSpares::Reuse(*chart, id, made);
        ASSERT_EQ(reused != nullptr, c.kept);
        std::vector<std::shared_ptr<repVariable>> freshMade;
        const auto fresh = freshCopy(*chart, id, freshMade);
        ASSERT_NE(copied(freshMade), nullptr);
        EXPECT_EQ(copied(freshMade)->IsBound(), c.bound);
        if (reused) {
            ASSERT_NE(copied(made), nullptr);
            EXPECT_EQ(copied(made)->IsBound(), c.bound);
            EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*fresh, freshMade).toStdString());
        }
        EXPECT_FALSE(otherConstant->IsBound());
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

} // namespace
} // namespace korrin::test::chart_spares
