/*
 * Builds the text of a random SMV model from a seed. Variables and definition names are drawn
 * first, because the guards written afterwards pick from both lists. Main is then written with its
 * process instances, starts, assignments and one property, followed by one module per process. The
 * same guard and assignment code serves main and modules; formals_ decides which names it prints,
 * so it must be set or cleared before each section. Every draw comes from one engine, so adding or
 * moving a draw changes the models that existing seeds give.
 */
#include "RandomModels.h"

#include <algorithm>
#include <random>
#include <vector>

namespace korrin::smvcheck::test {

namespace {

struct Var {
    std::string name;
    std::string decl;                 // as declared, repeats included
    std::vector<std::string> values;  // distinct, as written
    bool numeric = false;             // every value a number
    bool range = false;
    // Inclusive bounds, used only where range is set; assignment() relies on them to keep steps
    // inside the domain.
    int low = 0, high = 0;
};

// Good for one model: Model() appends to vars_ and defines_, so a second call on the same object
// would declare names such as d0 twice.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    std::string Model()
    {
        // At least three variables, and atom() needs at least one: with none it would ask pick()
        // for the empty interval 0 to -1.
        const int nVars = pick(3, 5);
        for (int k = 0; k < nVars; ++k)
            vars_.push_back(variable(k));
        const int nDefines = pick(1, 3);
        for (int k = 0; k < nDefines; ++k)
            defines_.push_back("d" + std::to_string(k));
        const int nProcesses = pick(1, 3);

        std::string text = "-- random model\n\nMODULE main\n\nDEFINE\n\n";
        // Passing k as the number of visible definitions lets definition k read only d0 to d(k-1),
        // so definitions cannot form a cycle. For d0 none is visible, and atom() writes the
        // constant 1 instead.
        for (int k = 0; k < nDefines; ++k) {
            // Definitions may read earlier ones and the next state.
            const std::string g = guard(true, k);
            text += defines_[static_cast<std::size_t>(k)]
                + (chance(50) ? " := case\n  " + g + " : 1;\n  1 : 0;\nesac;\n\n" : " := " + g + ";\n\n");
        }
        text += "VAR\n\n";
        for (const Var& v : vars_)
            text += v.name + " : " + v.decl + ";\n";
        // Each process gets every variable and definition, in its own order
        // and under names of its own.
        std::vector<std::vector<int>> orders;
        for (int p = 0; p < nProcesses; ++p) {
            std::vector<int> order;
            // One index covers both lists, variables first: with 3 variables and 2 definitions, 0
            // to 2 are variables, 3 is d0 and 4 is d1.
            for (std::size_t k = 0; k < vars_.size() + defines_.size(); ++k)
                order.push_back(static_cast<int>(k));
            std::shuffle(order.begin(), order.end(), rng_);
            // Kept because the module header and body are written later and must match the
            // argument order of this instance.
            orders.push_back(order);
            text += "p" + std::to_string(p) + " : process M" + std::to_string(p) + "(";
            for (std::size_t k = 0; k < order.size(); ++k)
                text += (k > 0 ? ", " : "") + actual(order[k]);
            text += ");\n";
        }
        text += "\nASSIGN\n\n";
        for (const Var& v : vars_) {
            const int r = pick(0, 9);
            // Half the variables on average get one start value and a fifth a choice of two, which
            // may be the same value drawn twice. The rest get no init, so they start anywhere in
            // their domain.
            if (r < 5)
                text += "init(" + v.name + ") := " + oneOf(v.values) + ";\n";
            else if (r < 7)
                text += "init(" + v.name + ") := {" + oneOf(v.values) + ", " + oneOf(v.values) + "};\n";
        }
        // Main assigns a variable now and then.
        formals_.clear();
        for (std::size_t v = 0; v < vars_.size(); ++v)
            if (chance(25))
                text += assignment(vars_[v], static_cast<int>(v));
        // The property over one state, in main's scope.
        text += chance(50) ? "\nINVARSPEC\n( " + guard(false, 0) + " )\n" : "\nSPEC\n\nAG( " + guard(false, 0) + ")\n";
        for (int p = 0; p < nProcesses; ++p) {
            const std::vector<int>& order = orders[static_cast<std::size_t>(p)];
            formals_.assign(vars_.size() + defines_.size(), std::string());
            // Inverts the shuffle, from position to index. With order {2, 0, 1}, index 2 is passed
            // first and becomes f0, index 0 becomes f1 and index 1 becomes f2.
            for (std::size_t k = 0; k < order.size(); ++k)
                formals_[static_cast<std::size_t>(order[k])] = "f" + std::to_string(k);
            text += "\nMODULE M" + std::to_string(p) + "(";
            for (std::size_t k = 0; k < order.size(); ++k)
                text += (k > 0 ? ", " : "") + std::string("f") + std::to_string(k);
            text += ")\n\n";
            if (chance(40))
                text += "DEFINE\n\nlocal := " + guard(true, static_cast<int>(defines_.size())) + ";\n\n";
            text += "ASSIGN\n\n";
            for (std::size_t v = 0; v < vars_.size(); ++v)
                if (chance(60))
                    text += assignment(vars_[v], static_cast<int>(v));
            formals_.clear();
        }
        return text;
    }

private:
    // Both ends are included, and low must not exceed high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    const std::string& oneOf(const std::vector<std::string>& v)
    {
        return v[static_cast<std::size_t>(pick(0, static_cast<int>(v.size()) - 1))];
    }

