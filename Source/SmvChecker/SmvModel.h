// A model read and checked for its structure: the state variables with
// their domains, the processes (main first, then one per process instance
// of main), their definitions, initial and next-state assignments, and the
// properties, with the rules that every name obeys. Expressions stay as
// the parser read them; the encoder resolves their names through Resolve.
#pragma once

#include "SmvAst.h"
#include "SmvValue.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korrin::smvcheck {

// Bounds that keep a model within what the checker can hold.
struct ModelLimits {
    std::size_t maxDomain = 1u << 16;  // values of one variable
    std::size_t maxVariables = 4000;
    std::size_t maxProcesses = 1000;
};

struct Variable {
    std::string name;
    Position where;
    VarDecl::Kind kind = VarDecl::Kind::Boolean;
    std::vector<Value> values;  // the domain, each value once, as declared
    bool HasSymbols() const;
    bool HasNumbers() const;
    // "0 .. 5", "boolean" or "{a, b}" for messages.
    std::string DomainText() const;
};

struct Process {
    std::string name;                 // "main" or the instance name
    Position where;
    const ModuleDecl* module = nullptr;
    std::map<std::string, ExprPtr> actuals;              // formal name -> actual, in main's scope
    std::map<std::string, const DefineDecl*> defines;    // of its module
    std::map<int, const AssignDecl*> nexts;              // variable -> next(x) := ...
};

struct InitAssign {
    int variable = -1;
    int process = 0;  // the scope of its expression
    const AssignDecl* decl = nullptr;
};

struct Property {
    int process = 0;  // the scope of its formula
    const SpecDecl* decl = nullptr;
    // "AG (p)" or "(p)" as the answer repeats it.
    std::string Text() const;
};

// What a name stands for in a process.
struct Resolved {
    enum class Kind { Unknown, Variable, Define, Parameter, Constant };
    Kind kind = Kind::Unknown;
    int variable = -1;                 // Variable
    int process = 0;                   // Define: the process whose definition it is
    const DefineDecl* define = nullptr;
    ExprPtr actual;                    // Parameter: resolve in main (process 0)
};

class Model {
public:
    // Reads a model's text. Throws InputError (with position) or
    // ResourceError (a limit reached).
    static Model FromText(std::string_view text, const ModelLimits& limits = {});
    static Model FromProgram(Program program, const ModelLimits& limits = {});

    Model(Model&&) = default;
    Model& operator=(Model&&) = default;

    const Program& Syntax() const { return program_; }
    const std::vector<Variable>& Variables() const { return variables_; }
    int VariableIndex(std::string_view name) const;
    const std::vector<Process>& Processes() const { return processes_; }
    const std::vector<InitAssign>& Inits() const { return inits_; }
    const std::vector<Property>& Properties() const { return properties_; }
    // Every symbolic value of an enumeration.
    const std::set<std::string>& Constants() const { return constants_; }

    Resolved Resolve(int process, const std::string& name) const;

private:
    Model() = default;
    void build(const ModelLimits& limits);

    Program program_;
    std::vector<Variable> variables_;
    std::map<std::string, int, std::less<>> variableIndex_;
    std::vector<Process> processes_;
    std::vector<InitAssign> inits_;
    std::vector<Property> properties_;
    std::set<std::string> constants_;
    Reservation held_;  // the domains' bytes in the table budget
};

} // namespace korrin::smvcheck
