#include "model/ItemIndex.h"

#include "application/repApplication.h"
#include "application/repInitConfigurations.h"
#include "core/ItemDigest.h"
#include "core/Singletons.h"
#include "model/ReferenceDigest.h"
#include "model/clsAssumptionList.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QVarLengthArray>

#include <map>
#include <unordered_map>

namespace korrin {

namespace {

// What one holder's element is read with.
struct Reading {
    std::vector<AppItemUse>& out;
    QString where;
    int holder = 0;
    // The charts of a written specification by their IDs, for their
    // variables, which the file keeps apart from them.
    QHash<QString, QString> chartNames;
    // When set, each reference's text is rewritten to what it answers.
    const ItemIndex::RewriteUse* rewrite = nullptr;
};

// Where a reference stands: its user, its chart of the specification and
// the objects of that chart's lifelines by the lifelines' IDs.
struct Scope {
    QString user;
    QString chart;
    QHash<int, QString> lifelines;
};

// The elements a reading tells apart by their names.
enum class Tag {
    Other,
    Specification,
    Chart,
    Variable,
    Instance,
    Message,
    MethodInfo,
    FunctionInfo,
    CondSection,
    Assignment,
    DefaultAssumption,
    Configuration,
    ObjectConfig,
    Run,
    RunEvent,
    // Lists that name only the chart's own lifelines and elements, and its
    // notes: they hold no reference, and a chart's largest lists are passed
    // by.
    Passed,
};

Tag tagOf(const QString& name)
{
    static const QHash<QString, Tag> tags{
        {QStringLiteral("Specification"), Tag::Specification},
        {QStringLiteral("LSC"), Tag::Chart},
        {QStringLiteral("Variable"), Tag::Variable},
        {QStringLiteral("Instance"), Tag::Instance},
        {QStringLiteral("AbsInstance"), Tag::Instance},
        {QStringLiteral("Message"), Tag::Message},
        {QStringLiteral("MethodInfo"), Tag::MethodInfo},
        {QStringLiteral("FunctionInfo"), Tag::FunctionInfo},
        {QStringLiteral("CondSection"), Tag::CondSection},
        {QStringLiteral("Assignment"), Tag::Assignment},
        {QStringLiteral("DefaultAssumption"), Tag::DefaultAssumption},
        {QStringLiteral("Configuration"), Tag::Configuration},
        {QStringLiteral("ObjectConfig"), Tag::ObjectConfig},
        {QStringLiteral("Run"), Tag::Run},
        {QStringLiteral("RunEvent"), Tag::RunEvent},
        {QStringLiteral("InstanceLocations"), Tag::Passed},
        {QStringLiteral("InstanceIDs"), Tag::Passed},
        {QStringLiteral("Notes"), Tag::Passed},
    };
    return tags.value(name, Tag::Other);
}

// The children of an element that its reading takes, in one pass over
// them: the first child of each name asked for, and every child that holds
// elements of its own, in order. A child without elements of its own names
// nothing by itself (what a reference names is read by its parent), so it
// is passed by.
class Children {
public:
    static constexpr int kMaxFields = 4;

    template <std::size_t N>
    Children(const QDomElement& element, const char* const (&names)[N]) : m_count(static_cast<int>(N))
    {
        static_assert(N <= kMaxFields);
        for (int i = 0; i < m_count; ++i)
            m_names[i] = QLatin1String(names[i]);
        read(element);
    }
    explicit Children(const QDomElement& element) { read(element); }

    // The first child of the i-th name asked for; null when none.
    const QDomElement& Field(int i) const { return m_fields[i]; }
    QString Text(int i) const { return m_fields[i].text(); }
    bool Has(int i) const { return !m_fields[i].isNull(); }
    // The children that hold elements, in order.
    const QVarLengthArray<QDomElement, 16>& Holding() const { return m_holding; }

private:
    void read(const QDomElement& element)
    {
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!node.isElement())
                continue;
            QDomElement child = node.toElement();
            if (m_count > 0) {
                const QString name = child.tagName();
                for (int i = 0; i < m_count; ++i)
                    if (m_fields[i].isNull() && name == m_names[i]) {
                        m_fields[i] = child;
                        break;
                    }
            }
            if (holdsElements(child))
                m_holding.push_back(std::move(child));
        }
    }
    static bool holdsElements(const QDomElement& element)
    {
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
            if (node.isElement())
                return true;
        return false;
    }

