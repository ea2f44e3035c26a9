/*
 * Does the work around a model check: it has the translation build the model, appends the property
 * to be checked, and turns the checker's answers back into a run and a starting configuration.
 * Calls about charts, event names and variable order pass straight to the translation, which also
 * supplies the formulas and the model names used here. BuildCMU and BuildNuSMV need a model file
 * that already exists.
 */
#include "utlCMUUtils.h"

#include "ISMVTranslation.h"
#include "PromptService.h"
#include "StepsProgress.h"
#include "XmlUtil.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "model/repRepository.h"
#include "clsCounterExampleText.h"
#include "clsMCRun.h"
#include "clsModelProperties.h"
#include "utlSMVTranslation.h"

#include <QCoreApplication>
#include <QFile>

namespace korrin {

QStringList utlCMUUtils::StepCaptions()
{
    return {QStringLiteral("Computing charts closure"), QStringLiteral("Building SMV file"),
            QStringLiteral("Writing variables order"), QStringLiteral("Running model checker"),
            QStringLiteral("Building result run")};
}

utlCMUUtils::utlCMUUtils() : utlCMUUtils(std::make_shared<utlSMVTranslation>()) {}

// The parameter is empty once it has been moved from, so the body goes through the member. The
// translation must not be null, since its progress is used at once.
utlCMUUtils::utlCMUUtils(std::shared_ptr<ISMVTranslation> translation) : m_translation(std::move(translation))
{
    IStepsProgress& progress = m_translation->StepsProgress();
    for (const QString& caption : StepCaptions())
        progress.AddStep(caption);
}

utlCMUUtils::~utlCMUUtils() = default;

std::shared_ptr<repMessage> utlCMUUtils::GetMessageByEventName(const QString& eventName) const
{
    return m_translation->GetMessageByEventName(eventName);
}

IStepsProgress& utlCMUUtils::StepsProgress()
{
    return m_translation->StepsProgress();
}

int utlCMUUtils::FindPlayoutCharts()
{
    return m_translation->FindPlayoutCharts();
}

void utlCMUUtils::FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart)
{
    m_translation->FindSatisfyExistentialCharts(chart);
}

QString utlCMUUtils::SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation)
{
    return m_translation->SaveSpecAsSMV(fileName, analysis, simulation);
}

QString utlCMUUtils::BuildOrder(const QString& fileName)
{
    return m_translation->BuildOrder(fileName);
}

utlConfigHandler& utlCMUUtils::configHandler()
{
    // Made at the first call and kept, so later calls work with the same handler.
    if (!m_configHandler)
        m_configHandler = std::make_unique<utlConfigHandler>();
    return *m_configHandler;
}

QString utlCMUUtils::BuildCMU(const QString& fileName) const
{
    return buildWithProperty(fileName, QStringLiteral("SPEC"), QStringLiteral("AG( "));
}

// INVARSPEC by itself asks for the formula in every reachable state, so a plain bracket opens it
// where BuildCMU's SPEC needs the temporal operator AG.
QString utlCMUUtils::BuildNuSMV(const QString& fileName) const
{
    return buildWithProperty(fileName, QStringLiteral("INVARSPEC"), QStringLiteral("( "));
}

QString utlCMUUtils::buildWithProperty(const QString& fileName, const QString& keyword,
                                       const QString& opening) const
{
    QFile model(fileName);
    if (!model.open(QIODevice::ReadOnly))
        return QStringLiteral("The model %1 cannot be read: %2").arg(fileName, model.errorString());
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    while (!model.atEnd()) {
        QByteArray line = model.readLine();
        // The line feed must go before the carriage return, which is last only after that. Lines
        // ending in either style, and a last line with no ending, then all leave with exactly one
        // CRLF.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        text += QString::fromUtf8(line) + crlf;
    }
    // The two formulas are joined with nothing between them, so an operator has to come with their
    // texts: "a" and " & b" give "AG( a & b)" for SPEC.
    text += crlf + keyword + crlf + crlf + opening + m_translation->ActiveChartsFormula()
            + m_translation->PrechartsFormula() + QStringLiteral(")") + crlf;
    // The model itself stays as it was; "m.smv" gives "m.smv.cmu" for both checkers, so the later
    // of two builds is the one that remains.
    return xml::SaveText(fileName + QStringLiteral(".cmu"), text);
}

std::shared_ptr<clsMCRun> utlCMUUtils::CreateRunFromFile(const QString& fileName, bool random,
                                                         const std::shared_ptr<repConfiguration>& configuration)
{
    auto run = std::make_shared<clsMCRun>();
    const xml::LoadResult loaded = xml::LoadFile(fileName, clsMCRun::kFileLimit);
    // A file that cannot be loaded and a document the run refuses end in the same error text, and
    // so in the same prompt below.
    const QString error = loaded.ok() ? run->LoadXML(loaded.document) : loaded.error;
    if (!error.isEmpty()) {
        Prompts::Get().MessageBox(QStringLiteral("Error Loading Run from ") + fileName + QLatin1Char('\n') + error,
                                  MsgButtons::Ok, MsgIcon::None, QCoreApplication::applicationName());
        // The caller gets a run even on failure, never null, and has to ask Fail() to tell it from
        // a run without events.
        run->SetFail(true);
        return run;
    }
    if (random)
        run->SetInitialConfig(configuration);
    return run;
}

std::shared_ptr<repConfiguration> utlCMUUtils::CreateInitialConfigurationFromFile(const QString& fileName)
{
    // The current configuration only tells which objects and properties exist; the values found in
    // the answer go into a new configuration further down.
    const std::shared_ptr<repConfiguration> current =
        configHandler().GetCurrentAppConfiguration(*Singletons::Get<repRepository>().Application());
    clsCounterExampleText text;
    if (!text.Open(fileName))
        return nullptr;
    bool falseVerdict = false;
    while (!text.AtEnd() && !falseVerdict)
        falseVerdict = clsCounterExampleText::IsFalseVerdict(text.ReadLine());
    // Null stands both for a file that cannot be opened and for an answer without a false verdict,
    // which has no counter-example to start from.
    if (!falseVerdict)
        return nullptr;
    // The first state begins after its header.
    bool header = false;
    // When no header follows the verdict, the text is used up here, the reading loop below never
    // runs, and the result is an empty configuration rather than null.
    while (!text.AtEnd() && !header)
        header = clsCounterExampleText::IsStateHeader(text.ReadLine());

    const clsModelProperties used(*current, *m_translation);
    auto configuration = std::make_shared<repConfiguration>();
    bool stateEnded = false;
    while (!text.AtEnd() && !stateEnded) {
        const QString line = text.ReadLine();
        // Only the first state describes the start, so the next header makes this pass the last
        // one.
        stateEnded = clsCounterExampleText::IsStateHeader(line);
        QString name;
        QString value;
        if (!clsCounterExampleText::SplitAssignment(line, name, value))
            continue;
        for (const clsModelProperties::Entry* entry : used.Named(name)) {
            const std::shared_ptr<repType> type = entry->property->AppType();
            // Only properties of an enumeration type are taken over; for others the line has no
            // effect.
            if (!type || type->Kind() != type_kind::kEnum)
                continue;
            for (int v = 1; v <= type->Values(); ++v) {
                // The value must be one the type itself lists: "oven_Mode = Low" counts only if
                // Low is among the values of that property's type, and an unknown value is passed
                // over silently.
                if (type->Value(v) == value)
                    configHandler().UpdatePropertyValue(*configuration, entry->object, entry->property, value);
            }
        }
    }
    return configuration;
}

} // namespace korrin
