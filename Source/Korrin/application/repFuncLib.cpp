/*
 * Builds a function library's model side from its descriptor and looks functions up in it.
 * LoadFromXML gathers names and functions in locals, checks them, and only then sets the members
 * and hands the functions to AddImpFunc, which ties each one to this library. Both lookups take
 * the last match, so of two functions with one name the later one answers.
 */
#include "application/repFuncLib.h"

#include "application/repApplication.h"
#include "application/repImpFunc.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repFuncLib::repFuncLib() = default;
repFuncLib::~repFuncLib() = default;

bool repFuncLib::AddImpFunc(const std::shared_ptr<repImpFunc>& function)
{
    if (!function)
        return false;
    if (m_functions.IsFull()) {
        Prompts::Warning(QStringLiteral("A function library holds at most %1 functions. "
                                        "The function \"%2\" was not added.")
                             .arg(kMaxFunctions)
                             .arg(function->Name()),
                         QStringLiteral("Korrin"));
        return false;
    }
    m_functions.Add(function);
    // The way back to the library is needed by function terms, which reach it through FuncLib() to
    // check that it is still loaded, to save its name and to call it.
    function->SetFuncLib(weak_from_this().lock());
    return true;
}

std::shared_ptr<repImpFunc> repFuncLib::GetImpFuncByID(int number) const
{
    return m_functions.FindLast([number](const repImpFunc& f) { return f.ID() == number; });
}

int repFuncLib::GetFuncIndxByName(const QString& name) const
{
    // Positions start at 1, so a result of 0 means no match and becomes 1. A caller cannot tell a
    // miss from a match at position 1, and an empty library answers 1 too.
    const int index = m_functions.LastIndex([&name](const repImpFunc& f) { return f.Name() == name; });
    return index > 0 ? index : 1;
}

QString repFuncLib::LoadFromXML(const QDomDocument& doc, repApplication& app)
{
    const QString name = xml::DescendantText(doc, QStringLiteral("LibName"));
    const QString pathName = xml::DescendantText(doc, QStringLiteral("PathName"));
    const QString moduleName = xml::DescendantText(doc, QStringLiteral("ModuleName"));
    std::vector<std::shared_ptr<repImpFunc>> functions;
    const QDomElement section = xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions"));
    if (!section.isNull()) {
        const std::vector<QDomElement> items = xml::ChildElements(section);
        // Counted before an item is parsed, so a list of 21 is refused at once.
        if (static_cast<int>(items.size()) > kMaxFunctions)
            return QStringLiteral("Implemented_Functions holds %1 functions; a library holds at most %2.")
                .arg(items.size())
                .arg(kMaxFunctions);
        int index = 0;
        for (const QDomElement& item : items) {
            ++index;
            auto function = std::make_shared<repImpFunc>();
            const QString error = function->LoadXML(item, app.TypesByName(), ImpFuncElement::Rules{});
            if (!error.isEmpty())
                return QStringLiteral("Implemented_Functions item %1: %2").arg(index).arg(error);
            // A function term names its function by number: two functions
            // of one number would leave a term calling either.
            for (std::size_t other = 0; other < functions.size(); ++other) {
                // With ID 5 in items 1 and 3, item 3 is refused as held by item 1; `other` counts
                // from 0, hence the 1 added in the text.
                if (functions[other]->ID() == function->ID())
                    return QStringLiteral("Implemented_Functions item %1: the function ID %2 is held by item %3 too.")
                        .arg(index)
                        .arg(function->ID())
                        .arg(other + 1);
            }
            functions.push_back(std::move(function));
        }
    }
    // From here on no error is returned, so a refused descriptor has changed no member.
    m_name = name;
    m_pathName = pathName;
    m_moduleName = moduleName;
    for (const auto& function : functions)
        AddImpFunc(function);
    return QString();
}

void repFuncLib::Clean()
{
    m_functions.Clear();
}

} // namespace korrin