    int m_count = 0;
    QLatin1String m_names[kMaxFields];
    QDomElement m_fields[kMaxFields];
    QVarLengthArray<QDomElement, 16> m_holding;
};

QString childText(const QDomElement& element, const char* name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// `field` is the element whose text the reference is: the item's ID for
// an item, the member's number for a member.
void add(Reading& r, const Scope& scope, AppItemKind kind, const QString& item, const QString& member,
         QDomElement field)
{
    // An empty ID names nothing; a member is kept even when its owner is
    // not known, as the file names it.
    if (item.isEmpty() && member.isEmpty())
        return;
    AppItemUse use;
    use.ref = AppItemRef{kind, item, member};
    use.user = r.where.isEmpty() ? scope.user : scope.user + QLatin1Char(' ') + r.where;
    if (r.rewrite) {
        if (field.isNull())
            return;
        if (const std::optional<QString> text = (*r.rewrite)(use)) {
            while (!field.firstChild().isNull())
                field.removeChild(field.firstChild());
            field.appendChild(field.ownerDocument().createTextNode(*text));
        }
        return;
    }
    use.chart = scope.chart;
    use.holder = r.holder;
    r.out.push_back(std::move(use));
}

// The object the property of a message or a run event belongs to: the
// sender's, or the receiver's when the User or the Env sends (as their
// readers find it).
QString propertyOwner(const QString& sender, const QString& receiver)
{
    return repRepository::IsUserOrEnv(sender) ? receiver : sender;
}

QString lifelineObject(const Scope& scope, const QString& text)
{
    const std::optional<int> id = xml::ParseInt(text);
    return id ? scope.lifelines.value(*id) : QString();
}

void walk(Reading& r, const QDomElement& element, const Scope& scope);

void walkAll(Reading& r, const Children& children, const Scope& scope)
{
    for (const QDomElement& child : children.Holding())
        walk(r, child, scope);
}

void readChart(Reading& r, const QDomElement& chart)
{
    static const char* const names[] = {"Name", "Instances"};
    const Children children(chart, names);
    Scope scope;
    const QString name = children.Text(0);
    scope.user = QStringLiteral("LSC ") + name;
    scope.chart = r.where.isEmpty() ? name : QString();
    static const char* const line[] = {"ID", "AppObjID"};
    for (QDomElement instance = children.Field(1).firstChildElement(); !instance.isNull();
         instance = instance.nextSiblingElement()) {
        const Children fields(instance, line);
        if (const std::optional<int> id = xml::ParseInt(fields.Text(0)))
            scope.lifelines.insert(*id, fields.Text(1));
    }
    walkAll(r, children, scope);
}

void readSpecification(Reading& r, const QDomElement& specification, const Scope& scope)
{
    for (const QDomElement& useCase : xml::ChildElements(specification.firstChildElement(QStringLiteral("UseCases"))))
        for (const QDomElement& chart : xml::ChildElements(useCase.firstChildElement(QStringLiteral("LSCs"))))
            if (const std::optional<int> number = xml::ParseInt(childText(chart, "ID")))
                r.chartNames.insert(repRepository::RepIndex(elem_type::kChart, *number), childText(chart, "Name"));
    walkAll(r, Children(specification), scope);
}

void readFunction(Reading& r, const QDomElement& function, const Scope& scope)
{
    static const char* const names[] = {"Func_Kind", "FuncLib_Name", "Implemented_Func"};
    const Children children(function, names);
    // Only a term of an implemented function names a function; without a
    // library's name it is the application's own.
    if (xml::ParseInt(children.Text(0)) != 3)
        return;
    const QString library = children.Text(1);
    if (children.Has(1))
        add(r, scope, AppItemKind::Library, library, QString(), children.Field(1));
    if (children.Has(2))
        add(r, scope, AppItemKind::Function, library, children.Text(2), children.Field(2));
}

// A scope of its own for the user the element names by its Name.
Scope named(const Scope& outer, const QString& user)
{
    Scope scope = outer;
    scope.user = user;
    scope.chart.clear();
    return scope;
}

void walk(Reading& r, const QDomElement& element, const Scope& scope)
{
    switch (tagOf(element.tagName())) {
    case Tag::Passed:
        return;
    case Tag::Specification:
        readSpecification(r, element, scope);
        return;
    case Tag::Chart:
        readChart(r, element);
        return;
    case Tag::Variable: {
        static const char* const names[] = {"LSCID", "TypeID", "strName"};
        const Children children(element, names);
        Scope own = scope;
        const auto chart = r.chartNames.constFind(children.Text(0));
        if (chart != r.chartNames.constEnd()) {
            own.user = QStringLiteral("LSC ") + chart.value();
            own.chart = r.where.isEmpty() ? chart.value() : QString();
        } else if (own.user.isEmpty()) {
            own.user = QStringLiteral("Variable ") + children.Text(2);
        }
        add(r, own, AppItemKind::Item, children.Text(1), QString(), children.Field(1));
        return;
    }
    case Tag::Instance: {
        static const char* const names[] = {"AppObjID"};
        const Children children(element, names);
        add(r, scope, AppItemKind::Item, children.Text(0), QString(), children.Field(0));
        walkAll(r, children, scope);
        return;
    }
    case Tag::Message: {
        static const char* const names[] = {"ToProperty", "FromInst", "ToInst"};
        const Children children(element, names);
        if (children.Has(0))
            add(r, scope, AppItemKind::Property,
                propertyOwner(lifelineObject(scope, children.Text(1)), lifelineObject(scope, children.Text(2))),
                children.Text(0), children.Field(0));
        walkAll(r, children, scope);
        return;
    }
    case Tag::MethodInfo: {
        static const char* const names[] = {"Object", "Method"};
        const Children children(element, names);
        const QString object = children.Text(0);
        add(r, scope, AppItemKind::Item, object, QString(), children.Field(0));
        if (children.Has(1))
            add(r, scope, AppItemKind::Method, object, children.Text(1), children.Field(1));
        return;
    }
    case Tag::FunctionInfo:
        readFunction(r, element, scope);
        return;
    case Tag::CondSection: {
        static const char* const names[] = {"ObjID", "PropID"};
        const Children children(element, names);
        const QString object = children.Text(0);
        add(r, scope, AppItemKind::Item, object, QString(), children.Field(0));
        if (children.Has(1))
            add(r, scope, AppItemKind::Property, object, children.Text(1), children.Field(1));
        walkAll(r, children, scope);
        return;
    }
    case Tag::Assignment: {
        static const char* const names[] = {"AppObjID", "Property"};
        const Children children(element, names);
        const QString object = children.Text(0);
        add(r, scope, AppItemKind::Item, object, QString(), children.Field(0));
        if (children.Has(1))
            add(r, scope, AppItemKind::Property, object, children.Text(1), children.Field(1));
        walkAll(r, children, scope);
        return;
    }
    case Tag::DefaultAssumption: {
        static const char* const names[] = {"Name"};
        const Children children(element, names);
        walkAll(r, children, named(scope, QStringLiteral("Default Assumption: ") + children.Text(0)));
        return;
    }
    case Tag::Configuration: {
        static const char* const names[] = {"Name"};
        const Children children(element, names);
        walkAll(r, children, named(scope, QStringLiteral("Jump Start ") + children.Text(0)));
        return;
    }
    case Tag::ObjectConfig: {
        static const char* const names[] = {"ObjID", "PropertyConfigs"};
        const Children children(element, names);
        const QString object = children.Text(0);
        add(r, scope, AppItemKind::Item, object, QString(), children.Field(0));
        for (const QDomElement& entry : xml::ChildElements(children.Field(1))) {
            const QDomElement number = entry.firstChildElement(QStringLiteral("PropID"));
            add(r, scope, AppItemKind::Property, object, number.text(), number);
        }
        return;
    }
    case Tag::Run: {
        static const char* const names[] = {"Name"};
        const Children children(element, names);
        walkAll(r, children, named(scope, QStringLiteral("Run ") + children.Text(0)));
        return;
    }
    case Tag::RunEvent: {
        static const char* const names[] = {"FromObjID", "ToObjID", "ToProperty", "Method"};
        const Children children(element, names);
        const QString sender = children.Text(0);
        const QString receiver = children.Text(1);
        add(r, scope, AppItemKind::Item, sender, QString(), children.Field(0));
        add(r, scope, AppItemKind::Item, receiver, QString(), children.Field(1));
        // An empty ToProperty names none, as the event's reader takes it.
        if (const QString property = children.Text(2); !property.trimmed().isEmpty())
            add(r, scope, AppItemKind::Property, propertyOwner(sender, receiver), property, children.Field(2));
        if (children.Has(3))
            add(r, scope, AppItemKind::Method, receiver, children.Text(3), children.Field(3));
        return;
    }
    case Tag::Other:
        walkAll(r, Children(element), scope);
        return;
    }
}

void readInto(const QDomElement& written, const QString& where, int holder, QHash<QString, QString> chartNames,
              std::vector<AppItemUse>& out)
{
    Reading r{out, where, holder, std::move(chartNames)};
    walk(r, written, Scope());
}

} // namespace

