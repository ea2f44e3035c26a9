// Turns the presses of message mode into a hand-drawn label message: the
// first press on an instance places the chart's cursor at that row and
// starts the message with a rubber band; the second press, on an instance or
// on empty space (a message to the sender itself), ends it, gives it its
// ID (what was added to the chart between the presses has its own), opens
// its property dialog and adds it to the chart. The property dialog is reached
// through an installed viewer; without one nothing opens.
//
// Between the presses the message holds its sender's lifeline
// (OperationHold): deleted in the chart window, the message is dropped and
// the user told. The second press checks once more that both lifelines are
// still in the chart.
#pragma once

#include "model/OperationHolds.h"

#include <functional>
#include <memory>

namespace korrin {

class GrpLSC;
class repLSC;
class repMessage;

class utlMessageCreator : public OperationHold {
public:
    static constexpr int kWaitSender = 2;
    static constexpr int kWaitReceiver = 3;

    utlMessageCreator() = default;
    // Ends the creator: stops the band; a message not finished is dropped.
    ~utlMessageCreator() override;
    utlMessageCreator(const utlMessageCreator&) = delete;
    utlMessageCreator& operator=(const utlMessageCreator&) = delete;

    int DiagramMode() const { return m_mode; }
    void SetDiagramMode(int mode) { m_mode = mode; }
    void SetLSC(const std::shared_ptr<repLSC>& chart) { m_lsc = chart; }
    void SetGrpLSC(GrpLSC* drawer) { m_drawer = drawer; }
    std::shared_ptr<repMessage> NewMessage() const { return m_newMessage; }

    // A press in message mode at board point (x, y).
    void PointClicked(float x, float y);
    // Opens the property dialog on the message.
    void ViewMsgProperties(const std::shared_ptr<repMessage>& message);

    using PropertiesViewer = std::function<void(const std::shared_ptr<repMessage>&)>;
    static void SetPropertiesViewer(PropertiesViewer viewer);

    // OperationHold: the sender's lifeline of the message being drawn.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

private:
    // Drops the message being drawn; the next press starts a new one.
    void dropMessage();

    int m_mode = kWaitSender;
    std::shared_ptr<repLSC> m_lsc;
    GrpLSC* m_drawer = nullptr;
    std::shared_ptr<repMessage> m_newMessage;
};

} // namespace korrin
