/*
 * Labels, evaluates, loads and saves a function term, which is a text function, the identity or a
 * call of a library function, applied to variables in numbered slots. A library function is held
 * both as a pointer and as the texts naming its library and number. boundFunction reconciles the
 * two: it keeps the pointer while its library is loaded and otherwise looks the texts up again, so
 * a term survives its library being unloaded and loaded anew. Labelling, saving and calling go
 * through it. Slots work alike: a variable ID that did not resolve is kept as text and written
 * back on saving.
 */
#include "application/repFunctionInfo.h"
#include "application/FunctionValue.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace korrin {

namespace {


// The number of a function as a term file names it: a repository ID of
// element type 9 ("ID9002" is 2) or a 16-bit decimal number.
std::optional<int> functionNumber(const QString& text)
{
    // The ID form is tested first, since its letters would not parse as a number. Plain numbers
    // outside -32768..32767, such as 40000, name no function.
    if (repRepository::ElemType(text) == elem_type::kFunctionLibrary)
        return repRepository::RevRepIndex(elem_type::kFunctionLibrary, text);
    const std::optional<int> n = xml::ParseInt(text);
    if (!n || *n < -32768 || *n > 32767)
        return std::nullopt;
    return n;
}

std::shared_ptr<repApplication> application()
{
    return Singletons::Get<repRepository>().Application();
}

// The library holding the function, when it is still one of the
// application's loaded libraries.
std::shared_ptr<repFuncLib> loadedLibrary(const repImpFunc& function)
{
    std::shared_ptr<repFuncLib> lib = function.FuncLib();
    // The library itself is compared, not just its ID, so a function of a dropped library does not
    // count as loaded when another library now has that ID.
    if (!lib || application()->GetFuncLibByID(lib->ID()) != lib)
        return nullptr;
    return lib;
}

} // namespace

std::shared_ptr<repImpFunc> repFunctionInfo::ImpFunc() const
{
    return boundFunction();
}

void repFunctionInfo::SetImpFunc(const std::shared_ptr<repImpFunc>& function)
{
    // Pointer and texts are set together, so that boundFunction can find the function again by
    // library name and number once the pointer's library is gone. Variables already in the slots
    // stay; only the count follows the function. A null function clears the reference and sets the
    // count to 0.
    m_ImpFunc = function;
    m_Params = function ? function->Params() : 0;
    m_hasRef = static_cast<bool>(function);
    m_libNamed = m_hasRef;
    const std::shared_ptr<repFuncLib> lib = function ? function->FuncLib() : nullptr;
    m_libRef = lib ? lib->Name() : QString();
    m_funcRef = function ? QString::number(function->ID()) : QString();
}

void repFunctionInfo::SetParams(int count)
{
    m_Params = std::clamp(count, 0, kMaxParams);
}

std::shared_ptr<repVariable> repFunctionInfo::Param(int index) const
{
    return validSlot(index) ? m_Param[static_cast<std::size_t>(index - 1)] : nullptr;
}

void repFunctionInfo::SetParam(int index, const std::shared_ptr<repVariable>& variable)
{
    if (!validSlot(index))
        return;
    // Slots are numbered from 1 and stored from 0. The kept ID text goes even when `variable` is
    // null; otherwise SaveXML would write the old ID for a slot that was emptied.
    m_Param[static_cast<std::size_t>(index - 1)] = variable;
    m_paramRef[static_cast<std::size_t>(index - 1)].clear();
}

QString repFunctionInfo::ParamRef(int index) const
{
    return validSlot(index) ? m_paramRef[static_cast<std::size_t>(index - 1)] : QString();
}