void ItemIndex::Follow(const QDomElement& written, const Rewrite& to)
{
    const RewriteUse byRef = [&to](const AppItemUse& use) { return to(use.ref); };
    FollowUses(written, byRef, QString());
}

void ItemIndex::FollowUses(const QDomElement& written, const RewriteUse& to, const QString& user)
{
    std::vector<AppItemUse> none;
    Reading r{none, QString(), kSpecification, {}};
    r.rewrite = &to;
    Scope scope;
    scope.user = user;
    walk(r, written, scope);
}

namespace {

// The names of the specification's charts by their IDs, as the reading of
// the written specification finds them from the IDs and names written.
QHash<QString, QString> chartNamesOf(const repSpecification& specification)
{
    QHash<QString, QString> names;
    for (const auto& chart : specification.AllLSCs())
        names.insert(repRepository::RepIndex(elem_type::kChart,
                                             repRepository::RevRepIndex(elem_type::kChart, chart->ID())),
                     chart->Name());
    return names;
}

// --- The parts kept between questions ---------------------------------------

struct Part {
    ItemDigest digest;
    std::vector<AppItemUse> uses;
};

struct ChartPart {
    std::weak_ptr<const repLSC> chart;
    Part part;
};

struct Kept {
    Part variables;
    Part jumpStarts;
    Part assumptions;
    // By the chart's address, while the chart is the one kept.
    std::unordered_map<const repLSC*, ChartPart> charts;
    std::map<int, Part> holders;
    long long partsRead = 0;
    std::size_t lastCount = 0;
};

Kept& kept()
{
    static Kept parts;
    return parts;
}

// The part read again when its digest changed; `read` fills its uses.
template <class Digest, class ReadPart>
const std::vector<AppItemUse>& refreshed(Part& part, Digest digest, ReadPart read)
{
    part.digest.Begin();
    digest(part.digest);
    if (part.digest.Finish()) {
        part.uses.clear();
        read(part.uses);
        part.digest.MarkRead();
        ++kept().partsRead;
    }
    return part.uses;
}

void append(std::vector<AppItemUse>& out, const std::vector<AppItemUse>& uses)
{
    out.insert(out.end(), uses.begin(), uses.end());
}

ChartPart& chartPart(const std::shared_ptr<repLSC>& chart)
{
    ChartPart& entry = kept().charts[chart.get()];
    if (entry.chart.owner_before(chart) || chart.owner_before(entry.chart) || entry.chart.expired()) {
        // A new chart, or another one at the address of one gone.
        entry.chart = chart;
        entry.part.digest.Clear();
        entry.part.uses.clear();
    }
    return entry;
}

// The parts of the repository's specification, in the order its writer
// writes them.
void specificationUses(const repSpecification& specification, std::vector<AppItemUse>& out)
{
    Kept& k = kept();
    append(out, refreshed(
                    k.variables, [&](ItemDigest& d) { ReferenceDigest::Variables(specification, d); },
                    [&](std::vector<AppItemUse>& uses) {
                        QDomDocument doc;
                        readInto(specification.SaveVariablesXML(doc), QString(), ItemIndex::kSpecification,
                                 chartNamesOf(specification), uses);
                    }));
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const std::shared_ptr<repUseCase> useCase = specification.UseCase(u);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c) {
            const std::shared_ptr<repLSC> chart = useCase->LSC(c);
            if (!chart)
                continue;
            append(out, refreshed(
                            chartPart(chart).part, [&](ItemDigest& d) { ReferenceDigest::Chart(*chart, d); },
                            [&](std::vector<AppItemUse>& uses) {
                                QDomDocument doc;
                                readInto(chart->SaveXML(doc), QString(), ItemIndex::kSpecification, {}, uses);
                            }));
        }
    }
    append(out, refreshed(
                    k.jumpStarts, [&](ItemDigest& d) { ReferenceDigest::JumpStarts(specification, d); },
                    [&](std::vector<AppItemUse>& uses) {
                        QDomDocument doc;
                        readInto(specification.InitConfigurations().SaveXML(doc), QString(),
                                 ItemIndex::kSpecification, {}, uses);
                    }));
    append(out, refreshed(
                    k.assumptions, [&](ItemDigest& d) { ReferenceDigest::Assumptions(specification, d); },
                    [&](std::vector<AppItemUse>& uses) {
                        QDomDocument doc;
                        readInto(specification.DefaultAssumptions().SaveXML(doc), QString(),
                                 ItemIndex::kSpecification, {}, uses);
                    }));
}

