/*
 * Converts one function's texts between memory and its XML element. Read collects into a local
 * ImpFuncElement and moves it over this object once the values before Params are sound, while its
 * reader r holds the fault to return. Write builds a detached element and leaves the object
 * unchanged.
 */
#include "application/ImpFuncElement.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"

#include <QDomDocument>

namespace korrin {

QString ImpFuncElement::Read(const QDomElement& element, const Rules& rules, int room)
{
    XmlItemReader r(element, QStringLiteral("Implemented_Function"));
    ImpFuncElement read;
    read.id = r.Int16(QStringLiteral("ID"));
    read.name = r.Text(QStringLiteral("Name"));
    if (rules.impNameRequired)
        read.impName = r.Text(QStringLiteral("EngImplementedName"));
    read.description = r.Text(QStringLiteral("Description"));
    read.binaryOp = r.OptBool(QStringLiteral("BinaryOp"));
    read.returnType = r.Text(QStringLiteral("ReturnType"));
    // ENGImplementedName wins when both spellings are present; with neither, the name becomes
    // empty.
    if (!rules.impNameRequired)
        read.impName = r.OptText(QStringLiteral("ENGImplementedName"))
                           .value_or(r.OptText(QStringLiteral("EngImplementedName")).value_or(QString()));
    if (!r.Ok())
        return r.Error();
    // Set before the parameters, so a fault among them still hands the head values to the caller.
    read.headRead = true;
    int index = 0;
    for (const QDomElement& param : xml::ChildElements(r.Child(QStringLiteral("Params")))) {
        ++index;
        // Tested before the parameter is read: with room 2, the third Param ends the loop, as a
        // fault only under tooManyParamsFail.
        if (static_cast<int>(read.params.size()) >= room) {
            if (rules.tooManyParamsFail)
                r.Fail(QStringLiteral("it has more than %1 parameters.").arg(kMaxParams));
            break;
        }
        XmlItemReader p(param, QStringLiteral("Param"));
        QString paramName = p.Text(QStringLiteral("ParamName"));
        QString paramType = p.Text(QStringLiteral("ParamType"));
        if (!p.Ok()) {
            // The index counts from 1, so a fault in the second Param is reported with 2.
            r.FailNested(QStringLiteral("Params"), index, p.Error());
            break;
        }
        read.params.emplace_back(std::move(paramName), std::move(paramType));
    }
    *this = std::move(read);
    return r.Error();
}

QDomElement ImpFuncElement::Write(QDomDocument& doc, Layout layout) const
{
    QDomElement e = doc.createElement(QStringLiteral("Implemented_Function"));
    // A missing BinaryOp is written as false, so nullopt does not survive a write and a new read.
    const bool binary = binaryOp.value_or(false);
    xml::AppendNumber(doc, e, QStringLiteral("ID"), id);
    xml::AppendText(doc, e, QStringLiteral("Name"), name);
    if (layout == Layout::Description) {
        // This spelling does not satisfy a Read with impNameRequired, which asks for
        // EngImplementedName.
        xml::AppendText(doc, e, QStringLiteral("ENGImplementedName"), impName);
        xml::AppendText(doc, e, QStringLiteral("Description"), description);
        xml::AppendBool(doc, e, QStringLiteral("BinaryOp"), binary);
        xml::AppendText(doc, e, QStringLiteral("ReturnType"), returnType);
    } else {
        xml::AppendText(doc, e, QStringLiteral("Description"), description);
        xml::AppendText(doc, e, QStringLiteral("EngImplementedName"), impName);
        xml::AppendText(doc, e, QStringLiteral("ReturnType"), returnType);
        xml::AppendBool(doc, e, QStringLiteral("BinaryOp"), binary);
    }
    QDomElement list = doc.createElement(QStringLiteral("Params"));
    // Vector order becomes element order, and kMaxParams is not applied here.
    for (const auto& [paramName, paramType] : params) {
        QDomElement param = doc.createElement(QStringLiteral("Param"));
        xml::AppendText(doc, param, QStringLiteral("ParamName"), paramName);
        xml::AppendText(doc, param, QStringLiteral("ParamType"), paramType);
        list.appendChild(param);
    }
    e.appendChild(list);
    return e;
}

} // namespace korrin
