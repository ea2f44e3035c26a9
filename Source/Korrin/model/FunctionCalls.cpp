/*
 * Gathers calls of implemented library functions by walking the XML that charts and default
 * assumptions write of themselves, then checks them against a loaded library. Both ways of
 * gathering end in the same walk: one writes the whole specification, the other asks the item
 * index first which charts to write. The calls pass as plain values into the comparison, which
 * groups them and words a line for each difference, and the notice puts a heading over those
 * lines. Nothing is kept between calls.
 */
#include "model/FunctionCalls.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "model/ItemIndex.h"
#include "model/clsAssumptionList.h"
#include "model/repLSC.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSet>

#include <algorithm>
#include <optional>

namespace korrin {

namespace {

// A missing child and an empty one both read as an empty string.
QString childText(const QDomElement& element, const char* name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// Goes depth first, so calls are appended in the order they are written. `user` is the label of
// the nearest chart or default assumption around the element, empty outside both.
void walk(const QDomElement& element, const QString& user, std::vector<FunctionCalls::Call>& out)
{
    const QString tag = element.tagName();
    // The lists that name only a chart's own lifelines and elements hold no
    // term.
    if (tag == QLatin1String("InstanceLocations") || tag == QLatin1String("InstanceIDs")
        || tag == QLatin1String("Notes") || tag == QLatin1String("SymbolTable"))
        return;
    // A copy for this element's children alone: the label set below does not leak to its siblings.
    QString within = user;
    if (tag == QLatin1String("LSC")) {
        within = QStringLiteral("LSC ") + childText(element, "Name");
    } else if (tag == QLatin1String("DefaultAssumption")) {
        within = QStringLiteral("Default Assumption: ") + childText(element, "Name");
    } else if (tag == QLatin1String("FunctionInfo")) {
        // Only a term of an implemented function calls one.
        if (xml::ParseInt(childText(element, "Func_Kind")) == 3
            && !element.firstChildElement(QStringLiteral("Implemented_Func")).isNull()) {
            FunctionCalls::Call call;
            call.user = user;
            call.library = childText(element, "FuncLib_Name");
            // Trimmed because Mismatches groups numbers as text: " 7" and "7" must be one
            // function.
            call.number = childText(element, "Implemented_Func").trimmed();
            call.arguments = static_cast<int>(xml::ChildElements(element.firstChildElement(QStringLiteral("Parameters"))).size());
            out.push_back(std::move(call));
        }
        // Nothing below a FunctionInfo is walked, whatever its kind; its parameters are only
        // counted.
        return;
    }
    for (const QDomElement& child : xml::ChildElements(element))
        walk(child, within, out);
}

} // namespace

std::vector<FunctionCalls::Call> FunctionCalls::Of(const repSpecification& specification)
{
    std::vector<Call> calls;
    QDomDocument doc;
    walk(specification.SaveXML(doc), QString(), calls);
    return calls;
}

std::vector<FunctionCalls::Call> FunctionCalls::OfLibraries(const repSpecification& specification,
                                                           const QStringList& libraries)
{
    // Removes the other libraries' calls and keeps the rest in order. The narrowed path needs it
    // too, since a chart picked for one library is read whole, with its calls of others.
    const auto ofLibraries = [&libraries](std::vector<Call> calls) {
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [&libraries](const Call& call) { return !libraries.contains(call.library); }),
                    calls.end());
        return calls;
    };
    if (!ItemIndex::Reads(specification))
        return ofLibraries(Of(specification));
    // Who calls a function of the libraries, as the index found it: the
    // charts by their names, the default assumptions. A call anywhere else
    // has the specification written whole.
    const QLatin1String chartUser("LSC ");
    // Both prefixes are spelled as in walk's labels.
    const QLatin1String assumptionUser("Default Assumption: ");
    QSet<QString> charts;
    bool assumptions = false;
    for (const AppItemUse& use : ItemIndex::Uses()) {
        if (use.holder != ItemIndex::kSpecification || use.ref.kind != AppItemKind::Function
            || !libraries.contains(use.ref.item))
            continue;
        // A chart user without a chart name cannot be looked up below, so it falls through to the
        // whole reading.
        if (use.user.startsWith(chartUser) && !use.chart.isEmpty())
            charts.insert(use.chart);
        else if (use.user.startsWith(assumptionUser))
            assumptions = true;
        else
            return ofLibraries(Of(specification));
    }
    // Those written in the order the specification's writer writes them.
    std::vector<Call> calls;
    // Use cases and charts count from 1.
    for (int u = 1; !charts.isEmpty() && u <= specification.UseCases(); ++u) {
        const std::shared_ptr<repUseCase> useCase = specification.UseCase(u);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c) {
            const std::shared_ptr<repLSC> chart = useCase->LSC(c);
            // The set holds names only, so every chart bearing a listed name is read.
            if (!chart || !charts.contains(chart->Name()))
                continue;
            QDomDocument doc;
            walk(chart->SaveXML(doc), QString(), calls);
        }
    }
    if (assumptions) {
        QDomDocument doc;
        walk(specification.DefaultAssumptions().SaveXML(doc), QString(), calls);
    }
    return ofLibraries(std::move(calls));
}