// The repository's specification, the work's own; null without one.
std::shared_ptr<repSpecification> workSpecification()
{
    return Singletons::Exists<repRepository>() ? Singletons::Get<repRepository>().Specification() : nullptr;
}

// The kept charts that are gone, and the holders that left.
void dropGone()
{
    Kept& k = kept();
    for (auto it = k.charts.begin(); it != k.charts.end();)
        it = it->second.chart.expired() ? k.charts.erase(it) : std::next(it);
    for (auto it = k.holders.begin(); it != k.holders.end();)
        it = ItemHolders::Find(it->first) ? std::next(it) : k.holders.erase(it);
}

} // namespace

void ItemIndex::Read(const QDomElement& written, const QString& where, int holder, std::vector<AppItemUse>& out)
{
    readInto(written, where, holder, {}, out);
}

std::vector<AppItemUse> ItemIndex::Uses()
{
    Kept& k = kept();
    std::vector<AppItemUse> out;
    // As many as the last question found: the answer is seldom longer.
    out.reserve(k.lastCount);
    // The repository's specification first: the work's own, refusing.
    if (const std::shared_ptr<repSpecification> specification = workSpecification())
        specificationUses(*specification, out);
    for (const auto& [id, holder] : ItemHolders::All()) {
        if (!holder->write)
            continue;
        const int number = id;
        // A structured binding is not captured by name (clang refuses it).
        const auto heldBy = holder;
        const auto read = [heldBy, number](std::vector<AppItemUse>& uses) {
            heldBy->write([&uses, number](const QDomElement& written, const QString& where) {
                Read(written, where, number, uses);
            });
        };
        if (holder->digest) {
            append(out, refreshed(k.holders[id], holder->digest, read));
        } else {
            read(out);
            ++k.partsRead;
        }
    }
    dropGone();
    k.lastCount = out.size();
    return out;
}

