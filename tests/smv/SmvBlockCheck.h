// Whether model text made of next-state blocks is well formed. A block is
// either a line that keeps a variable ("next(v) := v;") or
// "next(v) := case", clause lines "guard : value;" and "esac;" (a blank may
// follow it); empty lines may stand between blocks. A guard or value is an
// expression of identifiers, whole numbers, "next(...)", parentheses,
// comparisons, "+", "!", "&" and "|" (and negative numbers), with an
// operand on every side of every operator; a value may also be a set
// "{a, b}". MalformedBlocks
// names every line that breaks these rules, so a test shows what broke.
#pragma once

#include <QString>
#include <QStringList>

namespace korrin::test {

namespace block_check {

class Expression {
public:
    explicit Expression(const QString& text) : m_text(text) { tokenize(); }

    // The whole text is one expression (or, with `set`, also a set).
    bool Whole(bool set)
    {
        if (!m_ok)
            return false;
        if (set && peek() == QLatin1String("{")) {
            take();
            if (!expression())
                return false;
            while (peek() == QLatin1String(","))
                if (take(), !expression())
                    return false;
            if (take() != QLatin1String("}"))
                return false;
        } else if (!expression()) {
            return false;
        }
        return m_at == m_tokens.size();
    }

private:
    void tokenize()
    {
        int i = 0;
        const int n = static_cast<int>(m_text.size());
        while (i < n) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i + 1;
                while (j < n && (m_text.at(j).isLetterOrNumber() || QStringLiteral("_$#-").contains(m_text.at(j))))
                    ++j;
                m_tokens << m_text.mid(i, j - i);
                i = j;
            } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && m_text.at(i + 1).isDigit() &&
                                       (m_tokens.isEmpty() || !isOperand(m_tokens.last())))) {
                // A number, negative ones ("-1") where no operand stands
                // before the sign.
                int j = i + 1;
                while (j < n && m_text.at(j).isDigit())
                    ++j;
                m_tokens << QStringLiteral("0");
                i = j;
            } else if (i + 1 < n && QStringList{"<=", ">=", "!="}.contains(m_text.mid(i, 2))) {
                m_tokens << m_text.mid(i, 2);
                i += 2;
            } else if (QStringLiteral("(){},&|!=<>+").contains(c)) {
                m_tokens << QString(c);
                ++i;
            } else {
                m_ok = false;
                return;
            }
        }
    }
    static bool isOperand(const QString& token)
    {
        return token == QLatin1String("0") || token == QLatin1String(")") || isName(token);
    }
    QString peek() const { return m_at < m_tokens.size() ? m_tokens.at(m_at) : QString(); }
    QString take() { return m_at < m_tokens.size() ? m_tokens.at(m_at++) : QString(); }
    static bool isName(const QString& token)
    {
        return !token.isEmpty() && (token.at(0).isLetter() || token.at(0) == QLatin1Char('_'));
    }

    bool expression() { return binary(0); }
    // Levels: "|", "&", comparison, "+".
    bool binary(int level)
    {
        static const QStringList kOperators[] = {{"|"}, {"&"}, {"=", "!=", "<", ">", "<=", ">="}, {"+"}};
        if (level == 4)
            return unary();
        if (!binary(level + 1))
            return false;
        int comparisons = 0;
        while (kOperators[level].contains(peek())) {
            if (level == 2 && ++comparisons > 1)
                return false;
            take();
            if (!binary(level + 1))
                return false;
        }
        return true;
    }
    bool unary()
    {
        if (peek() == QLatin1String("!")) {
            take();
            return unary();
        }
        const QString token = take();
        if (token == QLatin1String("(") || (token == QLatin1String("next") && peek() == QLatin1String("("))) {
            if (token == QLatin1String("next"))
                take();
            return expression() && take() == QLatin1String(")");
        }
        return token == QLatin1String("0") || isName(token);
    }

    QString m_text;
    QStringList m_tokens;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// "next(" name ")" at the start of a header line; the name, or empty.
inline QString headerVariable(const QString& line, QString& rest)
{
    if (!line.startsWith(QLatin1String("next(")))
        return QString();
    const auto close = line.indexOf(QLatin1Char(')'));
    if (close < 0)
        return QString();
    const QString name = line.mid(5, close - 5);
    rest = line.mid(close + 1);
    Expression check(name);
    return check.Whole(false) ? name : QString();
}

} // namespace block_check

inline QStringList MalformedBlocks(const QString& text)
{
    using block_check::Expression;
    QStringList faults;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inCase = false;
    int clauses = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        const auto fault = [&](const QString& why) {
            faults << QStringLiteral("line %1: %2: \"%3\"").arg(n + 1).arg(why, line);
        };
        const QString trimmed = line.trimmed();
        if (!inCase) {
            if (trimmed.isEmpty())
                continue;
            QString rest;
            const QString variable = block_check::headerVariable(line, rest);
            if (variable.isEmpty())
                fault(QStringLiteral("not a block"));
            else if (rest == QLatin1String(" := case"))
                inCase = true, clauses = 0;
            else if (rest != QStringLiteral(" := ") + variable + QLatin1Char(';'))
                fault(QStringLiteral("neither a case nor a kept value"));
            continue;
        }
        if (line == QLatin1String("esac;") || line == QLatin1String("esac; ")) {
            if (clauses == 0)
                fault(QStringLiteral("a case without clauses"));
            inCase = false;
            continue;
        }
        ++clauses;
        const auto colon = trimmed.indexOf(QLatin1Char(':'));
        if (colon < 0 || !trimmed.endsWith(QLatin1Char(';'))) {
            fault(QStringLiteral("not \"guard : value;\""));
            continue;
        }
        const QString guard = trimmed.left(colon);
        const QString value = trimmed.mid(colon + 1, trimmed.size() - colon - 2);
        if (guard.trimmed().isEmpty() || !Expression(guard).Whole(false))
            fault(QStringLiteral("a guard that is no expression"));
        if (value.trimmed().isEmpty() || !Expression(value).Whole(true))
            fault(QStringLiteral("a value that is no expression"));
    }
    if (inCase)
        faults << QStringLiteral("a case not closed by esac;");
    return faults;
}

} // namespace korrin::test
