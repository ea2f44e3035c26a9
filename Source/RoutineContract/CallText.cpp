#include "CallText.h"

#include <QDomDocument>
#include <QString>

namespace korrin::contract {

namespace {

// Depth-first search below `parent` for the first element named `name`.
QDomElement firstDescendant(const QDomNode& parent, const QString& name)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        QDomElement e = n.toElement();
        if (e.tagName() == name)
            return e;
        QDomElement inner = firstDescendant(e, name);
        if (!inner.isNull())
            return inner;
    }
    return {};
}

} // namespace

std::string WriteFunctionInfo(const std::string& funcName, const std::vector<std::string>& params)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Function_Info"));
    QDomElement name = doc.createElement(QStringLiteral("Func_Name"));
    name.appendChild(doc.createTextNode(QString::fromStdString(funcName)));
    root.appendChild(name);
    for (std::size_t i = 0; i < params.size(); ++i) {
        QDomElement p = doc.createElement(QStringLiteral("Param") + QString::number(i + 1));
        if (!params[i].empty())
            p.appendChild(doc.createTextNode(QString::fromStdString(params[i])));
        root.appendChild(p);
    }
    doc.appendChild(root);
    return doc.toString(-1).toStdString();
}

std::optional<FuncInfoType> FunctionInfo(const std::string& FuncXML)
{
    QDomDocument doc;
    // A text that is not well-formed XML fails the call: the parser may have
    // built part of the document before it met the fault, so its partial
    // content is not read.
    if (!doc.setContent(QString::fromStdString(FuncXML)))
        return std::nullopt;
    QDomElement info = firstDescendant(doc, QStringLiteral("Function_Info"));
    if (info.isNull())
        return std::nullopt;
    QDomElement name = firstDescendant(info, QStringLiteral("Func_Name"));
    if (name.isNull())
        return std::nullopt;
    FuncInfoType result;
    result.FuncName = name.text().toStdString();
    for (int i = 1; i <= MAX_PARAMS; ++i) {
        QDomElement p = firstDescendant(info, QStringLiteral("Param") + QString::number(i));
        if (!p.isNull())
            result.Params[static_cast<std::size_t>(i)] = p.text().toStdString();
    }
    return result;
}

} // namespace korrin::contract