std::vector<AppItemUse> ItemIndex::UsesReadAfresh()
{
    std::vector<AppItemUse> out;
    if (const std::shared_ptr<repSpecification> specification = workSpecification()) {
        QDomDocument doc;
        Read(specification->SaveXML(doc), QString(), kSpecification, out);
    }
    for (const auto& [id, holder] : ItemHolders::All()) {
        if (!holder->write)
            continue;
        const int number = id;
        holder->write([&out, number](const QDomElement& written, const QString& where) {
            Read(written, where, number, out);
        });
    }
    return out;
}

bool ItemIndex::Reads(const repSpecification& specification)
{
    return workSpecification().get() == &specification;
}

long long ItemIndex::PartsRead()
{
    return kept().partsRead;
}

void ItemIndex::Forget()
{
    Kept& k = kept();
    k.variables = Part();
    k.jumpStarts = Part();
    k.assumptions = Part();
    k.charts.clear();
    k.holders.clear();
}

QString ItemIndex::Label(const AppItemRef& ref)
{
    switch (ref.kind) {
    case AppItemKind::Item:
        return ref.item;
    case AppItemKind::Property:
        return QStringLiteral("property %1 of %2").arg(ref.member, ref.item);
    case AppItemKind::Method:
        return QStringLiteral("method %1 of %2").arg(ref.member, ref.item);
    case AppItemKind::Library:
        return QStringLiteral("library %1").arg(ref.item);
    case AppItemKind::Function:
        return QStringLiteral("function %1 of %2")
            .arg(ref.member, ref.item.isEmpty() ? QStringLiteral("the application's own library") : ref.item);
    }
    return ref.item;
}

