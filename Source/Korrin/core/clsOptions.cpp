/*
 * Reads, writes and defaults the user's options, all driven by one table that pairs an element
 * name with a pointer to the member it fills. Loading and validating both run the table's reader
 * on a copy of the object, so a fault halfway leaves the real one unchanged. Loading then replaces
 * two numbers that are out of bounds with their defaults and only after that takes the copy over.
 * Saving walks the same table, which keeps element names and order the same in both directions.
 * Defaults are the one part that depends on the machine, since they look for model checkers on
 * PATH.
 */
#include "clsOptions.h"

#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cmath>
#include <optional>
#include <variant>

namespace korrin {

using BoolField = bool clsOptions::*;
using IntField = qint16 clsOptions::*;
using TextField = QString clsOptions::*;

// The options in the order of their elements in the file, with whether
// reading needs the element.
struct clsOptions::Fields {
    // One row of the table. The type of member pointer held in the variant decides how the
    // element's text is converted and written, so a row needs no separate type tag.
    struct Field {
        const char* element;
        bool required;
        std::variant<BoolField, IntField, TextField> member;
    };

    // Built on the first call and shared afterwards. The order of the rows is the order SaveXML
    // writes, and it also decides which fault is reported when an element has several.
    static const std::array<Field, 31>& All()
    {
        // The size must be changed together with the rows: too many rows do not compile, but too
        // few would leave empty rows at the end, with a null name and a null member pointer that
        // Read and SaveXML would then use.
        static const std::array<Field, 31> fields{{
            {"AskBeforeAddInstance", true, &clsOptions::m_AskBeforeAddInstance},
            {"LogEvents", true, &clsOptions::m_LogEvents},
            {"SortMenus", false, &clsOptions::m_SortMenus},
            {"OpenLastLSC", false, &clsOptions::m_OpenLastLSC},
            {"MsgSlope", true, &clsOptions::m_MessageSlope},
            {"AreaColorIntensity", false, &clsOptions::m_AreaColorIntensity},
            {"MouseSensitivity", true, &clsOptions::m_MouseSensitivity},
            {"GUIWidthInObjMap", true, &clsOptions::m_GUIWidthInObjMap},
            {"ShowMethodParams", true, &clsOptions::m_ShowMethodParams},
            {"ShowLoopInfo", true, &clsOptions::m_ShowLoopInfo},
            {"ShowMsgPrefix", true, &clsOptions::m_ShowMsgPrefix},
            {"PauseAtConditions", true, &clsOptions::m_PauseAtConditions},
            {"PauseAtAssignments", true, &clsOptions::m_PauseAtAssignments},
            {"PauseAtChartEnd", false, &clsOptions::m_PauseAtChartEnd},
            {"ViolatePrecharts", false, &clsOptions::m_ViolatePrecharts},
            {"ViolateColdCuts", false, &clsOptions::m_ViolateColdCuts},
            {"ShowLSCCopyID", true, &clsOptions::m_ShowLSCCopyID},
            {"MCCmuUnix", true, &clsOptions::m_MCCmuUnix},
            {"MCCmuPC", true, &clsOptions::m_MCCmuPC},
            {"MCTLVUnix", true, &clsOptions::m_MCTLVUnix},
            {"MCTLVPC", false, &clsOptions::m_MCTLVPC},
            {"MCNuSMVPC", false, &clsOptions::m_MCNuSMVPC},
            {"PlayOutModelCheck", true, &clsOptions::m_PlayOutModelCheck},
            {"TimeUnitDuration", false, &clsOptions::m_TimeUnitDuration},
            {"AutoTimeAdvance", false, &clsOptions::m_AutoTimeAdvance},
            {"CMUUnixLocation", false, &clsOptions::m_CMUUnixLocation},
            {"CMUPCLocation", false, &clsOptions::m_CMUPCLocation},
            {"TLVUnixLocation", false, &clsOptions::m_TLVUnixLocation},
            {"TLVPCLocation", false, &clsOptions::m_TLVPCLocation},
            {"NuSMVPCLocation", false, &clsOptions::m_NuSMVPCLocation},
            {"MCTimeLimit", false, &clsOptions::m_MCTimeLimit},
        }};
        return fields;
    }