std::shared_ptr<repImpFunc> repFunctionInfo::boundFunction() const
{
    // The pointer alone is not enough, as it can outlive its library's place in the application.
    if (m_ImpFunc && loadedLibrary(*m_ImpFunc))
        return m_ImpFunc;
    if (!m_hasRef)
        return nullptr;
    const std::shared_ptr<repApplication> app = application();
    // A term read without a library name refers to the GUI application's own library. The lookup
    // is repeated on later calls while it fails, so a library loaded after the term is picked up.
    // A failed lookup leaves the old pointer in place, which Label falls back on.
    const std::shared_ptr<repFuncLib> lib = m_libNamed ? app->GetFuncLibByName(m_libRef) : app->GUIFuncLib();
    const std::optional<int> number = functionNumber(m_funcRef);
    std::shared_ptr<repImpFunc> function = lib && number ? lib->GetImpFuncByID(*number) : nullptr;
    if (function)
        m_ImpFunc = function;
    return function;
}

bool repFunctionInfo::IsConsistent() const
{
    if (m_FuncKind != kImpFunc)
        return true;
    // A reference by text is enough here; whether its library is loaded is not checked.
    // ApplyFunction tests that separately.
    if (!m_ImpFunc && !m_hasRef)
        return false;
    for (int i = 1; i <= m_Params; ++i) {
        if (!Param(i))
            return false;
    }
    return true;
}

QString repFunctionInfo::paramText(int index, bool symbolic, const repImpFunc* function) const
{
    // A set slot shows the variable's name or its present value. An unset one shows a placeholder
    // for library functions only: the parameter's name in angle brackets, or <Param2> for slot 2
    // when the function is unknown.
    if (const std::shared_ptr<repVariable> variable = Param(index))
        return symbolic ? variable->Name() : variable->Value();
    if (m_FuncKind != kImpFunc)
        return QString();
    if (function)
        return QStringLiteral("<") + function->ParamName(index) + QStringLiteral(">");
    return QStringLiteral("<Param") + QString::number(index) + QStringLiteral(">");
}