namespace {

ItemIndex::ReadingScope*& openReading()
{
    static ItemIndex::ReadingScope* open = nullptr;
    return open;
}

} // namespace

ItemIndex::ReadingScope::ReadingScope() : m_previous(openReading())
{
    openReading() = this;
}

ItemIndex::ReadingScope::~ReadingScope()
{
    openReading() = m_previous;
}

void ItemIndex::NoteRead(const QDomElement& element)
{
    ReadingScope* scope = openReading();
    if (!scope)
        return;
    const std::size_t before = scope->m_uses.size();
    Read(element, QString(), kSpecification, scope->m_uses);
    const QString chart = element.tagName() == QLatin1String("Variable") ? childText(element, "LSCID") : QString();
    scope->m_variableCharts.resize(before);
    scope->m_variableCharts.resize(scope->m_uses.size(), chart);
}

void ItemIndex::NoteChartRead(const std::shared_ptr<repLSC>& chart)
{
    ReadingScope* scope = openReading();
    if (!scope || !chart)
        return;
    // The chart's part stands while the chart reads as it does now.
    Part& part = chartPart(chart).part;
    part.digest.Begin();
    ReferenceDigest::Chart(*chart, part.digest);
    part.digest.Finish();
    part.uses = ReferenceDigest::ChartUses(*chart);
    part.digest.MarkRead();
    ++kept().partsRead;
    scope->m_uses.insert(scope->m_uses.end(), part.uses.begin(), part.uses.end());
    scope->m_variableCharts.resize(scope->m_uses.size());
}

QStringList ItemIndex::Dangling(const ReadingScope& read, const repSpecification& specification,
                                const repApplication& app)
{
    QStringList lines;
    if (app.GUIObjects() == 0 && app.IntObjects() == 0 && app.Classes() == 0)
        return lines;
    // Each reference is looked up once.
    QHash<AppItemRef, bool> known;
    for (std::size_t i = 0; i < read.m_uses.size(); ++i) {
        const AppItemUse& use = read.m_uses[i];
        // A function is found by its library's name once the library loads;
        // what the program numbers is told.
        if (use.ref.kind == AppItemKind::Library || use.ref.kind == AppItemKind::Function)
            continue;
        auto found = known.find(use.ref);
        if (found == known.end())
            found = known.insert(use.ref, !app.Describe(use.ref).isEmpty());
        if (found.value())
            continue;
        QString user = use.user;
        if (const QString& chartID = read.m_variableCharts[i]; !chartID.isEmpty())
            if (const auto chart = specification.GetLSCByID(chartID))
                user = QStringLiteral("LSC ") + chart->Name();
        const QString line = user + QStringLiteral(": ") + Label(use.ref);
        if (!lines.contains(line))
            lines << line;
    }
    return lines;
}

} // namespace korrin
