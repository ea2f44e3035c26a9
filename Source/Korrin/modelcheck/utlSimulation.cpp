#include "utlSimulation.h"

#include "XmlUtil.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "model/repRepository.h"
#include "clsCounterExampleText.h"
#include "clsModelProperties.h"

#include <optional>

namespace korrin {

namespace {

const QString kTraceJoin = QStringLiteral(" & ");

// A line that ends the state before it (besides a state header).
bool isClosingLine(const QString& line)
{
    return line.startsWith(QLatin1String("No more specifications")) || line == QLatin1String("Verifying the INVAR")
           || clsCounterExampleText::IsClosingLine(line);
}

// The mark a checker puts before the state where a lasso's loop starts
// ("-- Loop starts here", "-- loop starts here --"): it stands between two
// states of the same counter-example and belongs to neither.
bool isLoopMark(const QString& line)
{
    const QStringView text = QStringView(line).trimmed();
    return text.startsWith(u"--") && text.contains(u"loop starts here", Qt::CaseInsensitive);
}

// A comment line of the checker ("-- specification ... is true", "--
// invariant ... is false", ...) met after the counter-example's first state:
// the counter-example has ended, as a checker that closes it with no line of
// its own leaves it when the next property's verdict follows.
bool isCommentLine(const QString& line)
{
    return QStringView(line).trimmed().startsWith(u"--") && !isLoopMark(line);
}

// A name or value as the model writes it: a variable, an enumeration
// constant or a number, possibly qualified by its module.
bool isModelWord(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
                        || u == '$' || u == '#' || u == '-' || u == '.' || u == '[' || u == ']';
        if (!ok)
            return false;
    }
    return true;
}

QString notAWordError(const QString& text)
{
    return QStringLiteral("The counter-example holds text that is not part of the model: \"%1\".").arg(text);
}

// The parts of a step text: cut at each "&", the part before it losing its
// last character (the blank before "&"). Each part is copied once, so a
// long step is cut in time linear in its length.
QStringList stepParts(const QString& step)
{
    QStringList parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype amp = step.indexOf(QLatin1Char('&'), from);
        if (amp < 0) {
            parts << step.mid(from);
            return parts;
        }
        parts << step.mid(from, qMax<qsizetype>(0, amp - from - 1));
        from = amp + 1;
    }
}

// The assignment lines of one step; nullopt (with the error) when a name or
// value is not a word of the model. A part is cut at its first "=": the name
// is the text before it less its last character (the blank before "="),
// the value everything after it. A part without "=", or one that begins
// with it, writes nothing.
std::optional<QStringList> assignLines(const QString& step, QString& error)
{
    QStringList lines;
    for (const QString& part : stepParts(step)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString name = part.left(eq);
        name.chop(1);
        const QString value = part.mid(eq + 1);
        if (!isModelWord(QStringView(name).trimmed()) || !isModelWord(QStringView(value).trimmed())) {
            error = notAWordError(part);
            return std::nullopt;
        }
        lines << QStringLiteral("Let X := assign(X,") + name + QStringLiteral(", ") + value + QStringLiteral(");");
    }
    return lines;
}

// Slot 0 goes into the script as it stands: every part must assign a word
// to a word.
bool validStart(const QString& start, QString& error)
{
    for (const QString& part : stepParts(start)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0 || !isModelWord(QStringView(part).left(eq).trimmed())
            || !isModelWord(QStringView(part).mid(eq + 1).trimmed())) {
            error = notAWordError(part);
            return false;
        }
    }
    return true;
}