    // The suffix k keeps names distinct even when two variables are of the same kind.
    Var variable(int k)
    {
        Var v;
        switch (pick(0, 4)) {
        case 0:
            v.name = "b" + std::to_string(k);
            v.decl = "boolean";
            v.values = {"0", "1"};
            v.numeric = true;
            v.range = true;
            v.low = 0;
            v.high = 1;
            break;
        case 1:
            v.name = "r" + std::to_string(k);
            // Low is at most 0 and high at least 1, so a range always has two or more values and a
            // step up or down is possible.
            v.low = pick(-1, 0);
            v.high = pick(1, 2);
            v.decl = std::to_string(v.low) + " .. " + std::to_string(v.high);
            for (int x = v.low; x <= v.high; ++x)
                v.values.push_back(std::to_string(x));
            v.numeric = true;
            v.range = true;
            break;
        case 2:
            v.name = "e" + std::to_string(k);
            v.decl = "{red, green, blue, green}";
            v.values = {"red", "green", "blue"};
            break;
        case 3:
            v.name = "m" + std::to_string(k);
            v.decl = "{N_A,3, 5, 3}";
            v.values = {"N_A", "3", "5"};
            break;
        default:
            v.name = "n" + std::to_string(k);
            // Numeric but not a range: the gaps mean that adding 1 to 2 would leave the domain, so
            // assignment() only gives it listed values.
            v.decl = "{2, 4, 6}";
            v.values = {"2", "4", "6"};
            v.numeric = true;
            break;
        }
        return v;
    }

    std::string actual(int k) const
    {
        return k < static_cast<int>(vars_.size()) ? vars_[static_cast<std::size_t>(k)].name
                                                  : defines_[static_cast<std::size_t>(k) - vars_.size()];
    }

    // The name of variable or definition k where the text stands: its own
    // name in main, the formal parameter inside a module.
    std::string ref(int k) const
    {
        return formals_.empty() ? actual(k) : formals_[static_cast<std::size_t>(k)];
    }

    std::string varRef(std::size_t v, bool next) const
    {
        const std::string n = ref(static_cast<int>(v));
        return next ? "next(" + n + ")" : n;
    }

