// Whether a whole model file is well formed, in the dialect the model
// writer writes: MODULE main with its DEFINE, VAR and ASSIGN sections and
// one process per object, then the object modules with their ASSIGN
// sections. MalformedModel reads the text as a small parser of that
// dialect does and names every fault with its line:
// - a line the dialect cannot read (an unbalanced parenthesis, a clause
//   without "guard : value;", an operator without an operand on each side,
//   a case not closed by "esac", an empty set);
// - the next-state blocks of main and of every module as the block helper
//   reads them (MalformedBlocks), blanks made single first, since the
//   writer keeps some fixed texts with double blanks;
// - an identifier used that main does not declare (or define), or that is
//   no parameter of its module; a value that no domain of the model holds;
// - an identifier declared (or defined, or a parameter) twice;
// - a variable assigned twice (init or next) in one module;
// - an initial value outside its variable's domain;
// - a process whose module does not exist, or that passes an undeclared
//   actual parameter the module reads (a parameter the module never reads,
//   as the clock's "Time", is never evaluated and may name nothing).
// MalformedOrder checks an order file against its model: one declared
// variable per line, none twice, nothing else.
#pragma once

#include "SmvBlockCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korrin::test {

namespace model_check {

struct Token {
    enum Kind { Name, Number, Symbol, End } kind = End;
    QString text;
    int line = 0;
};

inline std::vector<Token> Tokenize(const QString& text, QStringList& faults)
{
    std::vector<Token> tokens;
    int line = 1;
    const int n = static_cast<int>(text.size());
    const auto isNameChar = [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c == QLatin1Char('#') || c == QLatin1Char('-');
    };
    for (int i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            ++line, ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if ((c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            tokens.push_back({Token::Name, text.mid(i, j - i), line});
            i = j;
        } else if (c.isDigit()) {
            int j = i + 1;
            while (j < n && text.at(j).isDigit())
                ++j;
            tokens.push_back({Token::Number, text.mid(i, j - i), line});
            i = j;
        } else {
            static const QStringList twos{":=", "..", "!=", "<=", ">="};
            const QString two = text.mid(i, 2);
            if (twos.contains(two)) {
                tokens.push_back({Token::Symbol, two, line});
                i += 2;
            } else if (QStringLiteral("(){},;:=<>&|!+-").contains(c)) {
                tokens.push_back({Token::Symbol, QString(c), line});
                ++i;
            } else {
                faults << QStringLiteral("line %1: a character the dialect has no use for: \"%2\"").arg(line).arg(c);
                ++i;
            }
        }
    }
    tokens.push_back({Token::End, QString(), line});
    return tokens;
}

// A variable's domain: a range, or a set of values (booleans are 0 .. 1).
struct Domain {
    bool range = false;
    int low = 0;
    int high = 0;
    QStringList values;
    bool Holds(const QString& value) const
    {
        if (!range)
            return values.contains(value);
        bool number = false;
        const int v = value.toInt(&number);
        return number && v >= low && v <= high;
    }
};

struct Use {
    QString name;
    int line;
    // Read as a value of a set or a comparison's symbol: may be a constant.
};

struct Module {
    QString name;
    int line = 0;
    QStringList parameters;
    QHash<QString, Domain> variables;
    QStringList defines;
    struct Process {
        QString name, module;
        QStringList arguments;
        int line;
    };
    std::vector<Process> processes;
    // Names read in expressions (not counting assigned targets).
    std::vector<Use> uses;
    struct Assignment {
        QString kind, target;
        int line;
        // The literal values of an init, when it is one or a set of them.
        std::optional<QStringList> literals;
    };
    std::vector<Assignment> assignments;
    // The lines of the ASSIGN sections, for the block helper.
    std::vector<std::pair<int, int>> assignLines;
};

class Parser {
public:
    Parser(const std::vector<Token>& tokens, QStringList& faults) : m_tokens(tokens), m_faults(faults) {}

    std::vector<Module> Modules()
    {
        std::vector<Module> modules;
        while (peek().kind != Token::End) {
            if (!expectWord("MODULE"))
                return modules;
            Module module;
            module.line = peek().line;
            module.name = name();
            if (accept("(")) {
                if (!accept(")")) {
                    do
                        module.parameters << name();
                    while (accept(","));
                    expect(")");
                }
            }
            m_module = &module;
            while (peek().kind != Token::End && peek().text != QLatin1String("MODULE") && m_ok) {
                const Token section = take();
                if (section.text == QLatin1String("VAR"))
                    variables(module);
                else if (section.text == QLatin1String("DEFINE"))
                    defines(module);
                else if (section.text == QLatin1String("ASSIGN"))
                    assigns(module);
                else
                    fail(section, QStringLiteral("a section the dialect does not have"));
            }
            m_module = nullptr;
            modules.push_back(module);
            if (!m_ok)
                return modules;
        }
        return modules;
    }

private:
    const Token& peek(int ahead = 0) const
    {
        const std::size_t at = std::min(m_at + static_cast<std::size_t>(ahead), m_tokens.size() - 1);
        return m_tokens[at];
    }
    Token take()
    {
        const Token t = peek();
        if (m_at + 1 < m_tokens.size())
            ++m_at;
        return t;
    }
    void fail(const Token& at, const QString& why)
    {
        if (m_ok)
            m_faults << QStringLiteral("line %1: %2 at \"%3\"").arg(at.line).arg(why, at.text);
        m_ok = false;
    }
    bool accept(const char* symbol)
    {
        if (peek().text != QLatin1String(symbol) || peek().kind == Token::Name)
            return false;
        take();
        return true;
    }
    bool expect(const char* symbol)
    {
        if (accept(symbol))
            return true;
        fail(peek(), QStringLiteral("\"%1\" expected").arg(QLatin1String(symbol)));
        return false;
    }
    bool expectWord(const char* word)
    {
        if (peek().kind == Token::Name && peek().text == QLatin1String(word)) {
            take();
            return true;
        }
        fail(peek(), QStringLiteral("\"%1\" expected").arg(QLatin1String(word)));
        return false;
    }
    static bool reserved(const QString& word)
    {
        static const QSet<QString> words{"MODULE", "VAR", "DEFINE", "ASSIGN", "init", "next", "case", "esac",
                                         "process", "boolean", "TRUE", "FALSE", "SPEC", "INVARSPEC"};
        return words.contains(word);
    }
    QString name()
    {
        const Token t = take();
        if (t.kind != Token::Name || reserved(t.text)) {
            fail(t, QStringLiteral("a name expected"));
            return QString();
        }
        return t.text;
    }
    std::optional<int> number()
    {
        const bool negative = accept("-");
        const Token t = take();
        if (t.kind != Token::Number) {
            fail(t, QStringLiteral("a number expected"));
            return std::nullopt;
        }
        return negative ? -t.text.toInt() : t.text.toInt();
    }
    // A value of a set: a number or a symbol.
    QString value()
    {
        if (peek().text == QLatin1String("-") || peek().kind == Token::Number) {
            const auto v = number();
            return v ? QString::number(*v) : QString();
        }
        return name();
    }
    QStringList set()
    {
        QStringList values;
        expect("{");
        if (peek().text == QLatin1String("}")) {
            fail(peek(), QStringLiteral("an empty set"));
            return values;
        }
        do
            values << value();
        while (accept(","));
        expect("}");
        return values;
    }

    void variables(Module& module)
    {
        while (m_ok && peek().kind == Token::Name && !reserved(peek().text)) {
            const int line = peek().line;
            const QString variable = name();
            expect(":");
            Domain domain;
            if (peek().text == QLatin1String("boolean")) {
                take();
                domain.range = true;
                domain.low = 0;
                domain.high = 1;
            } else if (peek().text == QLatin1String("process")) {
                take();
                Module::Process process{variable, name(), {}, line};
                expect("(");
                if (!accept(")")) {
                    do
                        process.arguments << name();
                    while (accept(","));
                    expect(")");
                }
                module.processes.push_back(process);
                expect(";");
                continue;
            } else if (peek().text == QLatin1String("{")) {
                domain.values = set();
            } else {
                const auto low = number();
                expect("..");
                const auto high = number();
                domain.range = true;
                domain.low = low.value_or(0);
                domain.high = high.value_or(0);
                if (low && high && *low > *high)
                    fail(peek(), QStringLiteral("an empty range"));
            }
            expect(";");
            if (module.variables.contains(variable) || m_declaredProcesses.contains(variable))
                m_faults << QStringLiteral("line %1: \"%2\" declared twice").arg(line).arg(variable);
            module.variables.insert(variable, domain);
        }
    }
    void defines(Module& module)
    {
        while (m_ok && peek().kind == Token::Name && !reserved(peek().text)) {
            const int line = peek().line;
            const QString symbol = name();
            expect(":=");
            expression(true);
            expect(";");
            if (module.defines.contains(symbol))
                m_faults << QStringLiteral("line %1: \"%2\" defined twice").arg(line).arg(symbol);
            module.defines << symbol;
        }
    }
    void assigns(Module& module)
    {
        const int first = peek().line;
        int last = first;
        while (m_ok && (peek().text == QLatin1String("init") || peek().text == QLatin1String("next")) &&
               peek(1).text == QLatin1String("(")) {
            const Token kind = take();
            expect("(");
            const QString target = name();
            expect(")");
            expect(":=");
            Module::Assignment assignment{kind.text, target, kind.line, std::nullopt};
            if (peek().text == QLatin1String("{")) {
                assignment.literals = set();
            } else if ((peek().kind == Token::Number || peek().kind == Token::Name ||
                        peek().text == QLatin1String("-")) &&
                       peek(peek().text == QLatin1String("-") ? 2 : 1).text == QLatin1String(";") &&
                       peek().text != QLatin1String("case")) {
                const bool symbol = peek().kind == Token::Name;
                const int line = peek().line;
                const QString v = value();
                assignment.literals = QStringList{v};
                if (symbol)
                    module.uses.push_back({v, line});
            } else {
                expression(true);
            }
            last = peek().line;
            expect(";");
            module.assignments.push_back(assignment);
        }
        module.assignLines.emplace_back(first, last);
    }

    // An expression, or a case; with `sets`, a set stands for a value.
    void expression(bool sets)
    {
        if (peek().text == QLatin1String("case")) {
            take();
            int clauses = 0;
            while (m_ok && peek().text != QLatin1String("esac") && peek().kind != Token::End) {
                disjunction();
                expect(":");
                if (sets && peek().text == QLatin1String("{")) {
                    for (const QString& v : set())
                        if (!v.isEmpty() && !v.front().isDigit() && v.front() != QLatin1Char('-'))
                            m_module->uses.push_back({v, peek().line});
                } else {
                    disjunction();
                }
                expect(";");
                ++clauses;
            }
            if (clauses == 0)
                fail(peek(), QStringLiteral("a case without clauses"));
            expectWord("esac");
            return;
        }
        disjunction();
    }
    void disjunction()
    {
        conjunction();
        while (m_ok && accept("|"))
            conjunction();
    }
    void conjunction()
    {
        negation();
        while (m_ok && accept("&"))
            negation();
    }
    void negation()
    {
        if (accept("!")) {
            negation();
            return;
        }
        comparison();
    }
    void comparison()
    {
        sum();
        static const QStringList operators{"=", "!=", "<", "<=", ">", ">="};
        if (peek().kind == Token::Symbol && operators.contains(peek().text)) {
            take();
            sum();
        }
    }
    void sum()
    {
        unary();
        while (m_ok && peek().kind == Token::Symbol &&
               (peek().text == QLatin1String("+") || peek().text == QLatin1String("-"))) {
            take();
            unary();
        }
    }
    void unary()
    {
        if (accept("-")) {
            unary();
            return;
        }
        const Token t = peek();
        if (t.kind == Token::Number || t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE")) {
            take();
        } else if (t.kind == Token::Name && t.text == QLatin1String("next")) {
            take();
            expect("(");
            disjunction();
            expect(")");
        } else if (t.kind == Token::Name && !reserved(t.text)) {
            take();
            m_module->uses.push_back({t.text, t.line});
        } else if (accept("(")) {
            disjunction();
            expect(")");
        } else {
            fail(t, QStringLiteral("an operand expected"));
            take();
        }
    }

    const std::vector<Token>& m_tokens;
    QStringList& m_faults;
    std::size_t m_at = 0;
    bool m_ok = true;
    Module* m_module = nullptr;
    QSet<QString> m_declaredProcesses;
};

// The names a module reads (parameters it uses).
inline QSet<QString> Read(const Module& module)
{
    QSet<QString> read;
    for (const Use& use : module.uses)
        read.insert(use.name);
    for (const auto& assignment : module.assignments)
        read.insert(assignment.target);
    return read;
}

} // namespace model_check

inline QStringList MalformedModel(const QString& text)
{
    using namespace model_check;
    QStringList faults;
    const std::vector<Token> tokens = Tokenize(text, faults);
    Parser parser(tokens, faults);
    const std::vector<Module> modules = parser.Modules();
    if (!faults.isEmpty())
        return faults;
    const Module* main = nullptr;
    QHash<QString, const Module*> byName;
    for (const Module& module : modules) {
        if (byName.contains(module.name))
            faults << QStringLiteral("line %1: module \"%2\" twice").arg(module.line).arg(module.name);
        byName.insert(module.name, &module);
        if (module.name == QLatin1String("main"))
            main = &module;
    }
    if (!main)
        return faults << QStringLiteral("no MODULE main");

    // The constants: every symbol of a set domain.
    QSet<QString> constants;
    for (const Module& module : modules)
        for (const Domain& domain : module.variables)
            for (const QString& value : domain.values)
                constants.insert(value);

    // The block helper over the next-state blocks, blanks made single.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const Module& module : modules) {
        for (const auto& [first, last] : module.assignLines) {
            // The section's lines, the initial values left out.
            QStringList blocks;
            for (int l = first; l <= last && l <= lines.size(); ++l) {
                const QString line = lines.at(l - 1).simplified();
                blocks << (line.startsWith(QLatin1String("init(")) ? QString() : line);
            }
            for (const QString& fault : MalformedBlocks(blocks.join(QLatin1Char('\n')))) {
                static const QRegularExpression number(QStringLiteral("^line (\\d+)"));
                const auto match = number.match(fault);
                QString shifted = fault;
                if (match.hasMatch())
                    shifted.replace(0, match.capturedLength(),
                                    QStringLiteral("line %1").arg(match.captured(1).toInt() + first - 1));
                faults << QStringLiteral("%1 (block helper)").arg(shifted);
            }
        }
    }

