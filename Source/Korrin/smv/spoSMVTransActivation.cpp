// The activity blocks of the charts (a prechart is armed, completes and
// hands over to its main chart; a main chart completes or is ended by a
// false cold condition), the prechart violation flags, and the chart blocks
// of one object module in the model's order.
#include "spoSMVTrans.h"

#include "spoEvents.h"
#include "spoLocations.h"
#include "spoModelText.h"
#include "spoNames.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "runs/clsEventLog.h"

#include <QSet>

namespace korrin {

// The fixed texts of the activity and violation blocks, blanks included.
namespace activation_text {
const QString kNextOpen = QStringLiteral("next(");
const QString kCaseOpen = QStringLiteral(") := case");
const QString kKeeps = QStringLiteral(") := ");
const QString kKeepsClose = QStringLiteral(";");
const QString kKeepOpen = QStringLiteral("1 : ");
const QString kKeepClose = QStringLiteral(" ;");
const QString kEsac = QStringLiteral("esac;");
// The violation block's last line ends with a blank.
const QString kViolationEsac = QStringLiteral("esac; ");
const QString kIs = QStringLiteral(" = ");
const QString kAnd = QStringLiteral(" & ");
const QString kNextIs = QStringLiteral(") = ");
// The prechart is armed again while it and its main chart are idle; the
// main chart starts when its prechart drops.
const QString kIdle = QStringLiteral(") = 0 & ");
const QString kIdleClose = QStringLiteral(" = 0 : 1;");
const QString kDrops = QStringLiteral(" : 0;");
const QString kNegationOpen = QStringLiteral("! (");
const QString kNegationClose = QStringLiteral(") ");
// A violating event while the instance waits; the flag holds one step.
const QString kEventsOpen = QStringLiteral(" & (");
const QString kEventsClose = QStringLiteral(")");
const QString kViolates = QStringLiteral(" : 1;");
const QString kTargetOpen = QStringLiteral(" : ");
const QString kTargetClose = QStringLiteral(";");
const QString kNoEvent = QStringLiteral("FALSE");
const QString kOneStep = QStringLiteral("1 : 0;");
// An empty conjunction.
const QString kAlways = QStringLiteral("1");
} // namespace activation_text

namespace {

// "next(" location ") = " value over the instances, joined by " & "; "1"
// when there is none.
QString allPast(const QStringList& terms)
{
    using namespace activation_text;
    return terms.isEmpty() ? kAlways : terms.join(kAnd);
}

// A message whose event the prechart watches: its variable is bound, or it
// has no variable but a method call and is not symbolic.
bool watched(const repMessage& message)
{
    if (message.Variable())
        return spoVars::IsBound(message);
    return message.MethodInfo() && !message.Symbolic();
}

} // namespace

void spoSMVTrans::LSCTransition(const IAppObject& object)
{
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c))
            chartActivity(object, *chart);
    }
}