// The event block of one model event name: the run event it prints when
// the event's next-state flag holds between two simulated states.
void appendEventBlock(QStringList& lines, const QString& name)
{
    lines << QStringLiteral("Let Cond := value(next_") + name + QStringLiteral(" & simu[i] & next(simu[i+1]));");
    QString condLine;
    QString kind;
    if (name.endsWith(QLatin1String("_s"))) {
        condLine = QStringLiteral("  If (Cond)");
        kind = QStringLiteral("Send");
    } else if (name.endsWith(QLatin1String("_r"))) {
        condLine = QStringLiteral("  If (Cond) ");
        kind = QStringLiteral("Recv");
    } else {
        return;
    }
    const QString col6 = QStringLiteral("     ");
    lines << condLine;
    lines << col6 + QStringLiteral("Print(\"      <MCRunEvent> \\n\");");
    lines << col6 + QStringLiteral("Print\"         <EventKind>") + kind + QStringLiteral("</EventKind> \\n\";");
    lines << col6 + QStringLiteral("Print\"         <Name>") + name + QStringLiteral("</Name> \\n\";");
    lines << col6 + QStringLiteral("Print\"         <LSCOrigID></LSCOrigID> \\n\";");
    lines << col6 + QStringLiteral("Print(\"      </MCRunEvent> \\n\");");
    lines << QStringLiteral("  End");
    lines << QString();
}

} // namespace

utlSimulation::utlSimulation() = default;
utlSimulation::~utlSimulation() = default;

utlConfigHandler& utlSimulation::configHandler()
{
    if (!m_configHandler)
        m_configHandler = std::make_unique<utlConfigHandler>();
    return *m_configHandler;
}

int utlSimulation::CreateTraceFromFile(Trace& trace, const QString& fileName, bool random,
                                       const ISMVTranslation& translation, bool closed)
{
    trace.fill(QString());
    clsCounterExampleText text;
    if (!text.Open(fileName))
        return kNoVerdict;
    if (text.IsEmpty())
        return 0;

    // The verdict: a false one is followed by the counter-example.
    bool falseVerdict = false;
    bool trueVerdict = false;
    while (!text.AtEnd()) {
        const QString line = text.ReadLine();
        if (clsCounterExampleText::Matches(line, {u"as demonstrated by"}) || clsCounterExampleText::IsFalseVerdict(line)) {
            falseVerdict = true;
            break;
        }
        if (clsCounterExampleText::Matches(line, {u"invariant", u" is true"})
            || clsCounterExampleText::Matches(line, {u"specification", u"is true"}))
            trueVerdict = true;
    }
    if (!falseVerdict)
        return trueVerdict ? kNoRunExists : kNoVerdict;

    QString current;
    bool newStep = true;
    int states = 0;
    // A state header was read and nothing has closed its state yet.
    bool stateOpen = false;
    bool tooLong = false;
    // A step's lines are appended in place: joining by building a new text
    // each time would copy the whole step once per line.
    const auto addLine = [&](const QString& line) {
        if (newStep) {
            current = line;
        } else {
            current += kTraceJoin;
            current += line;
        }
        newStep = false;
    };
    // Ends the state read last: from the second state on, its lines become
    // the next step. False when that step is one too many.
    const auto closeState = [&] {
        ++states;
        newStep = true;
        if (states > 2) {
            if (states - 2 > kMaxSteps) {
                tooLong = true;
                return false;
            }
            trace[static_cast<size_t>(states - 2)] = current;
            current.clear();
        }
        return true;
    };
    // The counter-example ended without a closing line of its own (at the
    // end of the file or at the checker's next comment line): the state
    // being read is complete and counts like any other.
    const auto endCounterExample = [&] {
        if (stateOpen) {
            stateOpen = false;
            closeState();
        }
    };
    // Handles one line of the counter-example; false once the reading ends.
    const auto handle = [&](const QString& line) {
        if (isLoopMark(line))
            return true;
        const bool closing = clsCounterExampleText::IsClosingLine(line);
        const bool header = clsCounterExampleText::IsStateHeader(line);
        if (header || isClosingLine(line)) {
            stateOpen = header;
            if (!closeState())
                return false;
        } else if (states > 0 && isCommentLine(line)) {
            endCounterExample();
            return false;
        } else if (!line.contains(QLatin1String("executing process"))
                   && !line.contains(QLatin1String("as demonstrated by")) && !line.isEmpty()) {
            addLine(line);
        }
        return !closing;
    };

    // The first state, from any configuration: its assignments to the
    // properties the model uses start the run. The reading stops at the
    // second state's header; a line that ends the counter-example met first
    // is left to the loop below, so a one-state counter-example gives 0
    // steps.
    std::optional<QString> pending;
    if (random) {
        const clsModelProperties used(
            *configHandler().GetCurrentAppConfiguration(*Singletons::Get<repRepository>().Application()), translation);
        while (!text.AtEnd() && states < 2) {
            const QString line = text.ReadLine();
            if (clsCounterExampleText::IsClosingLine(line) || (states > 0 && isCommentLine(line))) {
                pending = line;
                break;
            }
            if (clsCounterExampleText::IsStateHeader(line)) {
                ++states;
                stateOpen = true;
            }
            QString name;
            QString value;
            if (states == 1 && clsCounterExampleText::SplitAssignment(line, name, value) && used.Holds(name))
                addLine(line);
        }
        trace[0] = current;
    }

    bool sawClosing = pending && clsCounterExampleText::IsClosingLine(*pending);
    bool goOn = !pending || handle(*pending);
    while (goOn && !text.AtEnd()) {
        const QString line = text.ReadLine();
        sawClosing = sawClosing || clsCounterExampleText::IsClosingLine(line);
        goOn = handle(line);
    }
    if (goOn)
        endCounterExample();
    if (closed && !sawClosing) {
        trace.fill(QString());
        return kUnclosed;
    }

    // A false verdict whose counter-example has no state besides the first
    // (or none) or too many states holds no run to play.
    if (tooLong || states < 2) {
        trace.fill(QString());
        return kNoVerdict;
    }
    return states - 2;
}

