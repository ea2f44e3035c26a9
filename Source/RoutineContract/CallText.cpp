#include "CallText.h"

#include "XmlMarkupCheck.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace korrin::contract {

namespace {

// The text escaped for element content; false when it is not UTF-8 or holds
// a character a call text cannot carry.
bool appendEscaped(std::string& out, const std::string& value)
{
    const QString text = QString::fromStdString(value);
    // Bytes that are not UTF-8 come back changed from the round trip.
    if (text.toStdString() != value)
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (!IsXmlCharacter(c))
            return false;
    }
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A parser turns a bare carriage return into a line feed.
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return true;
}

bool appendElement(std::string& out, const std::string& name, const std::string& value)
{
    if (value.empty()) {
        out += '<' + name + "/>";
        return true;
    }
    out += '<' + name + '>';
    if (!appendEscaped(out, value))
        return false;
    out += "</" + name + '>';
    return true;
}

} // namespace

std::string WriteFunctionInfo(const std::string& funcName, const std::vector<std::string>& params)
{
    std::string out = "<Function_Info>";
    if (!appendElement(out, "Func_Name", funcName))
        return {};
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!appendElement(out, "Param" + std::to_string(i + 1), params[i]))
            return {};
    }
    out += "</Function_Info>";
    return out;
}

std::optional<FuncInfoType> FunctionInfo(const std::string& FuncXML)
{
    // One streaming pass: the first Function_Info element, and inside it the
    // first Func_Name and ParamN (at any depth), each with all the text
    // below it, blanks included. A text that is not well-formed XML fails
    // the call, whatever was read before the fault.
    // Markup a parser would take long over is refused before it parses.
    XmlMarkupCheck<char> check;
    if (!check.Feed(FuncXML.data(), FuncXML.size()))
        return std::nullopt;
    constexpr int kValues = MAX_PARAMS + 1; // 0: Func_Name, i: Param i
    struct Value {
        int depth = -1; // the depth at which it is open; -1 when not open
        bool seen = false;
        QString text;
    };
    Value values[kValues];
    QXmlStreamReader reader(QString::fromStdString(FuncXML));
    int depth = 0;
    int infoDepth = -1; // the depth of the Function_Info element while open
    bool infoSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = reader.name();
            if (infoDepth < 0) {
                if (!infoSeen && name == QLatin1String("Function_Info")) {
                    infoSeen = true;
                    infoDepth = depth;
                }
                break;
            }
            int index = -1;
            if (name == QLatin1String("Func_Name"))
                index = 0;
            else if (name.size() == 6 && name.startsWith(QLatin1String("Param")) && name[5] >= QLatin1Char('1')
                     && name[5] <= QLatin1Char('0' + MAX_PARAMS))
                index = name[5].unicode() - '0';
            if (index >= 0 && !values[index].seen) {
                values[index].seen = true;
                values[index].depth = depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            for (Value& v : values) {
                if (v.depth == depth)
                    v.depth = -1;
            }
            if (infoDepth == depth)
                infoDepth = -1;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            for (Value& v : values) {
                if (v.depth >= 0)
                    v.text += reader.text();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !infoSeen || !values[0].seen)
        return std::nullopt;
    FuncInfoType result;
    result.FuncName = values[0].text.toStdString();
    for (int i = 1; i <= MAX_PARAMS; ++i)
        result.Params[static_cast<std::size_t>(i)] = values[i].text.toStdString();
    return result;
}

} // namespace korrin::contract
