/*
 * Runs a super-step check in which TLV itself prints the resulting run. writeModel produces the
 * model, the variable order and the proof script, runChecker hands them over and waits, and poll
 * ends the check once the printed run has been taken. A derived driver supplies writeProof, for
 * which scriptEvents, Block and ProofScript provide the parts. Model and event names come from the
 * same translation front, so the script tests events of the scope that was written.
 */
#include "utlTLVDriver.h"

#include "ISMVTranslation.h"
#include "clsMCRunEvent.h"
#include "utlMCManager.h"
#include "utlSMVTranslation.h"

#include "PromptService.h"
#include "StepsProgress.h"
#include "XmlUtil.h"

#include <QCoreApplication>

namespace korrin {

// The order has to match the stepDone calls: writeModel finishes the second to fourth captions,
// poll the fifth.
QStringList utlTLVDriver::StepCaptions()
{
    return {QStringLiteral("Computing relevant charts closure"), QStringLiteral("Building SMV file"),
            QStringLiteral("Writing variables order"),           QStringLiteral("Building proof file"),
            QStringLiteral("Running model checker"),             QStringLiteral("Building result run")};
}

utlTLVDriver::utlTLVDriver(QString checker, const QString& folderOption, bool onThisComputer,
                           std::shared_ptr<ISMVTranslation> translation)
    : utlCheckerDriver(std::move(checker), folderOption, onThisComputer),
      m_translation(translation ? std::move(translation) : std::make_shared<utlSMVTranslation>()),
      m_onThisComputer(onThisComputer)
{
    for (const QString& caption : StepCaptions())
        m_translation->StepsProgress().AddStep(caption);
}

utlTLVDriver::~utlTLVDriver() = default;

IStepsProgress* utlTLVDriver::StepsProgress()
{
    return &m_translation->StepsProgress();
}

std::shared_ptr<repMessage> utlTLVDriver::GetMessageByEventName(const QString& eventName)
{
    return m_translation->GetMessageByEventName(eventName);
}

QString utlTLVDriver::PlayOutModelCheck(const QString& defDirName)
{
    return superStepCheck(defDirName);
}

// Each file is written only if the one before it succeeded. If the order file fails, for example,
// no proof script is written, its caption stays unfinished, and the error goes to fail.
bool utlTLVDriver::writeModel(int analysis)
{
    QString error = m_translation->SaveSpecAsSMV(modelPath(QStringLiteral(".smv")), analysis, false);
    if (error.isEmpty()) {
        stepDone();
        error = m_translation->BuildOrder(modelPath(QStringLiteral(".ord")));
    }
    if (error.isEmpty()) {
        stepDone();
        error = writeProof(modelPath(QStringLiteral(".pf")));
    }
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    stepDone();
    return true;
}

QString utlTLVDriver::runChecker()
{
    if (!handOver({{modelPath(QStringLiteral(".pf")), ProofFile()},
                   {modelPath(QStringLiteral(".ord")), OrderFile()},
                   {modelPath(QStringLiteral(".smv")), ModelFile()}},
                  QStringLiteral("Failed copying files to unix")))
        return kModelcheckerFailure;
    // The script is started only after all three files are in place, because it runs the checker
    // on them. With a shared folder nothing is started from here and the driver goes straight to
    // waiting.
    if (m_onThisComputer && !startScript(Script::RunTLVPC))
        return kModelcheckerFailure;
    return waitForAnswer();
}

void utlTLVDriver::poll()
{
    // The answer is taken only once it is ready. Until both calls succeed, no step is finished and
    // the check stays open.
    if (answerReady(CounterExampleFile()) && takeAnswer(CounterExampleFile(), runPath())) {
        stepDone();
        finish(runPath());
    }
}

// Keeps the order of the front's names, which becomes the order of events printed within one step.
// A name with neither suffix is dropped without an error.
QList<utlTLVDriver::ScriptEvent> utlTLVDriver::scriptEvents()
{
    QList<ScriptEvent> events;
    for (const QString& name : m_translation->EventNames()) {
        if (name == utlMCManager::TickEvent())
            continue;
        if (name.endsWith(QLatin1String("_s")))
            events.append({name, MessageEvent::Send});
        else if (name.endsWith(QLatin1String("_r")))
            events.append({name, MessageEvent::Receive});
    }
    return events;
}

// The text goes in unescaped so that tags and the two characters \n reach the script as they are.
// It must therefore hold no double quote, which would end the printed string early.
QString utlTLVDriver::PrintLine(const QString& text)
{
    return QStringLiteral("Print(\"") + text + QStringLiteral("\");");
}

QString utlTLVDriver::PrintField(const QString& start, const QString& value, const QString& end)
{
    // Only the value is escaped; start and end carry the markup itself.
    return QStringLiteral("Print\"") + start + PrintedText(value) + end + QStringLiteral("\";");
}

// Works through the value once, character by character, so an inserted entity is not escaped
// again: a<b becomes a&lt;b, while a value that already reads &lt; becomes &amp;lt; and is read
// back as &lt;.
QString utlTLVDriver::PrintedText(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': text += QStringLiteral("&amp;"); break;
        case '<': text += QStringLiteral("&lt;"); break;
        case '>': text += QStringLiteral("&gt;"); break;
        case '"': text += QStringLiteral("&quot;"); break;
        // Without this, C:\new would be printed with a line break after the colon; it is written
        // as C:&#92;new instead.
        case '\\': text += QStringLiteral("&#92;"); break;
        default:
            if (c.unicode() < 0x20)
                text += QStringLiteral("&#%1;").arg(c.unicode());
            else
                text += c;
        }
    }
    return text;
}

