#include "repSymbolTable.h"

#include "ChartHooks.h"
#include "IContentOwner.h"
#include "ILSCElement.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repVariable.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/repApplication.h"

#include <algorithm>

namespace korrin {

namespace {

const QString kTitle = QStringLiteral("Symbol Table");

} // namespace

bool repSymbolTable::AddVariable(const std::shared_ptr<repVariable>& variable)
{
    if (!variable)
        return false;
    if (Variables() >= kMaxVariables) {
        Prompts::Warning(QStringLiteral("The symbol table cannot hold more than %1 variables.").arg(kMaxVariables),
                         kTitle);
        return false;
    }
    m_variables.push_back(variable);
    return true;
}

void repSymbolTable::DeleteVariable(const repVariable& variable)
{
    auto it = std::find_if(m_variables.begin(), m_variables.end(), [&variable](const auto& v) {
        return v->LSCID() == variable.LSCID() && v->ID() == variable.ID();
    });
    if (it != m_variables.end())
        m_variables.erase(it);
}

void repSymbolTable::DeleteLSCVariables(const repLSC& chart)
{
    const QString id = chart.ID();
    std::erase_if(m_variables, [&id](const auto& v) { return v->LSCID() == id; });
}

std::shared_ptr<repVariable> repSymbolTable::Variable(int index) const
{
    if (index < 1 || index > Variables())
        return nullptr;
    return m_variables[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByID(const repLSC& chart, int id) const
{
    std::shared_ptr<repVariable> found;
    const QString lscID = chart.ID();
    for (const auto& v : m_variables) {
        if (v->LSCID() == lscID && v->ID() == id)
            found = v;
    }
    return found;
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByName(const repLSC& chart, const QString& name) const
{
    const QString lscID = chart.ID();
    for (const auto& v : m_variables) {
        if (v->LSCID() == lscID && v->Name() == name)
            return v;
    }
    return nullptr;
}

std::shared_ptr<repVariable> repSymbolTable::GetNewVariable(const repLSC& chart)
{
    if (Variables() >= kMaxVariables) {
        Prompts::Warning(QStringLiteral("The symbol table cannot hold more than %1 variables.").arg(kMaxVariables),
                         kTitle);
        return nullptr;
    }
    // A new ID is the largest + 1; once the largest is at the limit, the
    // lowest positive ID no variable has.
    int largest = 0;
    for (const auto& v : m_variables)
        largest = std::max(largest, v->ID());
    int id = largest + 1;
    if (largest >= kMaxVariableID) {
        std::vector<bool> taken(static_cast<std::size_t>(kMaxVariableID) + 1, false);
        for (const auto& v : m_variables) {
            if (v->ID() > 0 && v->ID() <= kMaxVariableID)
                taken[static_cast<std::size_t>(v->ID())] = true;
        }
        id = 1;
        while (id <= kMaxVariableID && taken[static_cast<std::size_t>(id)])
            ++id;
        if (id > kMaxVariableID) {
            Prompts::Warning(QStringLiteral("The symbol table has no free variable ID left (the largest is %1).")
                                 .arg(kMaxVariableID),
                             kTitle);
            return nullptr;
        }
    }
    auto variable = std::make_shared<repVariable>();
    variable->SetID(id);
    variable->SetLSCID(chart.ID());
    variable->SetName(QStringLiteral("X") + QString::number(id));
    variable->SetValue(QStringLiteral("0"));
    variable->SetAppType(
        Singletons::Get<repRepository>().Application()->GetAppTypeByName(QStringLiteral("EngineVariant"), true));
    m_variables.push_back(variable);
    return variable;
}

QString repSymbolTable::LoadXML(const QDomElement& element)
{
    const QDomElement variables = xml::FirstDescendant(element, QStringLiteral("Variables"));
    if (variables.isNull())
        return QString();
    std::vector<std::shared_ptr<repVariable>> read;
    for (const QDomElement& child : xml::ChildElements(variables)) {
        auto variable = std::make_shared<repVariable>();
        const QString error = variable->LoadXML(child);
        if (!error.isEmpty())
            return error;
        read.push_back(variable);
    }
    if (Variables() + static_cast<int>(read.size()) > kMaxVariables)
        return QStringLiteral("The symbol table cannot hold more than %1 variables.").arg(kMaxVariables);
    m_variables.insert(m_variables.end(), read.begin(), read.end());
    return QString();
}

QDomElement repSymbolTable::SaveXML(QDomDocument& doc) const
{
    QDomElement table = doc.createElement(QStringLiteral("SymbolTable"));
    QDomElement variables = doc.createElement(QStringLiteral("Variables"));
    table.appendChild(variables);
    for (const auto& v : m_variables)
        variables.appendChild(v->SaveXML(doc));
    return table;
}

std::shared_ptr<repLSC> repSymbolTable::GetLSCByID(const QString& chartID, QString* suffix)
{
    for (const auto& source : ChartHooks::Get().ChartSources) {
        if (!source.find)
            continue;
        if (auto chart = source.find(chartID)) {
            if (suffix)
                *suffix = source.suffix;
            return chart;
        }
    }
    if (suffix)
        *suffix = QStringLiteral("(p)");
    return nullptr;
}

void repSymbolTable::DeleteUnusedVariables(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    std::vector<std::shared_ptr<repVariable>> unused = m_variables;
    auto scan = [&unused](const std::shared_ptr<ILSCElement>& element) {
        if (!element || !element->IsVariableOwner())
            return;
        auto owner = std::dynamic_pointer_cast<IContentOwner>(element);
        if (!owner)
            return;
        std::erase_if(unused, [&owner](const auto& v) { return owner->UsesVariable(*v) != 0; });
    };
    for (const auto& chart : charts) {
        if (!chart)
            continue;
        for (int d = 1; d <= chart->Elements(); ++d)
            scan(chart->Element(d));
        for (int d = 1; d <= chart->Forbiddens(); ++d)
            scan(chart->Forbidden(d));
    }
    for (const auto& v : unused)
        DeleteVariable(*v);
}

} // namespace korrin