QString repFunctionInfo::Label(bool symbolic) const
{
    switch (m_FuncKind) {
    case kStringFunc:
        if (!m_WithParams)
            return m_StringFunc;
        return m_StringFunc + QStringLiteral("(") + paramText(1, symbolic, nullptr) + QStringLiteral(")");
    case kIdentity:
        if (!Param(1))
            return QStringLiteral("Identity()");
        return QStringLiteral("Identity(") + paramText(1, symbolic, nullptr) + QStringLiteral(")");
    case kImpFunc: {
        // A function whose library was unloaded still labels by its name.
        std::shared_ptr<repImpFunc> function = boundFunction();
        if (!function)
            function = m_ImpFunc;
        QString name;
        if (function) {
            name = function->Name();
            // An operator stands between its two operands, as in "a + b", and uses slots 1 and 2
            // whatever the count says.
            if (function->IsBinaryOp())
                return paramText(1, symbolic, function.get()) + QLatin1Char(' ') + name + QLatin1Char(' ')
                    + paramText(2, symbolic, function.get());
        } else if (m_hasRef) {
            // Not loaded: the reference the term was read with.
            name = (m_libNamed ? m_libRef : repFuncLib::GuiAppName()) + QLatin1Char(':') + m_funcRef;
        } else {
            return QString();
        }
        // For a term naming function 3 of library Calc, not loaded and with two unset slots, this
        // gives "Calc:3(<Param1>,<Param2>)".
        QStringList params;
        for (int i = 1; i <= m_Params; ++i)
            params << paramText(i, symbolic, function.get());
        return name + QStringLiteral("(") + params.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    default:
        return QString();
    }
}

QString repFunctionInfo::LoadXML(const repLSC& chart, const QDomElement& element)
{
    const std::optional<int> kind = xml::ParseInt(xml::DescendantText(element, QStringLiteral("Func_Kind")));
    if (!kind)
        return QStringLiteral("The function term has no readable Func_Kind.");

    // Read into a fresh term that replaces this one as a whole at the end, so no slot or reference
    // of the earlier content remains. An unreadable kind has returned by now and left the term as
    // it was.
    repFunctionInfo read;
    read.m_FuncKind = *kind;
    if (*kind == kStringFunc) {
        read.m_StringFunc = xml::DescendantText(element, QStringLiteral("String_Func"));
        read.m_WithParams = xml::ParseBool(xml::DescendantText(element, QStringLiteral("With_Params"))).value_or(false);
    } else if (*kind == kImpFunc) {
        const QDomElement lib = xml::FirstDescendant(element, QStringLiteral("FuncLib_Name"));
        const QDomElement function = xml::FirstDescendant(element, QStringLiteral("Implemented_Func"));
        // Whether the element exists is kept apart from its text: a missing library name selects
        // the GUI application's library, and saving an unresolved term must leave the element out
        // again.
        read.m_libNamed = !lib.isNull();
        read.m_libRef = lib.text();
        read.m_hasRef = !function.isNull();
        read.m_funcRef = function.text();
        // Called for its side effect: it stores the function's pointer if the library is loaded,
        // so that the label can still show the name after an unload.
        read.boundFunction();
    }
    const QDomElement parameters = xml::FirstDescendant(element, QStringLiteral("Parameters"));
    if (!parameters.isNull()) {
        const repSymbolTable& table = ChartHooks::Get().SymbolTable();
        for (int i = 1; i <= kMaxParams; ++i) {
            const QDomElement param = xml::FirstDescendant(parameters, QStringLiteral("Param") + QString::number(i));
            if (param.isNull())
                continue;
            const std::optional<int> id = xml::ParseInt(param.text());
            // The ID text must be stored after SetParam, which clears it.
            read.SetParam(i, id ? table.GetVariableByID(chart, *id) : nullptr);
            if (!read.Param(i))
                read.m_paramRef[static_cast<std::size_t>(i - 1)] = param.text().trimmed();
            // The count ends as the highest slot present: with Param1 and Param3 in the file it is
            // 3, and slot 2 stays unset.
            read.m_Params = i;
        }
    }
    *this = read;
    return QString();
}

repFunctionInfo::WrittenCall repFunctionInfo::Call() const
{
    WrittenCall call;
    if (m_FuncKind != kImpFunc)
        return call;
    const std::shared_ptr<repImpFunc> function = boundFunction();
    const std::shared_ptr<repFuncLib> lib = function ? function->FuncLib() : nullptr;
    // A bound function is written with its library's present name and its own number, not with the
    // texts read. A term read without a library name therefore gains one once it is bound.
    if (function && lib) {
        call.library = true;
        call.libraryName = lib->Name();
        call.function = true;
        call.functionText = xml::NumberText(function->ID());
    } else if (m_hasRef) {
        // Written back as it was read.
        call.library = m_libNamed;
        call.libraryName = m_libRef;
        call.function = true;
        call.functionText = m_funcRef;
    }
    return call;
}

QDomElement repFunctionInfo::SaveXML(QDomDocument& doc) const
{
    QDomElement info = doc.createElement(QStringLiteral("FunctionInfo"));
    xml::AppendNumber(doc, info, QStringLiteral("Func_Kind"), m_FuncKind);
    if (m_FuncKind == kStringFunc) {
        xml::AppendText(doc, info, QStringLiteral("String_Func"), m_StringFunc);
        xml::AppendBool(doc, info, QStringLiteral("With_Params"), m_WithParams);
    } else if (m_FuncKind == kImpFunc) {
        const WrittenCall call = Call();
        if (call.library)
            xml::AppendText(doc, info, QStringLiteral("FuncLib_Name"), call.libraryName);
        if (call.function)
            xml::AppendText(doc, info, QStringLiteral("Implemented_Func"), call.functionText);
    }
    // Each slot up to the count gets an element, even an empty one, because LoadXML derives the
    // count from the elements it finds.
    QDomElement parameters = xml::AppendText(doc, info, QStringLiteral("Parameters"), QString());
    for (int i = 1; i <= m_Params; ++i) {
        // An unset slot is written empty, so that it reads back unset; one
        // read with a variable ID that did not resolve keeps that ID.
        const std::shared_ptr<repVariable> variable = Param(i);
        xml::AppendText(doc, parameters, QStringLiteral("Param") + QString::number(i),
                        variable ? QString::number(variable->ID()) : ParamRef(i));
    }
    return info;
}

QString repFunctionInfo::ApplyFunction() const
{
    switch (m_FuncKind) {
    case kStringFunc:
        if (!m_WithParams)
            return m_StringFunc;
        // A text function is not computed: f applied to a variable of value 5 gives the text
        // "f(5)", and "f()" when the slot is unset.
        return m_StringFunc + QStringLiteral("(") + (Param(1) ? Param(1)->Value() : QString()) + QStringLiteral(")");
    case kIdentity:
        return Param(1) ? Param(1)->Value() : QString();
    case kImpFunc: {
        const std::shared_ptr<repImpFunc> function = boundFunction();
        const std::shared_ptr<repFuncLib> lib = function ? function->FuncLib() : nullptr;
        // An unset slot would otherwise reach the library as an empty value, as CreateXMLForGUIApp
        // does not refuse it.
        if (!lib || !IsConsistent())
            return NotAvailableValue();
        QDomDocument doc;
        const QDomElement call = CreateXMLForGUIApp(doc);
        if (call.isNull())
            return NotAvailableValue();
        doc.appendChild(call);
        return lib->ApplyImpFunction(xml::DocumentText(doc));
    }
    default:
        return QString();
    }
}

QDomElement repFunctionInfo::CreateXMLForGUIApp(QDomDocument& doc) const
{
    QDomElement call = doc.createElement(QStringLiteral("Function_Info"));
    const std::shared_ptr<repImpFunc> function = boundFunction();
    const QString name = function ? function->Name() : QString();
    // The call travels as XML text, so a name or value with a character XML cannot carry yields a
    // null element, which ApplyFunction turns into the not-available value.
    if (!xml::UnwritableCharacter(name).isEmpty())
        return QDomElement();
    xml::AppendText(doc, call, QStringLiteral("Func_Name"), name);
    for (int i = 1; i <= m_Params; ++i) {
        const std::shared_ptr<repVariable> variable = Param(i);
        const QString value = variable ? variable->Value() : QString();
        if (!xml::UnwritableCharacter(value).isEmpty())
            return QDomElement();
        xml::AppendText(doc, call, QStringLiteral("Param") + QString::number(i), value);
    }
    return call;
}

std::shared_ptr<repFunctionInfo> repFunctionInfo::Clone(const repLSC& chart) const
{
    auto copy = std::make_shared<repFunctionInfo>(*this);
    // The copied term still shares its variables with this one, so each is replaced by a clone.
    // The loop covers all slots, not just those up to the count, since lowering the count leaves
    // variables in the slots above it. The library function stays shared.
    for (int i = 1; i <= kMaxParams; ++i) {
        const std::shared_ptr<repVariable> variable = Param(i);
        if (variable)
            copy->SetParam(i, variable->Clone(chart));
    }
    return copy;
}

bool repFunctionInfo::UsesVariable(const repVariable& variable) const
{
    for (int i = 1; i <= m_Params; ++i) {
        const std::shared_ptr<repVariable> param = Param(i);
        // Variables are matched by ID, so another object with the same ID counts as the same
        // variable.
        if (param && param->ID() == variable.ID())
            return true;
    }
    return false;
}

void repFunctionInfo::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    // The ID is copied first because `variable` may be an object that only these slots keep alive;
    // replacing it in one slot could destroy it before the next is compared. A null replacement
    // empties the matching slots.
    const int id = variable.ID();
    for (int i = 1; i <= m_Params; ++i) {
        const std::shared_ptr<repVariable> param = Param(i);
        if (param && param->ID() == id)
            SetParam(i, replacement);
    }
}

} // namespace korrin