QString FunctionCalls::LoadNotice(const repSpecification& specification, const repFuncLib& library,
                                  const repApplication& app)
{
    return LoadNotice(OfLibraries(specification, {library.Name()}), library, app);
}

// Calls are grouped by number and argument count together. With "7" called with 2 arguments by two
// charts and with 3 by a third, there are two groups; if function 7 takes 2, only the second gets
// an argument line.
QStringList FunctionCalls::Mismatches(const std::vector<Call>& calls, const repFuncLib& library,
                                      const repApplication& app)
{
    // Each function number called once, with its users in writing order.
    struct Called {
        QString number;
        int arguments = 0;
        QStringList users;
    };
    std::vector<Called> called;
    for (const Call& call : calls) {
        if (call.library != library.Name())
            continue;
        auto found = std::find_if(called.begin(), called.end(), [&call](const Called& c) {
            return c.number == call.number && c.arguments == call.arguments;
        });
        if (found == called.end()) {
            called.push_back({call.number, call.arguments, {}});
            // push_back may move the items and leave `found` dangling, so it is pointed at the new
            // last one.
            found = called.end() - 1;
        }
        if (!found->users.contains(call.user))
            found->users << call.user;
    }
    QStringList lines;
    for (const Called& c : called) {
        const QString users = c.users.join(QStringLiteral(", "));
        // A number that does not parse is reported like one the library lacks.
        const std::optional<int> number = xml::ParseInt(c.number);
        const std::shared_ptr<repImpFunc> function = number ? library.GetImpFuncByID(*number) : nullptr;
        if (!function) {
            lines << QStringLiteral("Function %1 of %2 names nothing in the library loaded (%3).")
                         .arg(c.number, library.Name(), users);
            continue;
        }
        // `number` holds a value here, as a function was found by it. Without a remembered
        // function the name goes unchecked.
        const repApplication::FunctionGone* gone = app.FunctionThatLeft(library.Name(), *number);
        if (gone && gone->name != function->Name())
            lines << QStringLiteral("Function %1 of %2 is \"%3\" in the library loaded; the calls were made with "
                                    "\"%4\" (%5).")
                         .arg(c.number, library.Name(), function->Name(), gone->name, users);
        // Checked apart from the name, so one group can give two lines.
        if (c.arguments != function->Params())
            lines << QStringLiteral("Function %1 of %2 (\"%3\") takes %4 arguments in the library loaded; the calls "
                                    "give %5 (%6).")
                         .arg(c.number, library.Name(), function->Name())
                         .arg(function->Params())
                         .arg(c.arguments)
                         .arg(users);
    }
    return lines;
}

QString FunctionCalls::LoadNotice(const std::vector<Call>& calls, const repFuncLib& library, const repApplication& app)
{
    const QStringList lines = Mismatches(calls, library, app);
    // An empty string means there is nothing to tell.
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("The function library %1 is loaded, but what the work calls of it does not match it:")
               .arg(library.Name())
        + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
}

} // namespace korrin