void spoSMVTrans::chartActivity(const IAppObject& object, const repLSC& lsc)
{
    using namespace activation_text;
    {
        const repLSC* chart = &lsc;
        const auto prechart = chart->PreChart();
        const QString active = spoNames(Scope()).GetNameLSC(*chart, false);
        const QString preActive = spoNames(Scope()).GetNameLSC(*chart, true);
        QStringList lines;
        if (!chart->GetInstanceByAppObjID(object.ID())) {
            if (prechart)
                lines << kNextOpen + preActive + kKeeps + preActive + kKeepsClose << QString();
            lines << kNextOpen + active + kKeeps + active + kKeepsClose << QString();
            m_text->Write(lines);
            return;
        }
        if (prechart) {
            QStringList past;
            for (int i = 1; i <= chart->Instances(); ++i) {
                const auto instance = chart->Instance(i);
                if (instance && prechart->InstanceParticipates(*instance))
                    past << kNextOpen + spoNames(Scope()).GetNameLOC(*instance, true) + kNextIs +
                                QString::number(spoLocations::GetLastLocation(*instance, *chart, true));
            }
            lines << kNextOpen + preActive + kCaseOpen
                  << spoModelText::Clause(kNextOpen + active + kIdle + preActive + kIdleClose)
                  << spoModelText::Clause(allPast(past) + kDrops)
                  << spoModelText::Clause(kKeepOpen + preActive + kKeepClose) << kEsac;
        }
        lines << kNextOpen + active + kCaseOpen;
        if (prechart)
            lines << spoModelText::Clause(kNextOpen + preActive + kIdle + active + kIdleClose);
        QStringList past;
        for (int i = 1; i <= chart->Instances(); ++i) {
            if (const auto instance = chart->Instance(i))
                past << kNextOpen + spoNames(Scope()).GetNameLOC(*instance, false) + kNextIs +
                            QString::number(spoLocations::GetLastLocation(*instance, *chart, false));
        }
        lines << spoModelText::Clause(allPast(past) + kDrops);
        // A false cold condition at the top level of the main chart ends
        // the chart while its instances stand before it: those its sections
        // name, or, when they name none, those that take part in it (a
        // condition that stands on no instance is never reached). An empty
        // condition always holds.
        const int prechartEnd = prechart && prechart->ChartEnd() ? prechart->ChartEnd()->DisplayOrder() : 0;
        for (int d = prechartEnd + 1; d <= chart->Elements(); ++d) {
            const auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(d));
            if (!condition || condition->ElemKind() != ElementKind::Condition ||
                condition->Temperature() != Temperature::Cold || condition->OwnerSubLSC())
                continue;
            const QString text = ClauseConditionTransition(*condition);
            QString places = ClauseConditionTransitionLocations(*condition, false);
            if (places.isEmpty())
                places = participantTerms(*condition);
            if (!text.isEmpty() && !places.isEmpty())
                lines << spoModelText::Clause(kNegationOpen + text + kNegationClose + places + kDrops);
        }
        lines << spoModelText::Clause(kKeepOpen + active + kKeepClose) << kEsac;
        m_text->Write(lines);
    }
}

void spoSMVTrans::ViolationTransitionPrechart(const IAppObject& object)
{
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c))
            chartViolation(object, *chart);
    }
}

void spoSMVTrans::chartViolation(const IAppObject& object, const repLSC& lsc)
{
    using namespace activation_text;
    {
        const repLSC* chart = &lsc;
        const auto prechart = chart->PreChart();
        if (!prechart)
            return;
        const QString violated = spoNames(Scope()).GetNamePreViolation(*chart);
        const auto instance = chart->GetInstanceByAppObjID(object.ID());
        if (!instance || !prechart->InstanceParticipates(*instance)) {
            m_text->Write({kNextOpen + violated + kKeeps + violated + kKeepsClose, QString()});
            return;
        }
        const QString location = spoNames(Scope()).GetNameLOC(*instance, true);
        QStringList lines{kNextOpen + violated + kCaseOpen};
        const int marker = spoLocations::GetLastPre(*instance, *chart);
        std::shared_ptr<repMessage> last;
        for (int j = 1; j < marker; ++j) {
            const auto element = spoLocations::ElementAt(*instance, j);
            if (!element)
                continue;
            const QString waits = location + kIs + QString::number(j - 3);
            if (element->ElemKind() == ElementKind::Message) {
                const auto message = std::dynamic_pointer_cast<repMessage>(element);
                if (!message)
                    continue;
                last = message;
                // While the instance waits before the message, any other
                // event of its own in the chart violates the prechart.
                if (!watched(*message) || !spoEvents::TakesEvent(*message, *instance))
                    continue;
                const QString events =
                    spoEvents(Scope()).ViolatingEvent(spoEvents::InstanceEvent(*message, *instance), *chart, object);
                if (!events.isEmpty())
                    lines << spoModelText::Clause(waits + kEventsOpen + events + kEventsClose + kViolates);
            } else if (element->ElemKind() == ElementKind::Condition) {
                lines << spoModelText::Clause(waits + kTargetOpen + violated + kTargetClose);
            }
        }
        // Past its prechart elements, any further event of the instance in
        // the chart violates the prechart.
        if (last && watched(*last)) {
            const QString events = spoEvents(Scope()).ViolatingEvent(QString(), *chart, object);
            lines << spoModelText::Clause(location + kIs + QString::number(marker - 3) + kEventsOpen +
                                          (events.isEmpty() ? kNoEvent : events) + kEventsClose + kViolates);
        }
        lines << spoModelText::Clause(kOneStep) << kViolationEsac;
        m_text->Write(lines);
    }
}

