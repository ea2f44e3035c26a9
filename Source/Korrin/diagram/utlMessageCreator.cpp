#include "utlMessageCreator.h"

#include "GrpLSC.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

#include "PromptService.h"

namespace korrin {

namespace {

QString droppedText()
{
    return QStringLiteral("The message being drawn was dropped: the lifeline it starts at was deleted.");
}

utlMessageCreator::PropertiesViewer& messageViewer()
{
    static utlMessageCreator::PropertiesViewer viewer;
    return viewer;
}

} // namespace

void utlMessageCreator::SetPropertiesViewer(PropertiesViewer viewer)
{
    messageViewer() = std::move(viewer);
}

utlMessageCreator::~utlMessageCreator()
{
    if (m_drawer)
        m_drawer->StopMessageDrag();
}

void utlMessageCreator::PointClicked(float x, float y)
{
    if (!m_lsc || !m_drawer)
        return;
    repLSC& chart = *m_lsc;
    auto element = m_drawer->MouseOverElem(x, y, chart);
    std::shared_ptr<repInstance> inst;
    if (!element) {
        if (m_mode != kWaitReceiver || !m_newMessage)
            return;
        inst = m_newMessage->FromInst();
    } else {
        if (element->GrpKind() != GrpKind::Instance)
            return;
        inst = std::dynamic_pointer_cast<repInstance>(element);
    }
    if (!inst)
        return;
    if (m_mode == kWaitReceiver && m_newMessage) {
        auto message = m_newMessage;
        // Both ends must be lifelines of the chart now: the sender's may
        // have been deleted, and its ID taken by another, since the first
        // press.
        const auto sender = message->FromInst();
        if (!sender || !OperationHolds::LifelineInChart(chart, *sender)
            || !OperationHolds::LifelineInChart(chart, *inst)) {
            dropMessage();
            Prompts::Information(droppedText(), OperationHolds::NoticeTitle());
            return;
        }
        // The ID is taken now that the message enters the chart: play-in
        // may have recorded into the chart between the two presses. With
        // none left (reported), the message is not added.
        const int id = chart.GetNewElemID();
        if (id > 0) {
            message->SetID(id);
            // A place that no longer lies in the element order (elements
            // deleted meanwhile) becomes the cursor's.
            if (message->DisplayOrder() > chart.Elements() + 1) {
                message->SetDisplayOrder(chart.GetNextDisplayOrder());
                message->SetPosition(chart.GetNextPosition(LSCKind::Message));
            }
            message->SetToInst(inst);
            ViewMsgProperties(message);
            chart.AddElement(message, true);
        }
        m_newMessage.reset();
        m_mode = kWaitSender;
        m_drawer->StopMessageDrag();
        return;
    }
    int d = 0;
    bool forbidden = false;
    m_drawer->GetDisplayOrderByPoint(chart, y, d, forbidden);
    // A press in the forbidden area would put the cursor of the main chart
    // at a forbidden display order: no message starts there.
    if (forbidden)
        return;
    auto cursor = chart.Cursor();
    if (d > chart.Elements()) {
        cursor->SetPositionKind(clsCursor::kMainEnd);
    } else {
        cursor->SetPositionKind(clsCursor::kMainBefore);
        cursor->SetDisplayOrder(d);
    }
    auto message = std::make_shared<repMessage>();
    message->InitSelf(chart, repMessage::kLabel, inst, nullptr, nullptr, QString());
    message->SetDisplayOrder(chart.GetNextDisplayOrder());
    message->SetPosition(chart.GetNextPosition(LSCKind::Message));
    message->SetLabel(QStringLiteral("Msg%1").arg(message->Position()));
    m_newMessage = message;
    m_mode = kWaitReceiver;
    m_drawer->StartMessageDrag(x, y);
}

void utlMessageCreator::dropMessage()
{
    m_newMessage.reset();
    m_mode = kWaitSender;
    if (m_drawer)
        m_drawer->StopMessageDrag();
}

OperationHold::Held utlMessageCreator::HeldIn(const repLSC& chart) const
{
    Held held;
    if (!m_newMessage || m_lsc.get() != &chart)
        return held;
    if (const auto sender = m_newMessage->FromInst())
        held.lifelines.push_back(sender);
    held.places.push_back({m_newMessage, false});
    return held;
}

QString utlMessageCreator::Release(const repLSC&, const Held& lost)
{
    dropMessage();
    if (lost.chart)
        return QStringLiteral("The message being drawn was dropped: its chart was deleted.");
    return droppedText();
}

void utlMessageCreator::ViewMsgProperties(const std::shared_ptr<repMessage>& message)
{
    if (message && messageViewer())
        messageViewer()(message);
}

} // namespace korrin
