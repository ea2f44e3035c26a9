/*
 * Reads one implemented function from its XML element and answers for its parameters by 1-based
 * index. LoadXML fills the name and type arrays and their count, and ParamName and ParamType go by
 * that count, so a slot past it reads as empty or null. Type names turn into type objects through
 * the application, which needs to hold its types by then.
 */
#include "application/repImpFunc.h"

#include "application/XmlItemReader.h"
#include "application/repApplication.h"
#include "application/repType.h"
#include "XmlUtil.h"

namespace korrin {

QString repImpFunc::ParamName(int index) const
{
    if (index < 1 || index > m_params)
        return QString();
    return m_paramNames[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<repType> repImpFunc::ParamType(int index) const
{
    if (index < 1 || index > m_params)
        return nullptr;
    return m_paramTypes[static_cast<std::size_t>(index - 1)];
}

QString repImpFunc::LoadXML(const QDomElement& element, repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("Implemented_Function"));
    // The reader is asked for faults only after several reads, so a failed load has already
    // overwritten these fields.
    m_id = r.Int16(QStringLiteral("ID"));
    m_name = r.Text(QStringLiteral("Name"));
    m_description = r.Text(QStringLiteral("Description"));
    if (const auto v = r.OptBool(QStringLiteral("BinaryOp")))
        m_isBinaryOp = *v;
    const QString returnTypeName = r.Text(QStringLiteral("ReturnType"));
    if (!r.Ok())
        return r.Error();
    std::array<QString, kMaxParams> typeNames;
    int count = 0;
    const QDomElement params = r.Child(QStringLiteral("Params"));
    if (!params.isNull()) {
        int index = 0;
        for (const QDomElement& param : xml::ChildElements(params)) {
            ++index;
            // Parameters past kMaxParams end the loop unread, so a fault in one of them is not
            // reported.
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
    }
    // Types are looked up once the element has read without fault: the
    // result type first, then each parameter's, one warning per unknown name.
    m_returnType = app.GetAppTypeByName(returnTypeName, true);
    // A faulty Param returns before this point and leaves the previous count standing.
    m_params = count;
    for (int i = 0; i < count; ++i)
        m_paramTypes[static_cast<std::size_t>(i)] = app.GetAppTypeByName(typeNames[static_cast<std::size_t>(i)], true);
    return QString();
}

} // namespace korrin