    for (const Module& module : modules) {
        const bool isMain = &module == main;
        QSet<QString> known;
        for (const QString& p : module.parameters) {
            if (known.contains(p))
                faults << QStringLiteral("line %1: parameter \"%2\" twice in %3").arg(module.line).arg(p, module.name);
            known.insert(p);
        }
        for (auto it = module.variables.cbegin(); it != module.variables.cend(); ++it)
            known.insert(it.key());
        for (const QString& d : module.defines) {
            if (known.contains(d))
                faults << QStringLiteral("\"%1\" both declared and defined in %2").arg(d, module.name);
            known.insert(d);
        }
        for (const Use& use : module.uses) {
            if (!known.contains(use.name) && !constants.contains(use.name))
                faults << QStringLiteral("line %1: \"%2\" is neither declared nor a parameter of %3")
                              .arg(use.line)
                              .arg(use.name, module.name);
        }
        QSet<QString> assigned;
        for (const auto& assignment : module.assignments) {
            const QString key = assignment.kind + QLatin1Char(' ') + assignment.target;
            if (assigned.contains(key))
                faults << QStringLiteral("line %1: %2(%3) assigned twice in %4")
                              .arg(assignment.line)
                              .arg(assignment.kind, assignment.target, module.name);
            assigned.insert(key);
            if (!known.contains(assignment.target) || module.defines.contains(assignment.target))
                faults << QStringLiteral("line %1: %2(%3) assigns no variable of %4")
                              .arg(assignment.line)
                              .arg(assignment.kind, assignment.target, module.name);
            if (assignment.kind == QLatin1String("init") && assignment.literals && isMain) {
                const auto domain = module.variables.constFind(assignment.target);
                if (domain == module.variables.cend())
                    continue;
                for (const QString& value : *assignment.literals) {
                    if (!domain->Holds(value))
                        faults << QStringLiteral("line %1: init(%2) takes %3, outside its domain")
                                      .arg(assignment.line)
                                      .arg(assignment.target, value);
                }
            }
        }
        for (const auto& process : module.processes) {
            const auto target = byName.constFind(process.module);
            if (target == byName.cend()) {
                faults << QStringLiteral("line %1: process %2 of a module that does not exist: %3")
                              .arg(process.line)
                              .arg(process.name, process.module);
                continue;
            }
            const Module& callee = **target;
            if (callee.parameters.size() != process.arguments.size()) {
                faults << QStringLiteral("line %1: process %2 passes %3 parameters to %4, which takes %5")
                              .arg(process.line)
                              .arg(process.name)
                              .arg(process.arguments.size())
                              .arg(process.module)
                              .arg(callee.parameters.size());
                continue;
            }
            const QSet<QString> read = Read(callee);
            for (int i = 0; i < process.arguments.size(); ++i) {
                if (!known.contains(process.arguments.at(i)) && read.contains(callee.parameters.at(i)))
                    faults << QStringLiteral("line %1: process %2 passes \"%3\", which is not declared")
                                  .arg(process.line)
                                  .arg(process.name, process.arguments.at(i));
            }
        }
    }
    return faults;
}

// The order file: every line one variable that main declares, none twice.
inline QStringList MalformedOrder(const QString& order, const QString& model)
{
    using namespace model_check;
    QStringList faults;
    const std::vector<Token> tokens = Tokenize(model, faults);
    Parser parser(tokens, faults);
    QSet<QString> declared;
    for (const Module& module : parser.Modules())
        if (module.name == QLatin1String("main"))
            for (auto it = module.variables.cbegin(); it != module.variables.cend(); ++it)
                declared.insert(it.key());
    if (!order.endsWith(QLatin1Char('\n')))
        faults << QStringLiteral("the last line has no line end");
    QSet<QString> listed;
    const QStringList lines = order.split(QLatin1Char('\n'));
    for (int n = 0; n + 1 < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (!declared.contains(line))
            faults << QStringLiteral("line %1: \"%2\" is no variable of the model").arg(n + 1).arg(line);
        if (listed.contains(line))
            faults << QStringLiteral("line %1: \"%2\" listed twice").arg(n + 1).arg(line);
        listed.insert(line);
    }
    return faults;
}

} // namespace korrin::test