    // Reads every option of `options` into `target`; stops at the first fault.
    static bool Read(clsOptions& target, const QDomElement& options, QString* error);
};

namespace {

// Joins several lambdas into one callable with an overload per member type, as std::visit needs. A
// type added to the variant without a lambda for it fails to compile.
template <class... F>
struct OptionVisitor : F... {
    using F::operator()...;
};
// Lets the compiler deduce the lambda types from the braces; before C++20 an aggregate needs this
// guide.
template <class... F>
OptionVisitor(F...) -> OptionVisitor<F...>;

// The time unit a new options object has, and the one that replaces a
// unit read that the options do not take.
constexpr qint16 kDefaultTimeUnitDuration = 1000;

// Callers may pass a null error when they want only the result.
void setOptionsError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// The range is tested after rounding: "2.5" gives 2, "3.5" gives 4, "32767.4" gives 32767, while
// "32767.5" rounds to the even 32768 and is refused.
std::optional<qint16> ParseOptionNumber(const QString& text)
{
    const std::optional<double> value = xml::ParseDouble(text);
    // NaN must be stopped here: it compares false with both limits below and would reach the cast,
    // whose result is then undefined.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // the default rounding mode: halves to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

// Writes into the target row by row, so after a fault the rows before it are already stored.
// Callers therefore pass a copy and discard it on false.
bool clsOptions::Fields::Read(clsOptions& target, const QDomElement& options, QString* error)
{
    const auto& fields = All();
    if (options.isNull()) {
        setOptionsError(error, QStringLiteral("The workspace holds no \"Options\" element."));
        return false;
    }
    for (const auto& field : fields) {
        const QString name = QString::fromLatin1(field.element);
        const QDomElement e = xml::FirstDescendant(options, name);
        // An absent optional element is no fault: the target keeps the value it came with.
        if (e.isNull()) {
            if (field.required) {
                setOptionsError(error, QStringLiteral("The options lack the element \"%1\".").arg(name));
                return false;
            }
            continue;
        }
        const QString text = e.text();
        const bool ok = std::visit(
            OptionVisitor{
                [&](BoolField m) {
                    const std::optional<bool> v = xml::ParseBool(text);
                    if (!v) {
                        setOptionsError(error, QStringLiteral("The option \"%1\" holds \"%2\", which is neither "
                                                       "True, False nor a number.")
                                            .arg(name, text));
                        return false;
                    }
                    target.*m = *v;
                    return true;
                },
                [&](IntField m) {
                    const std::optional<qint16> v = ParseOptionNumber(text);
                    if (!v) {
                        setOptionsError(error, QStringLiteral("The option \"%1\" holds \"%2\", which is not a "
                                                       "number from -32768 to 32767.")
                                            .arg(name, text));
                        return false;
                    }
                    target.*m = *v;
                    return true;
                },
                [&](TextField m) {
                    // Text is taken as it stands, neither trimmed nor checked, so this branch
                    // cannot fail.
                    target.*m = text;
                    return true;
                },
            },
            field.member);
        if (!ok)
            return false;
    }
    return true;
}

// The order of the names is their priority. A program found as /usr/bin/smv gives "/usr/bin/"; the
// slash is added before the conversion so that it becomes native too.
QString clsOptions::CheckerFolderOnPath(const QStringList& programs)
{
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return QDir::toNativeSeparators(QFileInfo(found).absolutePath() + QLatin1Char('/'));
    }
    return {};
}

QString clsOptions::BundledCheckerFolder(const QString& checker)
{
    // Relative: the drivers take it below the program's folder, wherever
    // the program was built or installed.
    return QStringLiteral("./TOOLS/%1/").arg(checker);
}

void clsOptions::SetDefaults()
{
    SetAskBeforeAddInstance(false);
    SetLogEvents(false);
    SetSortMenus(false);
    SetOpenLastLSC(false);
    SetMessageSlope(0);
    SetAreaColorIntensity(0);
    SetMouseSensitivity(6);
    SetGUIWidthInObjMap(0);
    SetShowMethodParams(false);
    SetShowLoopInfo(true);
    SetShowMsgPrefix(true);
    SetPauseAtConditions(false);
    SetPauseAtAssignments(false);
    SetPauseAtChartEnd(true);
    SetViolatePrecharts(true);
    SetViolateColdCuts(false);
    SetShowLSCCopyID(false);
    // The model checkers where this machine has them: the folder of the
    // program found on PATH. Without CMU SMV the program's own checker
    // answers, through the scripts in the folders beside the program.
    const QString smv = CheckerFolderOnPath({QStringLiteral("smv")});
    const QString tlv = CheckerFolderOnPath({QStringLiteral("tlv")});
    // Both spellings are tried because file names may be case-sensitive.
    const QString nuSMV = CheckerFolderOnPath({QStringLiteral("NuSMV"), QStringLiteral("nusmv")});
    // Exactly one of the two CMU flags is on, depending on whether smv was found.
    SetMCCmuUnix(!smv.isEmpty());
    SetMCCmuPC(smv.isEmpty());
    SetMCTLVUnix(false);
    SetMCTLVPC(false);
    SetMCNuSMVPC(false);
    SetPlayOutModelCheck(false);
    SetTimeUnitDuration(kDefaultTimeUnitDuration);
    SetAutoTimeAdvance(false);
    SetCMUUnixLocation(smv);
    // The PC locations of SMV and NuSMV fall back to the bundled folder, whereas the Unix location
    // and both TLV locations stay empty when nothing is found.
    SetCMUPCLocation(smv.isEmpty() ? BundledCheckerFolder(QStringLiteral("SMV")) : smv);
    SetTLVUnixLocation(tlv);
    SetTLVPCLocation(tlv);
    SetNuSMVPCLocation(nuSMV.isEmpty() ? BundledCheckerFolder(QStringLiteral("NuSMV")) : nuSMV);
    SetMCTimeLimit(kDefaultMCTimeLimit);
}

// Passes values that LoadXML would replace, such as a negative MCTimeLimit, since those do not
// stop a load.
bool clsOptions::Validate(const QDomElement& options, QString* error) const
{
    clsOptions scratch = *this;
    return Fields::Read(scratch, options, error);
}

bool clsOptions::LoadXML(const QDomElement& options, QString* error, QStringList* replaced)
{
    // Read into a copy and take it over only when every value converted.
    clsOptions loaded = *this;
    if (!Fields::Read(loaded, options, error))
        return false;
    // What the options dialog would refuse is not taken either: the clock
    // would never tick by itself, and the dialog would refuse at OK the
    // value it shows.
    const qint16 least = LeastTimeUnitDuration(loaded.AutoTimeAdvance());
    // Needs the whole element read first, because AutoTimeAdvance comes after TimeUnitDuration in
    // the table. The value may also be one kept from before: a unit of 0 with no element in the
    // file is replaced by 1000 once the file turns automatic ticks on.
    if (loaded.TimeUnitDuration() < least) {
        // Named as the file holds it ("0.4"), not as it was rounded.
        const QString held = xml::FirstDescendant(options, QStringLiteral("TimeUnitDuration")).text().trimmed();
        // The held text is empty when the file lacks the element; the message then names the kept
        // number instead. The replacement itself happens with or without a list to report to.
        if (replaced)
            *replaced << QStringLiteral("The option \"TimeUnitDuration\" holds %1, but the duration of one time unit "
                                        "is a whole number from %2 to 32767%3; its default %4 is used.")
                             .arg(held.isEmpty() ? QString::number(loaded.TimeUnitDuration()) : held,
                                  QString::number(least),
                                  loaded.AutoTimeAdvance() ? QStringLiteral(" with automatic clock ticks")
                                                           : QString(),
                                  QString::number(kDefaultTimeUnitDuration));
        loaded.SetTimeUnitDuration(kDefaultTimeUnitDuration);
    }
    // Zero passes, as it means no limit.
    if (loaded.MCTimeLimit() < 0) {
        if (replaced)
            *replaced << QStringLiteral("The option \"MCTimeLimit\" holds %1, but the time limit of a model check is a "
                                        "whole number of seconds from 0 (no limit) to 32767; its default %2 is used.")
                             .arg(loaded.MCTimeLimit())
                             .arg(kDefaultMCTimeLimit);
        loaded.SetMCTimeLimit(kDefaultMCTimeLimit);
    }
    *this = loaded;
    return true;
}

// Writes optional elements too, whatever their value, so a saved element does not depend on the
// values of the object that later loads it.
QDomElement clsOptions::SaveXML(QDomDocument& doc) const
{
    QDomElement options = doc.createElement(QStringLiteral("Options"));
    for (const auto& field : Fields::All()) {
        const QString name = QString::fromLatin1(field.element);
        std::visit(OptionVisitor{
                       [&](BoolField m) { xml::AppendBool(doc, options, name, this->*m); },
                       [&](IntField m) { xml::AppendNumber(doc, options, name, this->*m); },
                       [&](TextField m) { xml::AppendText(doc, options, name, this->*m); },
                   },
                   field.member);
    }
    return options;
}

// Tests the duration as well as the flag because the setters store any value, so a unit of 0 or
// less can occur without going through LoadXML.
bool ClockTicksAutomatically(const clsOptions& options)
{
    return options.AutoTimeAdvance() && options.TimeUnitDuration() > 0;
}

} // namespace korrin
