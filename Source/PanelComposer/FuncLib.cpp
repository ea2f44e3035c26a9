/*
 * Takes the functions and the source file of a library descriptor into the open description. The
 * work runs in two phases: functions are parsed and checked while they sit in a local list, and
 * `app` is changed after the last check that can fail. Keep new checks ahead of the adding loop,
 * since nothing here undoes an AddImpFunc.
 */
#include "PanelComposer/FuncLib.h"

#include "PanelComposer/repApplication.h"
#include "PanelComposer/repImpFunc.h"

#include "XmlUtil.h"

#include <QDomDocument>

#include <algorithm>
#include <memory>

namespace korrin::panelcomposer {

QString FuncLib::LoadFromXML(const QDomDocument& doc, repApplication& app)
{
    std::vector<std::shared_ptr<repImpFunc>> functions;
    int index = 0;
    for (const QDomElement& e :
         xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions")))) {
        ++index;
        auto function = std::make_shared<repImpFunc>();
        if (const QString error = function->LoadXML(e, nullptr, kImpFuncRules); !error.isEmpty())
            return QStringLiteral("Implemented_Functions item %1: ").arg(index) + error;
        functions.push_back(function);
    }
    // Nothing has been added yet, so ImpFuncs() still counts the functions held before this load.
    if (app.ImpFuncs() + static_cast<int>(functions.size()) > repApplication::kMaxImpFuncs)
        return QStringLiteral("Its %1 functions do not fit beside the %2 held: the description holds at most %3 "
                              "implemented functions.")
            .arg(functions.size())
            .arg(app.ImpFuncs())
            .arg(repApplication::kMaxImpFuncs);
    // A call text names its function by name alone.
    for (std::size_t i = 0; i < functions.size(); ++i) {
        // Names are compared with those `app` holds, then with earlier ones of this descriptor,
        // which `app` does not know yet.
        const QString name = functions[i]->Name();
        QString held = app.FunctionNameClash(name);
        for (std::size_t j = 0; held.isEmpty() && j < i; ++j)
            if (functions[j]->Name() == name)
                held = QStringLiteral("the function name \"%1\" is held by another function too.").arg(name);
        if (!held.isEmpty())
            return QStringLiteral("Implemented_Functions item %1: ").arg(i + 1) + held;
    }

    // With 7 as the highest ID held, two functions get 8 and 9; an empty description starts at 1.
    for (const auto& function : functions) {
        // Numbered after the highest number held, taken anew each time.
        int highest = 0;
        for (int i = 1; i <= app.ImpFuncs(); ++i)
            highest = std::max(highest, app.impFunc(i)->ID());
        function->SetID(highest + 1);
        app.AddImpFunc(function);
    }

    // A descriptor names its library's one source file inside Source_Files
    // (its file, then its module); the first of each in the descriptor is
    // the library's.
    const QDomElement sources = xml::FirstDescendant(doc, QStringLiteral("Source_Files"));
    if (!sources.firstChildElement().isNull()) {
        const SourceFile file{xml::DescendantText(doc, QStringLiteral("PathName")),
                              xml::DescendantText(doc, QStringLiteral("ModuleName"))};
        // Both fields are compared, so one module name under two paths gives two entries.
        if (std::find(collSrcFiles.begin(), collSrcFiles.end(), file) == collSrcFiles.end())
            collSrcFiles.push_back(file);
    }
    return QString();
}

} // namespace korrin::panelcomposer