// For the event A_s the test reads next_A_s & ce[i] & next(ce[i+1]). The fields must be complete
// script lines, since they are only indented here. The count j is raised inside the If, so it
// numbers the printed events across all blocks and steps.
QStringList utlTLVDriver::Block(const QString& event, const QString& element, const QStringList& fields)
{
    // The event happens between state i and state i + 1 when its next_
    // definition holds between them, as the simulation script tests it.
    QStringList lines = {Loop() + QStringLiteral("Let Cond := value(next_%1 & ce[i] & next(ce[i+1]));").arg(event),
                         Loop() + QStringLiteral("If (Cond)"),
                         Inner() + QStringLiteral("Let j := j + 1;"),
                         Inner() + PrintLine(QStringLiteral("      <%1> \\n").arg(element))};
    for (const QString& field : fields)
        lines << Inner() + field;
    lines << Inner() + PrintLine(QStringLiteral("      </%1> \\n").arg(element)) << Loop() + QStringLiteral("End")
          << QString();
    return lines;
}

// The log is opened after the check and just before the root tag is printed. The root's closing
// tag is the last thing printed, which lets hasEnd take it as the sign of a complete run; it looks
// for </Run>, so that test fits a root named Run.
QString utlTLVDriver::ProofScript(const QString& check, const QString& log, const QString& root,
                                  const QStringList& heads, const QString& events, const QList<QStringList>& blocks,
                                  bool quit)
{
    QStringList lines = {QStringLiteral("To execute;"),
                         QStringLiteral("Settime;"),
                         check,
                         QString(),
                         QStringLiteral("Chktime;"),
                         QStringLiteral("Let l := ce[0];"),
                         QStringLiteral("Let i := 0;"),
                         QStringLiteral("Let j := 0;"),
                         QString(),
                         QStringLiteral("log \"%1\";").arg(log),
                         QString(),
                         PrintLine(QStringLiteral("<%1> \\n").arg(root))};
    for (const QString& head : heads)
        lines << Loop() + PrintLine(QStringLiteral("   %1 \\n").arg(head));
    // The counters move before the blocks run: i starts at 0, so the first pass compares ce[1]
    // with ce[2], the second ce[2] with ce[3], while l counts down from ce[0] to end the loop.
    lines << Loop() + PrintLine(QStringLiteral("   <%1> \\n").arg(events)) << QStringLiteral("While (l)")
          << Loop() + QStringLiteral("Let l:= l - 1;") << Loop() + QStringLiteral("Let i:= i + 1;") << QString();
    for (const QStringList& block : blocks)
        lines << block;
    // The first End closes the While loop, the second the routine execute, which runs only when
    // the Run line calls it.
    lines << QStringLiteral("End") << Loop() + PrintLine(QStringLiteral("   </%1> \\n").arg(events))
          << PrintLine(QStringLiteral("</%1> \\n").arg(root)) << QStringLiteral("End")
          << QStringLiteral("Run execute;");
    if (quit)
        lines << QStringLiteral("quit;");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void utlTLVDriver::ReportUnloadable(const QString& fileName, const QString& error)
{
    Prompts::Get().MessageBox(QStringLiteral("Error Loading Run from ") + fileName + QLatin1Char('\n') + error,
                              MsgButtons::Ok, MsgIcon::None, QCoreApplication::applicationName());
}

} // namespace korrin