    // With allowNext false and no definitions visible, the result reads the current state only.
    // The property needs both, since a definition may itself contain next().
    std::string atom(bool allowNext, int definesVisible)
    {
        const std::size_t v = static_cast<std::size_t>(pick(0, static_cast<int>(vars_.size()) - 1));
        const Var& var = vars_[v];
        const bool next = allowNext && chance(40);
        switch (pick(0, 6)) {
        case 0:
            return varRef(v, next) + " = " + oneOf(var.values);
        case 1:
            return varRef(v, next) + " != " + oneOf(var.values);
        case 2:
            // The mixed enumeration also gets order comparisons, although it is not marked
            // numeric; symbolic ones fall back to equality.
            if (var.numeric || var.values[0] == "N_A")
                return varRef(v, next) + (chance(50) ? " < " : " >= ") + std::to_string(pick(-1, 5));
            return varRef(v, next) + " = " + oneOf(var.values);
        case 3:
            if (definesVisible > 0) {
                const int d = pick(0, definesVisible - 1);
                return ref(static_cast<int>(vars_.size()) + d) + (chance(50) ? " = 1" : "");
            }
            return "1";
        case 4:
            // Takes the first other variable with an identical declaration, so -1 .. 1 is not
            // compared with 0 .. 2. Without a match the comparison is with a constant.
            for (std::size_t w = 0; w < vars_.size(); ++w)
                if (w != v && vars_[w].decl == var.decl)
                    return varRef(v, next) + " = " + varRef(w, allowNext && chance(40));
            return varRef(v, next) + " = " + oneOf(var.values);
        case 5:
            return chance(50) ? "TRUE" : "0";
        default:
            return "!(" + varRef(v, next) + " = " + oneOf(var.values) + ")";
        }
    }

    std::string guard(bool allowNext, int definesVisible)
    {
        std::string g = atom(allowNext, definesVisible);
        const int more = pick(0, 2);
        // Joins up to three atoms, bracketing what is already there so that mixed & and | group
        // from the left.
        for (int k = 0; k < more; ++k)
            g = (chance(50) ? "(" + g + ") & " : "(" + g + ") | ") + atom(allowNext, definesVisible);
        return chance(20) ? "! (" + g + ")" : g;
    }

    std::string assignment(const Var& var, int index)
    {
        const std::size_t v = static_cast<std::size_t>(index);
        const std::string self = formals_.empty() ? var.name : ref(index);
        std::string text = "next(" + self + ") :=  case\n";
        const int clauses = pick(1, 3);
        const int visible = static_cast<int>(defines_.size());
        for (int k = 0; k < clauses; ++k) {
            std::string g = guard(true, visible);
            std::string value;
            const int r = pick(0, 4);
            // The added bound stops the step at the edge: for -1 .. 1 the clause needs a value
            // below 1, so the sum is at most 1. The guard is bracketed because & binds tighter
            // than |, and the bound would otherwise cover only its last part.
            if (r == 0 && var.range && var.high > var.low) {
                g = "(" + g + ") & " + varRef(v, false) + " < " + std::to_string(var.high);
                value = varRef(v, false) + "+ 1";
            } else if (r == 1 && var.range && var.high > var.low) {
                g = "(" + g + ") & " + varRef(v, false) + " > " + std::to_string(var.low);
                value = varRef(v, false) + " - 1";
            } else if (r == 2) {
                // Both values come from the domain and may be equal. Draws 0 and 1 on a variable
                // that is not a range skip this and take a single value.
                value = "{" + oneOf(var.values) + ", " + oneOf(var.values) + "}";
            } else {
                value = oneOf(var.values);
            }
            text += "  " + g + " : " + value + ";\n";
        }
        // The default clause keeps the current value, so the case has a result when no guard above
        // holds.
        return text + "  1 : " + self + " ;\nesac; \n\n";
    }

    std::mt19937 rng_;
    std::vector<Var> vars_;
    std::vector<std::string> defines_;
    // Indexed like actual(), variables then definitions, not by parameter position; empty while
    // main is written.
    std::vector<std::string> formals_;
};

} // namespace

// A fresh Generator per call, so no state carries over from one model to the next.
std::string RandomModel(std::uint32_t seed)
{
    return Generator(seed).Model();
}

} // namespace korrin::smvcheck::test
