/*
 * Holds a method's signature, builds its display label and reads and writes its XML element.
 * Parameters live in fixed arrays addressed from 1, with m_params telling how many count; Label
 * and SaveXML go by that number. LoadXML resolves type names through the application, while
 * SaveXML writes the names of the resolved types back.
 */
#include "application/repMethod.h"

#include "application/XmlItemReader.h"
#include "application/repApplication.h"
#include "application/repType.h"
#include "XmlUtil.h"
#include "core/mgrOptionsMgr.h"

#include <QDomDocument>
#include <QStringList>

#include <algorithm>

namespace korrin {

void repMethod::SetParams(int count)
{
    // A negative count becomes 0 and one too large becomes kMaxParams. The slots are not cleared,
    // so raising the count again brings back the earlier names and types.
    m_params = std::clamp(count, 0, kMaxParams);
}

QString repMethod::ParamName(int index) const
{
    return validSlot(index) ? m_paramNames[static_cast<std::size_t>(index - 1)] : QString();
}

void repMethod::SetParamName(int index, const QString& name)
{
    if (validSlot(index))
        m_paramNames[static_cast<std::size_t>(index - 1)] = name;
}

std::shared_ptr<repType> repMethod::ParamType(int index) const
{
    return validSlot(index) ? m_paramTypes[static_cast<std::size_t>(index - 1)] : nullptr;
}

void repMethod::SetParamType(int index, const std::shared_ptr<repType>& type)
{
    if (validSlot(index))
        m_paramTypes[static_cast<std::size_t>(index - 1)] = type;
}

QString repMethod::Label() const
{
    // Follows the user's current option, so the same method can give a different label after the
    // option changes.
    return Label(Singletons::Get<mgrOptionsMgr>().Options().ShowMethodParams());
}

QString repMethod::Label(bool showMethodParams) const
{
    // For a method "open" with parameters "a" and "b" the label is "open(a,b)"; with the names
    // switched off it is "open()", the same as for a method without parameters.
    QStringList names;
    if (showMethodParams) {
        for (int i = 1; i <= m_params; ++i)
            names << ParamName(i);
    }
    return m_name + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString repMethod::LoadXML(const QDomElement& element, repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("Method"));
    m_id = r.Int16(QStringLiteral("ID"));
    m_name = r.Text(QStringLiteral("Name"));
    m_description = r.OptText(QStringLiteral("Description")).value_or(QString());
    m_isOriginal = r.OptBool(QStringLiteral("IsOriginal")).value_or(true);
    m_synchronous = r.OptBool(QStringLiteral("Synchronous")).value_or(false);
    if (!r.Ok())
        return r.Error();
    // SaveXML leaves Params out for a method without parameters, so its absence is no fault; the
    // count and slots then stay as they are.
    const QDomElement params = r.Child(QStringLiteral("Params"));
    if (params.isNull())
        return QString();
    // Names first, types after every parameter was read, so a faulty
    // parameter shows no type warnings.
    std::array<QString, kMaxParams> typeNames;
    int count = 0;
    int index = 0;
    for (const QDomElement& param : xml::ChildElements(params)) {
        // Counts elements from 1 for the error text, so a fault in the third Param is reported as
        // item 3, while count is the 0-based slot to fill.
        ++index;
        // Surplus parameters are dropped without being read, and saving afterwards writes only
        // those kept.
        if (count >= kMaxParams)
            break;
        XmlItemReader p(param, QStringLiteral("Param"));
        const QString name = p.Text(QStringLiteral("ParamName"));
        const QString typeName = p.Text(QStringLiteral("ParamType"));
        if (!p.Ok()) {
            r.FailNested(QStringLiteral("Params"), index, p.Error());
            return r.Error();
        }
        m_paramNames[static_cast<std::size_t>(count)] = name;
        typeNames[static_cast<std::size_t>(count)] = typeName;
        ++count;
    }
    m_params = count;
    for (int i = 0; i < count; ++i)
        m_paramTypes[static_cast<std::size_t>(i)] = app.GetAppTypeByName(typeNames[static_cast<std::size_t>(i)], true);
    return QString();
}

QDomElement repMethod::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Method"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_description);
    xml::AppendBool(doc, e, QStringLiteral("IsOriginal"), m_isOriginal);
    xml::AppendBool(doc, e, QStringLiteral("Synchronous"), m_synchronous);
    if (m_params > 0) {
        QDomElement params = doc.createElement(QStringLiteral("Params"));
        for (int i = 1; i <= m_params; ++i) {
            QDomElement param = doc.createElement(QStringLiteral("Param"));
            xml::AppendText(doc, param, QStringLiteral("ParamName"), ParamName(i));
            const std::shared_ptr<repType> type = ParamType(i);
            // A parameter without a type object is written as "EngineVariant", so ParamType, which
            // LoadXML requires, is present for every parameter.
            xml::AppendText(doc, param, QStringLiteral("ParamType"),
                            type ? type->Name() : QStringLiteral("EngineVariant"));
            params.appendChild(param);
        }
        e.appendChild(params);
    }
    return e;
}

std::shared_ptr<repMethod> repMethod::Clone() const
{
    // The copy has its own names, flags and count and keeps the same ID, but shares the type
    // objects with this method.
    return std::make_shared<repMethod>(*this);
}

} // namespace korrin
