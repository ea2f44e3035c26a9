// The check of the TLV drivers (TLV through a shared folder, TLV on this
// computer), in one phase: no counter-example to read and no simulation.
// The driver writes into the working folder the model (M.smv, M being the
// working folder and "/model"), the variable order (M.ord) and a proof
// script (M.pf) that makes TLV print the run itself, copies them into the
// checker's folder as SmvFile.smv, GoodOrder.ord and ProofFile.pf (on this
// computer it then starts RunTLVPC.sh there), and waits for the printed run
// as Run.txt, which it copies over the working folder's Run.txt: the run
// file the check names.
//
// The proof script checks that some chart in scope stays active; its
// counter-example ce (ce[0] its number of states, ce[i] the i-th) is the
// super-step. A loop over its steps prints, for each event that happens
// between state i and state i + 1 (the event's next_E definition holds
// between them), one event of the run, in the order of the model's event
// names. Each event name of the scope but the clock tick gets one block:
// a send block for a name ending in "_s", a receive block for one ending in
// "_r". Values written into the script's printed strings are XML-escaped,
// so the run reads back the original text.
//
// Progress: the closure, the model, the order, the proof script, the
// checker (finished when the run is taken) and the result run, which the
// model-check manager finishes.
#pragma once

#include "utlCheckerDriver.h"

#include "model/ElementKinds.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace korrin {

class utlTLVDriver : public utlCheckerDriver {
public:
    // The captions of the progress steps, in order.
    static QStringList StepCaptions();

    ~utlTLVDriver() override;

    QString ComputeSuperStep(const QString& defDirName) override { return PlayOutModelCheck(defDirName); }
    IStepsProgress* StepsProgress() override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override;

    // The super-step check in the working folder `defDirName` (empty: the
    // program's).
    QString PlayOutModelCheck(const QString& defDirName);

protected:
    // `checker` names the option in messages. Without a translation front
    // the driver uses the translation of smv/.
    utlTLVDriver(QString checker, const QString& folderOption, bool onThisComputer,
                 std::shared_ptr<ISMVTranslation> translation);

    // Writes the proof script into the file; an error text, empty on
    // success.
    virtual QString writeProof(const QString& fileName) = 0;

    // An event of the scope that gets a block in a proof script.
    struct ScriptEvent {
        QString name;
        MessageEvent kind = MessageEvent::Send;
    };
    // The scope's event names but the clock tick, in the model's order,
    // each ending in "_s" or "_r".
    QList<ScriptEvent> scriptEvents();

    // The parts of a proof script. Lines inside the loop are indented by
    // one step, those inside a block's If by two.
    static QString Loop() { return QStringLiteral("  "); }
    static QString Inner() { return QStringLiteral("    "); }
    // Print("text");
    static QString PrintLine(const QString& text);
    // Print"<start><value><end>"; with the value XML-escaped.
    static QString PrintField(const QString& start, const QString& value, const QString& end);
    // The value as the text of an element inside a printed string: "&",
    // "<", ">" and the double quote as entities, and the backslash (which
    // would start "\n") and control characters as character references.
    static QString PrintedText(const QString& value);
    // The block of the event: its test between ce[i] and ce[i + 1], then,
    // when it holds, the count j raised and the element `element` printed
    // with the `fields` lines inside.
    static QStringList Block(const QString& event, const QString& element, const QStringList& fields);
    // The whole script: `check` (the line that checks the property), the
    // log's name, the printed document's root with its `heads` lines and
    // the element `events` that holds the blocks' elements, and "quit;" at
    // the end when `quit` is set. Lines end with CR LF.
    static QString ProofScript(const QString& check, const QString& log, const QString& root, const QStringList& heads,
                          const QString& events, const QList<QStringList>& blocks, bool quit);
    // Reports a run file that does not load: "Error Loading Run from " and
    // the file, with the reason.
    static void ReportUnloadable(const QString& fileName, const QString& error);

    ISMVTranslation& translation() { return *m_translation; }

private:
    ISMVTranslation& front() override { return *m_translation; }
    bool writeModel(int analysis) override;
    QString runChecker() override;
    void poll() override;
    // The printed run ends with its closing tag.
    bool hasEnd(const QString& name, const QByteArray& text) const override
    {
        (void)name;
        return text.contains("</Run>");
    }
    QString endMark(const QString& name) const override
    {
        (void)name;
        return QStringLiteral("its closing tag </Run>");
    }

    std::shared_ptr<ISMVTranslation> m_translation;
    bool m_onThisComputer;
};

} // namespace korrin
