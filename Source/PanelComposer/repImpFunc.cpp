/*
 * Converts an implemented function between its fields and an Implemented_Function element. LoadXML
 * fills the single values first, then two parallel arrays of parameter names and types that share
 * the count m_params. SaveXML walks the same arrays back out through ParamName and ParamType, so a
 * name and its type stay paired by their position.
 */
#include "PanelComposer/repImpFunc.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"

#include <QDomDocument>

namespace korrin::panelcomposer {

// Parameters are numbered from 1, and LoadXML leaves slot 0 unwritten. An index below 0 or above
// kMaxParams gives an empty string; the inclusive upper bound requires the arrays to have
// kMaxParams + 1 slots.
QString repImpFunc::ParamName(int index) const
{
    return index >= 0 && index <= kMaxParams ? m_paramNames[static_cast<std::size_t>(index)] : QString();
}

QString repImpFunc::ParamType(int index) const
{
    return index >= 0 && index <= kMaxParams ? m_paramTypes[static_cast<std::size_t>(index)] : QString();
}

QString repImpFunc::LoadXML(const QDomElement& element)
{
    XmlItemReader r(element, QStringLiteral("Implemented_Function"));
    m_id = r.Text(QStringLiteral("ID"));
    m_name = r.Text(QStringLiteral("Name"));
    m_description = r.Text(QStringLiteral("Description"));
    m_returnType = r.Text(QStringLiteral("ReturnType"));
    // Descriptions spell the routine's element ENGImplementedName, the
    // descriptors of function libraries EngImplementedName: both are read.
    strImpName = r.OptText(QStringLiteral("ENGImplementedName"))
                     .value_or(r.OptText(QStringLiteral("EngImplementedName")).value_or(QString()));
    m_isBinaryOp = r.OptBool(QStringLiteral("BinaryOp")).value_or(false);
    // A failure among the single values ends the load before any parameter is stored.
    if (!r.Ok())
        return r.Error();
    const QDomElement params = r.Child(QStringLiteral("Params"));
    for (const QDomElement& param : xml::ChildElements(params)) {
        // The limit is tested before the element is parsed, so exactly kMaxParams parameters pass
        // and the next one fails the load.
        if (m_params >= kMaxParams) {
            r.Fail(QStringLiteral("it has more than %1 parameters.").arg(kMaxParams));
            break;
        }
        XmlItemReader p(param, QStringLiteral("Param"));
        const QString name = p.Text(QStringLiteral("ParamName"));
        const QString type = p.Text(QStringLiteral("ParamType"));
        if (!p.Ok()) {
            // The position reported counts from 1: with two parameters stored, a bad third one is
            // reported as 3.
            r.FailNested(QStringLiteral("Params"), m_params + 1, p.Error());
            break;
        }
        // The count moves only after both texts were read, so a failed Param leaves no half-filled
        // slot within it.
        ++m_params;
        m_paramNames[static_cast<std::size_t>(m_params)] = name;
        m_paramTypes[static_cast<std::size_t>(m_params)] = type;
    }
    return r.Error();
}

QDomElement repImpFunc::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Implemented_Function"));
    xml::AppendText(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    // Only this spelling is written, so a routine read from EngImplementedName comes back out as
    // ENGImplementedName.
    xml::AppendText(doc, e, QStringLiteral("ENGImplementedName"), strImpName);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_description);
    xml::AppendBool(doc, e, QStringLiteral("BinaryOp"), m_isBinaryOp);
    xml::AppendText(doc, e, QStringLiteral("ReturnType"), m_returnType);
    QDomElement params = doc.createElement(QStringLiteral("Params"));
    for (int i = 1; i <= m_params; ++i) {
        QDomElement param = doc.createElement(QStringLiteral("Param"));
        xml::AppendText(doc, param, QStringLiteral("ParamName"), ParamName(i));
        xml::AppendText(doc, param, QStringLiteral("ParamType"), ParamType(i));
        params.appendChild(param);
    }
    e.appendChild(params);
    return e;
}

} // namespace korrin::panelcomposer
