/*
 * Builds the checked model out of a parsed program and answers what a name means in it.
 * Model::build works in a fixed order: the module table, main's variables and process instances,
 * the rules on names, the assignments, then the properties; the later steps use what the earlier
 * ones filled in. Processes, assignments and properties keep pointers into program_, so the syntax
 * must stay in place as long as the model lives. Process 0 is main throughout, and Resolve relies
 * on that to choose the scope of a name. The first broken rule throws, so no half-built model
 * reaches a caller.
 */
#include "SmvModel.h"

#include "SmvParser.h"

#include <algorithm>

namespace korrin::smvcheck {

bool Variable::HasSymbols() const
{
    return std::any_of(values.begin(), values.end(), [](const Value& v) { return v.IsSym(); });
}

// True for a boolean too, as its domain is the numbers 0 and 1.
bool Variable::HasNumbers() const
{
    return std::any_of(values.begin(), values.end(), [](const Value& v) { return v.IsInt(); });
}

std::string Variable::DomainText() const
{
    if (kind == VarDecl::Kind::Boolean)
        return "boolean";
    // The parser refuses a range whose high end is below its low end, so there is a first and a
    // last value.
    if (kind == VarDecl::Kind::Range)
        return values.front().Text() + " .. " + values.back().Text();
    std::string text = "{";
    for (std::size_t k = 0; k < values.size(); ++k)
        text += (k > 0 ? ", " : "") + values[k].Text();
    return text + "}";
}

std::string Property::Text() const
{
    const std::string body = "(" + Render(*decl->formula) + ")";
    return decl->kind == SpecDecl::Kind::Always ? "AG " + body : body;
}

Model Model::FromText(std::string_view text, const ModelLimits& limits)
{
    // The limits serve twice: the parser counts declarations while it reads, and build also checks
    // the size of the domains.
    return FromProgram(ParseModel(text, limits), limits);
}

Model Model::FromProgram(Program program, const ModelLimits& limits)
{
    Model model;
    // Moved in before build runs, because build stores pointers into program_.
    model.program_ = std::move(program);
    model.build(limits);
    return model;
}

int Model::VariableIndex(std::string_view name) const
{
    // The map's transparent comparison finds a string_view without making a string. A process
    // instance has no entry, so its name gives -1 too.
    const auto it = variableIndex_.find(name);
    return it == variableIndex_.end() ? -1 : it->second;
}

namespace {

[[noreturn]] void fail(Position where, const std::string& message)
{
    throw InputError(where, message);
}

} // namespace

void Model::build(const ModelLimits& limits)
{
    std::map<std::string, const ModuleDecl*> modules;
    for (const ModuleDecl& m : program_.modules) {
        // emplace adds nothing when the name is taken, which shows a second declaration.
        if (!modules.emplace(m.name, &m).second)
            fail(m.where, "the module " + m.name + " is declared twice");
    }
    const auto mainIt = modules.find("main");
    // front() below needs at least one module; a parsed file has one, as the reader refuses a text
    // without any.
    if (mainIt == modules.end())
        fail(program_.modules.front().where, "the model has no MODULE main");
    const ModuleDecl& main = *mainIt->second;
    if (!main.params.empty())
        fail(main.where, "MODULE main takes no parameters");

    // Variables and process instances of main.
    Process mainProcess;
    mainProcess.name = "main";
    mainProcess.where = main.where;
    mainProcess.module = &main;
    // main takes index 0 before any instance is added; Resolve and the assignments below depend on
    // it.
    processes_.push_back(std::move(mainProcess));
    std::set<std::string> mainNames;
    for (const VarDecl& v : main.vars) {
        // Instance names go in as well, so a variable, an instance and, further down, a definition
        // of main cannot share a name.
        if (!mainNames.insert(v.name).second)
            fail(v.where, v.name + " is declared twice");
        if (v.kind == VarDecl::Kind::Process) {
            const auto it = modules.find(v.module);
            if (it == modules.end())
                fail(v.moduleWhere, "no MODULE " + v.module + " is declared");
            // Together with the rule below that only main declares variables, this keeps processes
            // one level deep.
            if (it->second == &main)
                fail(v.moduleWhere, "main cannot be a process of itself");
            const ModuleDecl& m = *it->second;
            if (m.params.size() != v.actuals.size())
                fail(v.moduleWhere, "the module " + m.name + " takes " + std::to_string(m.params.size())
                                        + " parameters; " + v.name + " gives " + std::to_string(v.actuals.size()));
            // processes_ already holds main, which does not count: with a limit of 1000, main and
            // 1000 instances fit.
            if (processes_.size() > limits.maxProcesses)
                throw ResourceError("the model has more than " + std::to_string(limits.maxProcesses) + " processes");
            Process p;
            p.name = v.name;
            p.where = v.where;
            p.module = &m;
            // Pairs formals and actuals by place: for a module m(a, b) run as m(x, y), a maps to x
            // and b to y.
            for (std::size_t k = 0; k < m.params.size(); ++k)
                p.actuals[m.params[k]] = v.actuals[k];
            processes_.push_back(std::move(p));
            continue;
        }
        Variable var;
        var.name = v.name;
        var.where = v.where;
        var.kind = v.kind;
        if (v.kind == VarDecl::Kind::Boolean) {
            var.values = {Value::Int(0), Value::Int(1)};
        } else if (v.kind == VarDecl::Kind::Range) {
            // The test is on high - low, one less than the number of values: with a limit of
            // 65536, 0 .. 65535 passes and 0 .. 65536 is refused.
            if (static_cast<std::uint64_t>(v.high - v.low) >= limits.maxDomain)
                throw ResourceError("the range of " + v.name + " has more than " + std::to_string(limits.maxDomain)
                                    + " values");
            // The domain is reserved before it is made: many wide ranges
            // are refused at the first that does not fit.
            const std::size_t size = static_cast<std::size_t>(v.high - v.low) + 1;
            held_.Add(size * sizeof(Value));
            var.values.reserve(size);
            for (std::int64_t x = v.low; x <= v.high; ++x)
                var.values.push_back(Value::Int(x));
        } else {
            // A repeated value is one value.
            std::set<Value> seen;
            for (const Value& value : v.values) {
                if (seen.insert(value).second) {
                    held_.Add(sizeof(Value) + value.Symbol().size());
                    var.values.push_back(value);
                }
                // Gathers the symbols of all variables, for the name rules below and for Resolve.
                if (value.IsSym())
                    constants_.insert(value.Symbol());
            }
            if (var.values.size() > limits.maxDomain)
                throw ResourceError("the enumeration of " + v.name + " has more than "
                                    + std::to_string(limits.maxDomain) + " values");
        }
        if (variables_.size() >= limits.maxVariables)
            throw ResourceError("the model has more than " + std::to_string(limits.maxVariables) + " variables");
        // The size before push_back is the place the variable is about to take.
        variableIndex_[var.name] = static_cast<int>(variables_.size());
        variables_.push_back(std::move(var));
    }

    // Definitions, and the rules on the names of every module. A value of an
    // enumeration is one constant for the whole model: a variable,
    // parameter or definition of the same name would make every use of it
    // ambiguous.
    auto notAConstant = [&](const std::string& name, Position where) {
        if (constants_.count(name))
            fail(where, "'" + name + "' names both a variable, parameter or definition and an enumeration value");
    };
    // Runs only now because constants_ must be complete: an enumeration may stand after the
    // variable whose name it clashes with.
    for (const Variable& v : variables_)
        notAConstant(v.name, v.where);
    for (const ModuleDecl& m : program_.modules) {
        if (&m != &main && !m.vars.empty())
            fail(m.vars.front().where, "variables are declared in MODULE main; " + m.name + " declares "
                                           + m.vars.front().name);
        std::set<std::string> names;
        for (std::size_t k = 0; k < m.params.size(); ++k) {
            if (!names.insert(m.params[k]).second)
                fail(m.paramWhere[k], "the module " + m.name + " names the parameter " + m.params[k] + " twice");
            notAConstant(m.params[k], m.paramWhere[k]);
        }
        // main has no parameters, so the assignment drops nothing; its definitions are then tested
        // against its variables and instances.
        if (&m == &main)
            names = mainNames;
        for (const DefineDecl& d : m.defines) {
            if (!names.insert(d.name).second)
                fail(d.where, d.name + " is declared twice");
            notAConstant(d.name, d.where);
        }
    }
    for (Process& p : processes_) {
        // Names are unique within a module by now, so no definition overwrites another.
        for (const DefineDecl& d : p.module->defines)
            p.defines[d.name] = &d;
    }

    // Assignments: each names a variable of main, directly or through a
    // parameter, at most once per process for next() and once in all for
    // init().
    std::map<int, Position> initialised;
    for (std::size_t pi = 0; pi < processes_.size(); ++pi) {
        Process& p = processes_[pi];
        // A module's assignments belong to every process of it; main's to
        // main.
        for (const AssignDecl& a : p.module->assigns) {
            // Only main resolves a variable directly. Another process reaches one through a
            // parameter: if a is bound to the plain name x, next(a) assigns x. An actual such as x
            // + 1 names nothing to assign and is refused.
            const Resolved r = Resolve(static_cast<int>(pi), a.target);
            int variable = -1;
            if (r.kind == Resolved::Kind::Variable) {
                variable = r.variable;
            } else if (r.kind == Resolved::Kind::Parameter && r.actual->kind == ExprKind::Name) {
                const Resolved actual = Resolve(0, r.actual->name);
                if (actual.kind == Resolved::Kind::Variable)
                    variable = actual.variable;
            }
            if (variable < 0)
                fail(a.where, a.target + " is not a variable and cannot be assigned");
            if (a.kind == AssignDecl::Kind::Next) {
                // Keyed by the variable and not by the name written, so a module run as m(x, x)
                // that assigns both next(a) and next(b) is refused.
                if (!p.nexts.emplace(variable, &a).second)
                    fail(a.where, "next(" + a.target + ") is assigned twice in " + p.module->name);
            } else {
                // Unlike nexts, this map spans all processes. When two of them bind the same
                // variable, the init() keeps the scope of the first.
                const auto [it, added] = initialised.emplace(variable, a.where);
                if (!added) {
                    // Two processes of one module share its init(): one is
                    // enough, twice in the text is an error.
                    if (it->second.line == a.where.line && it->second.column == a.where.column)
                        continue;
                    fail(a.where, "init(" + a.target + ") is assigned twice");
                }
                inits_.push_back(InitAssign{variable, static_cast<int>(pi), &a});
            }
        }
    }

    // Properties: main's once, a module's once per process of it.
    for (const ModuleDecl& m : program_.modules) {
        if (m.specs.empty())
            continue;
        bool instantiated = false;
        // A module run by three processes gives three properties for each of its specs, each read
        // in the scope of its own process.
        for (std::size_t pi = 0; pi < processes_.size(); ++pi) {
            if (processes_[pi].module != &m)
                continue;
            instantiated = true;
            for (const SpecDecl& s : m.specs)
                properties_.push_back(Property{static_cast<int>(pi), &s});
        }
        // Refused rather than passed over, or the property would go unanswered without a word.
        if (!instantiated)
            fail(m.specs.front().where, "this property stands in MODULE " + m.name + ", which no process runs");
    }
}

// Looks a name up in the scope of one process, whose index is not range checked. main sees its
// variables; another process sees its parameters instead and reaches main's variables only through
// them. Definitions come next and the model-wide constants last. The rules in build leave no name
// in two of these groups, so the order hides nothing. A name found nowhere comes back as Unknown,
// not as an exception.
Resolved Model::Resolve(int process, const std::string& name) const
{
    Resolved r;
    const Process& p = processes_[static_cast<std::size_t>(process)];
    if (process == 0) {
        if (const int v = VariableIndex(name); v >= 0) {
            r.kind = Resolved::Kind::Variable;
            r.variable = v;
            return r;
        }
    } else if (const auto it = p.actuals.find(name); it != p.actuals.end()) {
        r.kind = Resolved::Kind::Parameter;
        r.actual = it->second;
        return r;
    }
    if (const auto it = p.defines.find(name); it != p.defines.end()) {
        r.kind = Resolved::Kind::Define;
        r.process = process;
        r.define = it->second;
        return r;
    }
    if (constants_.count(name)) {
        r.kind = Resolved::Kind::Constant;
        return r;
    }
    return r;
}

} // namespace korrin::smvcheck
