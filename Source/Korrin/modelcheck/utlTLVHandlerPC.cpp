/*
 * Checks charts by a script whose output is already in the checker-run form. BuildNewProofXML
 * prints each event together with its model name, so CreateRunFromFile can load the result
 * directly and no state has to be kept between writing the script and reading the run. Satisfy
 * checks go through the base driver's satisfyCheck, with an analysis kind and a folder chosen
 * here.
 */
#include "utlTLVHandlerPC.h"

#include "ISMVTranslation.h"
#include "clsMCRun.h"
#include "clsMCRunEvent.h"

#include "XmlUtil.h"

#include <QFileInfo>

namespace korrin {

utlTLVHandlerPC::utlTLVHandlerPC(const QString& folderOption, const QString& specificationFile,
                                 std::shared_ptr<ISMVTranslation> translation)
    : utlTLVDriver(QStringLiteral("TLV - PC"), folderOption, true, std::move(translation)),
      m_specificationFile(specificationFile)
{
}

utlTLVHandlerPC::~utlTLVHandlerPC() = default;

QString utlTLVHandlerPC::SatisfyExistentialModelCheck(const std::shared_ptr<repLSC>& chart, bool random)
{
    // Only the folder part is used: for a specification "/work/a/spec.xml" the check gets
    // "/work/a".
    const QString folder = m_specificationFile.isEmpty() ? QString() : QFileInfo(m_specificationFile).absolutePath();
    return satisfyCheck(chart, random ? ISMVTranslation::kSatisfyAny : ISMVTranslation::kSatisfyCurrent, folder);
}

QString utlTLVHandlerPC::BuildNewProofXML(const QString& fileName)
{
    QList<QStringList> blocks;
    for (const ScriptEvent& event : scriptEvents()) {
        const QString kind = event.kind == MessageEvent::Send ? QStringLiteral("Send") : QStringLiteral("Recv");
        // The scope's events are printed as they come, without looking up their messages, since
        // the name alone identifies an event when the run is read.
        blocks << Block(event.name, QStringLiteral("MCRunEvent"),
                        {PrintField(QStringLiteral("         <EventKind>"), kind, QStringLiteral("</EventKind> \\n")),
                         PrintField(QStringLiteral("         <Name>"), event.name, QStringLiteral("</Name> \\n")),
                         PrintField(QStringLiteral("         <LSCOrigID>"), QString(),
                                    QStringLiteral("</LSCOrigID> \\n"))});
    }
    const QString check = QStringLiteral("Invariance(%1);").arg(translation().ActiveChartsFormula());
    return xml::SaveText(fileName, ProofScript(check, QStringLiteral("Run.xml"), QStringLiteral("MCRun"), {},
                                               QStringLiteral("MCRunEvents"), blocks, true));
}

std::shared_ptr<clsMCRun> utlTLVHandlerPC::CreateRunFromFile(const QString& fileName, bool withInitialConfiguration)
{
    (void)withInitialConfiguration;
    const xml::LoadResult loaded = xml::LoadFile(fileName, clsMCRun::kFileLimit);
    // The run is filled in place by LoadXML, so on an error it is dropped as a whole and the
    // caller never gets a half-loaded one.
    auto run = std::make_shared<clsMCRun>();
    const QString error = loaded.ok() ? run->LoadXML(loaded.document) : loaded.error;
    if (!error.isEmpty()) {
        ReportUnloadable(fileName, error);
        return nullptr;
    }
    return run;
}

} // namespace korrin
