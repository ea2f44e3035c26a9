/*
 * Keeps a method call in two forms: pointers for what could be resolved and the text read for what
 * could not. LoadXML fills both from an element, BindTo repeats the object and method lookup
 * against a given application, and SaveXML writes a pointer's ID first and the kept text
 * otherwise, so an unresolved reference survives a round trip. Slots count from 1 for callers but
 * from 0 in the arrays. m_Params decides how many of them take part in labels, checks, saving and
 * replacement.
 */
#include "repMethodInfo.h"

#include "ChartHooks.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSymbolTable.h"
#include "repVariable.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repMethod.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <algorithm>

namespace korrin {

void repMethodInfo::SetMethod(const std::shared_ptr<repMethod>& method)
{
    m_Method = method;
    // A null method leaves the parameter count and the slots as they were.
    if (method)
        SetParams(method->Params());
}

void repMethodInfo::SetParams(int count)
{
    // The clamp lets loops over 1..m_Params index the five-element arrays directly, as SaveXML
    // does with m_rawParam.
    m_Params = std::clamp(count, 0, kMaxParams);
}

std::shared_ptr<repVariable> repMethodInfo::Param(int index) const
{
    return validSlot(index) ? m_Param[static_cast<std::size_t>(index - 1)] : nullptr;
}

void repMethodInfo::SetParam(int index, const std::shared_ptr<repVariable>& variable)
{
    if (validSlot(index)) {
        m_Param[static_cast<std::size_t>(index - 1)] = variable;
        // Without this, a slot set to nullptr would still be saved with the ID text read earlier.
        m_rawParam[static_cast<std::size_t>(index - 1)].clear();
    }
}

bool repMethodInfo::IsConsistent() const
{
    for (int i = 1; i <= m_Params; ++i) {
        if (!Param(i))
            return false;
    }
    return true;
}

QString repMethodInfo::Label(bool symbolic) const
{
    if (!m_Method)
        return QString();
    QStringList arguments;
    for (int i = 1; i <= m_Params; ++i) {
        // With x (value 3) in slot 1 and slot 2, named dy, unset, a method Move gives
        // "Move(x,<dy>)" when symbolic and "Move(3,<dy>)" otherwise.
        if (auto variable = Param(i))
            arguments << (symbolic ? variable->Name() : variable->Value());
        else
            arguments << QStringLiteral("<") + m_Method->ParamName(i) + QStringLiteral(">");
    }
    return m_Method->Name() + QStringLiteral("(") + arguments.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString repMethodInfo::LoadXML(const repLSC& chart, const QDomElement& element, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    const QString objectID = xml::DescendantText(element, QStringLiteral("Object"));
    auto object = app.GetAppObjectByID(objectID);
    const QString methodText = xml::DescendantText(element, QStringLiteral("Method"));
    const auto methodID = xml::ParseInt(methodText);
    // The number is looked up within the object, so an unresolved object leaves the method
    // unresolved too.
    auto method = object && methodID ? object->GetMethodByID(*methodID) : nullptr;

    std::array<std::shared_ptr<repVariable>, kMaxParams> params;
    std::array<QString, kMaxParams> rawParams;
    int count = 0;
    const QDomElement parameters = xml::FirstDescendant(element, QStringLiteral("Parameters"));
    if (!parameters.isNull()) {
        const repSymbolTable& table = ChartHooks::Get().SymbolTable();
        for (int i = 1; i <= kMaxParams; ++i) {
            const QDomElement param = xml::FirstDescendant(parameters, QStringLiteral("Param") + QString::number(i));
            // A gap does not end the search: with only Param1 and Param3 present, count becomes 3
            // and slot 2 stays unset with no kept text.
            if (param.isNull())
                continue;
            const auto id = xml::ParseInt(param.text());
            const auto slot = static_cast<std::size_t>(i - 1);
            params[slot] = id ? table.GetVariableByID(chart, *id) : nullptr;
            if (!params[slot])
                rawParams[slot] = param.text();
            count = i;
        }
    }
    m_AppObject = object;
    m_rawObject = object ? QString() : objectID;
    m_Method = method;
    m_rawMethod = method ? QString() : methodText;
    m_Param = params;
    m_rawParam = rawParams;
    m_Params = count;
    return QString();
}

void repMethodInfo::BindTo(const repApplication& app)
{
    // Both texts are taken before any member changes, because they are derived from the pointers
    // replaced below.
    const QString objectID = ObjectIDText();
    const QString methodText = MethodText();
    m_AppObject = app.GetAppObjectByID(objectID);
    m_rawObject = m_AppObject ? QString() : objectID;
    const auto number = xml::ParseInt(methodText);
    m_Method = m_AppObject && number ? m_AppObject->GetMethodByID(*number) : nullptr;
    m_rawMethod = m_Method ? QString() : methodText;
}

QString repMethodInfo::ObjectIDText() const
{
    return m_AppObject ? m_AppObject->ID() : m_rawObject;
}

QString repMethodInfo::MethodText() const
{
    return m_Method ? QString::number(m_Method->ID()) : m_rawMethod;
}

QDomElement repMethodInfo::SaveXML(QDomDocument& doc) const
{
    QDomElement info = doc.createElement(QStringLiteral("MethodInfo"));
    xml::AppendText(doc, info, QStringLiteral("Object"), ObjectIDText());
    xml::AppendText(doc, info, QStringLiteral("Method"), MethodText());
    QDomElement parameters = xml::AppendText(doc, info, QStringLiteral("Parameters"), QString());
    for (int i = 1; i <= m_Params; ++i) {
        auto variable = Param(i);
        xml::AppendText(doc, parameters, QStringLiteral("Param") + QString::number(i),
                        variable ? QString::number(variable->ID()) : m_rawParam[static_cast<std::size_t>(i - 1)]);
    }
    return info;
}

std::shared_ptr<repMethodInfo> repMethodInfo::Clone(const repLSC& target) const
{
    auto copy = std::make_shared<repMethodInfo>();
    copy->m_AppObject = m_AppObject;
    copy->m_Method = m_Method;
    copy->m_Params = m_Params;
    copy->m_rawObject = m_rawObject;
    copy->m_rawMethod = m_rawMethod;
    copy->m_rawParam = m_rawParam;
    // Runs over all five slots, since lowering m_Params does not empty the higher ones. The kept
    // texts are copied first; SetParam then clears only those of slots that receive a variable.
    for (int i = 1; i <= kMaxParams; ++i) {
        if (auto variable = Param(i))
            copy->SetParam(i, variable->Clone(target));
    }
    return copy;
}

bool repMethodInfo::UsesVariable(const repVariable& variable) const
{
    for (int i = 1; i <= m_Params; ++i) {
        auto param = Param(i);
        if (param && param->ID() == variable.ID())
            return true;
    }
    return false;
}

void repMethodInfo::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    // Copied up front because SetParam may release the last reference to the variable while the
    // loop still compares IDs.
    const int id = variable.ID();
    for (int i = 1; i <= m_Params; ++i) {
        auto param = Param(i);
        if (param && param->ID() == id)
            SetParam(i, replacement);
    }
}

} // namespace korrin
