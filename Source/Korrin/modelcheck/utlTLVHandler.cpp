/*
 * Checks a super-step by a script and a run document that are tied together only by field values.
 * BuildProofXML turns each scope event whose message is found into a print block and remembers
 * what that block prints; CreateRunFromFile later reads the printed events and uses blockOf to
 * find the block, and so the event name, behind each one. Both steps therefore have to run on the
 * same object, with the script written first, and a new script replaces the remembered blocks of
 * the one before.
 */
#include "utlTLVHandler.h"

#include "ISMVTranslation.h"
#include "clsMCRun.h"
#include "clsMCRunEvent.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"

namespace korrin {

utlTLVHandler::utlTLVHandler(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation)
    : utlTLVDriver(QStringLiteral("TLV - Unix"), folderOption, false, std::move(translation))
{
}

utlTLVHandler::~utlTLVHandler() = default;

QString utlTLVHandler::SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random)
{
    (void)chart;
    (void)random;
    return QString();
}

QString utlTLVHandler::BuildProofXML(const QString& fileName)
{
    // Blocks of an earlier script have to go first: blockOf takes the first match, so an old block
    // with the same fields would win over a new one.
    m_blocks.clear();
    QList<QStringList> blocks;
    for (const ScriptEvent& event : scriptEvents()) {
        const std::shared_ptr<repMessage> msg = translation().GetMessageByEventName(event.name);
        // Every event of the scope comes from a message; one that none
        // carries could print no event that play-out finds.
        if (!msg)
            continue;
        const std::shared_ptr<repInstance> from = msg->FromInst();
        const std::shared_ptr<repInstance> to = msg->ToInst();
        // The fields are kept as texts at this moment, so later changes to the message cannot
        // alter what the printed run is compared with. A sender, receiver or property that is
        // absent becomes an empty text, the same form blockOf gives to an absent one.
        EventBlock block{event.name,
                         event.kind,
                         msg->MessageValue(),
                         from ? from->AppObjectID() : QString(),
                         to ? to->AppObjectID() : QString(),
                         msg->ToProperty() ? QString::number(msg->ToProperty()->ID()) : QString()};
        const QString kind = event.kind == MessageEvent::Send ? QStringLiteral("Send") : QStringLiteral("Recv");
        // The ID is the script's own count j, printed at run time, while the other fields are
        // fixed texts. The event's name is not printed, which is why the run has to be matched
        // back through the fields.
        blocks << Block(event.name, QStringLiteral("RunEvent"),
                        {QStringLiteral("Print\"         <ID>\", j,\"</ID> \\n\";"),
                         PrintField(QStringLiteral("         <Value>"), block.value, QStringLiteral("</Value> \\n")),
                         PrintField(QStringLiteral("         <EventKind>"), kind, QStringLiteral("</EventKind> \\n")),
                         PrintField(QStringLiteral("         <FromObjID>"), block.from,
                                    QStringLiteral("</FromObjID> \\n")),
                         PrintField(QStringLiteral("         <ToObjID>"), block.to, QStringLiteral("</ToObjID> \\n")),
                         PrintField(QStringLiteral("         <ToProperty>"), block.property,
                                    QStringLiteral("</ToProperty> \\n"))});
        // The move comes last because the print fields above still read from the block.
        m_blocks.push_back(std::move(block));
    }
    // In LTL, [] means "in every state", so a run that breaks the property is one that reaches a
    // state where the charts' formula is false.
    const QString check = QStringLiteral("mc ltl([] (%1));").arg(translation().ActiveChartsFormula());
    return xml::SaveText(fileName, ProofScript(check, QStringLiteral("Run.txt"), QStringLiteral("Run"),
                                               {QStringLiteral("<ID>0</ID>"), QStringLiteral("<Name>RUN</Name>")},
                                               QStringLiteral("RunEvents"), blocks, false));
}

// The pointer returned points into m_blocks, so it holds only until the next BuildProofXML clears
// the list.
const utlTLVHandler::EventBlock* utlTLVHandler::blockOf(const clsRunEvent& event) const
{
    const QString from = event.FromObj() ? event.FromObj()->ID() : QString();
    const QString to = event.ToObj() ? event.ToObj()->ID() : QString();
    const QString property = event.ToProperty() ? QString::number(event.ToProperty()->ID()) : QString();
    for (const EventBlock& block : m_blocks) {
        // All five fields have to agree. For a message without target property both sides hold an
        // empty text and still match; if two blocks agree in every field, the earlier one in
        // script order is taken.
        if (block.kind == event.Event() && block.value == event.Value() && block.from == from
            && block.to == to && block.property == property)
            return &block;
    }
    return nullptr;
}

std::shared_ptr<clsMCRun> utlTLVHandler::CreateRunFromFile(const QString& fileName, bool withInitialConfiguration)
{
    (void)withInitialConfiguration;
    if (fileName.isEmpty())
        return nullptr;
    const xml::LoadResult loaded = clsRun::OpenFile(fileName);
    clsRun printed;
    // One error text serves both failures: a file that could not be opened or parsed, and a
    // document that is no valid run. LoadXML is called only on a document that loaded.
    const QString error = loaded.ok() ? printed.LoadXML(loaded.document) : loaded.error;
    if (!error.isEmpty()) {
        ReportUnloadable(fileName, error);
        return nullptr;
    }
    auto run = std::make_shared<clsMCRun>();
    // Run events count from 1, so the last index is included and the checker run keeps the printed
    // order.
    for (int i = 1; i <= printed.RunEvents(); ++i) {
        const std::shared_ptr<clsRunEvent> event = printed.RunEvent(i);
        auto evnt = std::make_shared<clsMCRunEvent>();
        evnt->SetEventKind(event->Event());
        // The run document numbers its events from 1 in order, as the
        // script's count j does.
        evnt->SetLSCOrigID(QString::number(event->ID()));
        if (const EventBlock* block = blockOf(*event))
            evnt->SetName(block->name);
        run->AddMCEvnt(evnt);
    }
    return run;
}

} // namespace korrin