QString utlSimulation::BuildSimulationProof(const QString& fileName, const Trace& trace, int length,
                                            const QStringList& eventNames)
{
    if (length < 0 || length > kMaxSteps)
        return QStringLiteral("A trace of %1 steps cannot be simulated.").arg(length);
    QString error;
    QStringList lines;
    lines << QStringLiteral("To trace;") << QStringLiteral("Settime;") << QStringLiteral("Chktime;");
    const QString& start = trace[0];
    if (!start.isEmpty()) {
        if (!validStart(start, error))
            return error;
        lines << QStringLiteral("start (") + start + QStringLiteral(");");
    } else {
        lines << QStringLiteral("simulate 1;");
    }
    for (int i = 1; i <= length; ++i) {
        // The step number with a leading blank, as the simulator's scripts
        // have always read it.
        lines << QStringLiteral("Let X := simu[ %1];").arg(i);
        const std::optional<QStringList> assigns = assignLines(trace[static_cast<size_t>(i)], error);
        if (!assigns)
            return error;
        lines << *assigns;
        lines << QStringLiteral("step(X);");
    }
    lines << QStringLiteral("Let I := %1;").arg(length);
    lines << QStringLiteral("Let i := 0;") << QStringLiteral("Let j := 0;") << QString();
    lines << QStringLiteral("log \"Trace.xml\";") << QString();
    lines << QStringLiteral("Print(\"<MCRun> \\n\");");
    lines << QStringLiteral("  Print(\"   <MCRunEvents> \\n\");");
    lines << QStringLiteral("While (I)");
    lines << QStringLiteral("  Let I:= I - 1;");
    lines << QStringLiteral("  Let i:= i + 1;");
    lines << QString();
    for (const QString& name : eventNames) {
        if (!isModelWord(name))
            return QStringLiteral("The event name \"%1\" is not part of the model.").arg(name);
        appendEventBlock(lines, name);
    }
    lines << QStringLiteral("End");
    lines << QStringLiteral("  Print(\"   </MCRunEvents> \\n\");");
    lines << QStringLiteral("Print(\"</MCRun> \\n\");");
    lines << QStringLiteral("End");
    lines << QStringLiteral("Run trace;");
    lines << QStringLiteral("quit;");
    return xml::SaveText(fileName, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace korrin