void spoSMVTrans::ModuleTransitions(const IAppObject& object, ModuleBlocks* outsiders)
{
    // A part of a chart's blocks: for a module whose object has no instance
    // in the chart, the text of the first such module, when one is kept.
    const auto part = [&](const repLSC& chart, QHash<const repLSC*, QByteArray>* kept, const auto& write) {
        if (!outsiders || chart.GetInstanceByAppObjID(object.ID())) {
            write(*this);
            return;
        }
        const auto it = kept->constFind(&chart);
        if (it != kept->cend()) {
            m_text->WriteBytes(*it);
            return;
        }
        // Written once into a text of its own, kept, and appended.
        spoModelText text;
        spoSMVTrans writer(Scope(), text);
        write(writer);
        kept->insert(&chart, text.Bytes());
        m_text->WriteBytes(text.Bytes());
    };
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c))
            charts.push_back(chart);
    }
    for (const auto& chart : charts)
        part(*chart, outsiders ? &outsiders->activity : nullptr,
             [&](spoSMVTrans& writer) { writer.chartActivity(object, *chart); });
    for (const auto& chart : charts)
        part(*chart, outsiders ? &outsiders->violation : nullptr,
             [&](spoSMVTrans& writer) { writer.chartViolation(object, *chart); });
    for (const auto& chart : charts)
        part(*chart, outsiders ? &outsiders->locations : nullptr,
             [&](spoSMVTrans& writer) { writer.chartLocations(object, *chart); });
}

void spoSMVTrans::chartLocations(const IAppObject& object, const repLSC& chart)
{
    const auto own = chart.GetInstanceByAppObjID(object.ID());
    for (int i = 1; i <= chart.Instances(); ++i) {
        const auto instance = chart.Instance(i);
        if (!instance)
            continue;
        if (instance->Symbolic()) {
            LocationTransition(*instance, chart);
            LocationTransitionPrechart(*instance, chart);
        } else if (own && instance->IDText() == own->IDText()) {
            if (chart.PreChart())
                LocationTransitionPrechart(*instance, chart);
            LocationTransition(*instance, chart);
        } else {
            LocationTransitionCoordinated(*instance, chart, own.get());
            LocationTransitionPrechartCoordinated(*instance, chart, own.get());
        }
    }
}

QStringList spoSMVTrans::PrechartsNeverCompleted()
{
    QStringList names;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        const auto prechart = chart ? chart->PreChart() : nullptr;
        if (!prechart || names.contains(chart->Name()))
            continue;
        bool blocked = false;
        for (int i = 1; !blocked && i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance || !prechart->InstanceParticipates(*instance))
                continue;
            const int marker = spoLocations::GetLastPre(*instance, *chart);
            for (int j = 1; !blocked && j < marker; ++j) {
                const auto element = spoLocations::ElementAt(*instance, j);
                const int kind = element ? element->Kind() : 0;
                blocked = kind == LSCKind::SubChart || kind == LSCKind::IfThen || kind == LSCKind::SubChartEnd;
            }
        }
        if (blocked)
            names << chart->Name();
    }
    return names;
}

void spoSMVTrans::LogPrechartsNeverCompleted()
{
    for (const QString& name : PrechartsNeverCompleted())
        clsEventLog::LogComment(
            QStringLiteral("Model check: the prechart of the chart \"%1\" holds a loop, an if-then or a subchart, "
                           "which the model cannot pass: the model never completes that prechart, and what the "
                           "check finds says nothing about that chart.")
                .arg(name));
}

} // namespace korrin
