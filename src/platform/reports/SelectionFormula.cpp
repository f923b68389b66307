/*
 * Turns a report's selection formula into an SQL condition whose constants are "?" marks, with the
 * values to bind kept beside the text. The text is first cut into tokens, then a recursive descent
 * parser reads them: conditions are built from comparisons, comparisons from operands. Each step
 * returns an SQL fragment with its own values, and joining two fragments must join both parts in
 * the same order, since the marks are matched by position. A formula field is parsed by a nested
 * parser and its SQL is put in place of the reference. Whatever does not fit the grammar ends in a
 * ReportError carrying the position and the formula text.
 */
#include "platform/reports/SelectionFormula.h"

#include "platform/reports/ReportError.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace platform::reports {

namespace {

constexpr int kMaxLength = 20000;
// Depth grows by one with each parenthesis entered; 64 is still accepted and 65 is refused, which
// bounds the recursion.
constexpr int kMaxDepth = 64;

enum class TokenKind { Field, FormulaRef, Date, Number, Text, Word, Symbol, End };

// Which member holds the content depends on the kind: date for Date, number for Number, and text
// for the others except End. The position is a zero-based index into the formula.
struct Token {
    TokenKind kind;
    QString text; // field "T.C", formula name, word in upper case, symbol, text value
    QDate date {};
    qint64 number = 0;
    int position = 0;
};

// Adds one to the position so that the reader counts characters from 1. Because it does not
// return, callers can end a branch or a whole method with it and need no return value.
[[noreturn]] void refuse(const QString& formula, int position, const QString& why)
{
    throw ReportError(QStringLiteral("Fórmula de seleção inválida (%1, posição %2): %3").arg(why).arg(position + 1).arg(formula));
}

// Splits the whole formula before any parsing, so a bad character near the end is reported even
// when the grammar already fails earlier.
std::vector<Token> tokenize(const QString& f)
{
    // Field names are placed in the SQL as text, not bound as values, so the pattern admits
    // nothing but ASCII letters, digits and underscores around exactly one dot.
    static const QRegularExpression fieldPattern(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$"));
    static const QRegularExpression formulaPattern(QStringLiteral("^@([A-Za-z_][A-Za-z0-9_]*)$"));
    static const QRegularExpression datePattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    std::vector<Token> tokens;
    int i = 0;
    const int n = static_cast<int>(f.size());
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('{')) {
            const int close = f.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                refuse(f, i, QStringLiteral("campo sem '}'"));
            const QString inside = f.mid(i + 1, close - i - 1).trimmed();
            if (const auto m = fieldPattern.match(inside); m.hasMatch())
                tokens.push_back({ TokenKind::Field, m.captured(1) + QLatin1Char('.') + m.captured(2), {}, 0, start });
            else if (const auto m2 = formulaPattern.match(inside); m2.hasMatch())
                tokens.push_back({ TokenKind::FormulaRef, m2.captured(1), {}, 0, start });
            else
                refuse(f, i, QStringLiteral("campo inválido {%1}").arg(inside));
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            const int close = f.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                refuse(f, i, QStringLiteral("data sem '#'"));
            const auto m = datePattern.match(f.mid(i + 1, close - i - 1));
            // The month comes first: #03/04/2024# is 4 March 2024. An impossible date such as
            // #02/30/2024# matches the pattern but gives an invalid QDate and is refused below,
            // like text that does not match.
            const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()) : QDate();
            if (!date.isValid())
                refuse(f, i, QStringLiteral("data inválida"));
            tokens.push_back({ TokenKind::Date, {}, date, 0, start });
            i = close + 1;
        } else if (c.isDigit()) {
            while (i < n && f[i].isDigit())
                ++i;
            // Without this check "1.5" would fail later at the dot, and "12abc" would split into a
            // number and a word.
            if (i < n && (f[i] == QLatin1Char('.') || f[i].isLetter()))
                refuse(f, i, QStringLiteral("só números inteiros"));
            bool ok = false;
            // The conversion fails when the digits do not fit in 64 bits, so a huge number is
            // refused and not cut short.
            const qint64 value = f.mid(start, i - start).toLongLong(&ok);
            if (!ok)
                refuse(f, start, QStringLiteral("número grande demais"));
            tokens.push_back({ TokenKind::Number, {}, {}, value, start });
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            ++i;
            // Reads up to the same quote character that opened the text; the other kind is
            // ordinary content. 'a''b' gives a'b, and "a'b" gives the same value.
            for (;;) {
                if (i >= n)
                    refuse(f, start, QStringLiteral("texto sem aspas de fechamento"));
                if (f[i] == c) {
                    if (i + 1 < n && f[i + 1] == c) { // a doubled quote stands for itself
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += f[i++];
            }
            tokens.push_back({ TokenKind::Text, value, {}, 0, start });
        } else if (c.isLetter()) {
            while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('_')))
                ++i;
            // Upper case here makes the keywords case-insensitive: "and", "And" and "AND" all
            // match isWord("AND").
            tokens.push_back({ TokenKind::Word, f.mid(start, i - start).toUpper(), {}, 0, start });
        } else {
            // The two-character symbols must stay ahead of their one-character beginnings, as the
            // first match wins. Otherwise "<=" would be read as "<" followed by "=".
            static const QStringList symbols = { QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("="),
                QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("("),
                QStringLiteral(")"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral(",") };
            bool matched = false;
            for (const QString& s : symbols) {
                if (f.mid(i, s.size()) == s) {
                    tokens.push_back({ TokenKind::Symbol, s, {}, 0, start });
                    i += static_cast<int>(s.size());
                    matched = true;
                    break;
                }
            }
            if (!matched)
                refuse(f, i, QStringLiteral("caractere inesperado '%1'").arg(c));
        }
    }
    // The closing End token lets the parser look at the current token without a bounds check, and
    // gives errors about a cut-off formula a position.
    tokens.push_back({ TokenKind::End, {}, {}, 0, n });
    return tokens;
}

// What an operand is, so that comparisons can be checked and dates widened to whole days.
enum class OperandKind { Column, Arithmetic, Number, Date, Boolean, Text };

// The values belong to the "?" marks in sql, in the same order. The date is filled for the Date
// kind as well, because a comparison needs the day itself to work out the next one.
struct Operand {
    OperandKind kind;
    QString sql;
    QVariantList values;
    QDate date {};
};

// Reads one formula with a single cursor over its tokens. AND binds tighter than OR, and both join
// comparisons or conditions in parentheses.
class Parser {
public:
    Parser(const QString& formula, const std::vector<FormulaField>& formulaFields, int nesting)
        : m_formula(formula)
        , m_tokens(tokenize(formula))
        , m_formulaFields(formulaFields)
        , m_nesting(nesting)
    {
    }

    SqlCondition condition()
    {
        // Tokens left over after a complete condition are an error; otherwise "{T.A} = 1 {T.B} =
        // 2" would silently lose its second half.
        SqlCondition c = orExpression(0);
        if (peek().kind != TokenKind::End)
            refuse(m_formula, peek().position, QStringLiteral("texto a mais"));
        return c;
    }

    // A formula field: one operand, used inside arithmetic.
    Operand operandOnly()
    {
        Operand o = operand(0);
        if (peek().kind != TokenKind::End)
            refuse(m_formula, peek().position, QStringLiteral("texto a mais"));
        return o;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    bool isSymbol(const char* s) const { return peek().kind == TokenKind::Symbol && peek().text == QLatin1String(s); }
    bool isWord(const char* w) const { return peek().kind == TokenKind::Word && peek().text == QLatin1String(w); }
    void expectSymbol(const char* s)
    {
        if (!isSymbol(s))
            refuse(m_formula, peek().position, QStringLiteral("esperado '%1'").arg(QLatin1String(s)));
        ++m_pos;
    }
    void guard(int depth) const
    {
        if (depth > kMaxDepth)
            refuse(m_formula, peek().position, QStringLiteral("parênteses demais"));
    }

    SqlCondition orExpression(int depth)
    {
        SqlCondition left = andExpression(depth);
        while (isWord("OR")) {
            ++m_pos;
            SqlCondition right = andExpression(depth);
            // The parentheses keep the OR together wherever the fragment lands. "a or b or c"
            // becomes "((a OR b) OR c)", with the values still running left to right.
            left.sql = QStringLiteral("(%1 OR %2)").arg(left.sql, right.sql);
            left.values += right.values;
        }
        return left;
    }

    SqlCondition andExpression(int depth)
    {
        SqlCondition left = primary(depth);
        while (isWord("AND")) {
            ++m_pos;
            SqlCondition right = primary(depth);
            // No parentheses are needed here: each side comes from primary, where an OR is already
            // enclosed.
            left.sql += QStringLiteral(" AND ") + right.sql;
            left.values += right.values;
        }
        return left;
    }

    // In "({T.A} > 5)" the attempt as a comparison reads T.A, expects ")" and finds ">", so the
    // cursor goes back and the parenthesis is read as a condition. In "({T.A} + 1) > 5" the
    // attempt succeeds.
    SqlCondition primary(int depth)
    {
        guard(depth);
        // "(" opens either a condition or the arithmetic of a comparison: try the comparison first.
        const int start = m_pos;
        if (isSymbol("(")) {
            try {
                return comparison(depth);
            } catch (const ReportError&) {
                // The cursor is the one thing the failed attempt changed, so resetting it is
                // enough to start again. The first error is dropped, and what the user sees comes
                // from the second reading.
                m_pos = start;
            }
            ++m_pos;
            SqlCondition inner = orExpression(depth + 1);
            expectSymbol(")");
            inner.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
            return inner;
        }
        return comparison(depth);
    }

    SqlCondition comparison(int depth)
    {
        Operand left = operand(depth);
        if (isWord("IN"))
            return inList(left);
        if (peek().kind != TokenKind::Symbol)
            refuse(m_formula, peek().position, QStringLiteral("esperada uma comparação"));
        const QString op = peek().text;
        static const QStringList comparisons = { QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
            QStringLiteral("<="), QStringLiteral(">=") };
        if (!comparisons.contains(op))
            refuse(m_formula, peek().position, QStringLiteral("esperada uma comparação"));
        // Kept now because compare runs after the right operand has been read, when the cursor is
        // no longer at the operator.
        const int opPosition = peek().position;
        ++m_pos;
        Operand right = operand(depth);
        return compare(std::move(left), op, std::move(right), opPosition);
    }

    // Puts the column or calculation on the left, then picks the SQL form by the kind of the right
    // side. Two columns may be compared with each other; two plain constants may not.
    SqlCondition compare(Operand left, QString op, Operand right, int position)
    {
        const auto isConstant = [](const Operand& o) { return o.kind != OperandKind::Column && o.kind != OperandKind::Arithmetic; };
        if (isConstant(left) && !isConstant(right)) { // keep the field on the left
            std::swap(left, right);
            static const QHash<QString, QString> mirrored
                = { { QStringLiteral("<"), QStringLiteral(">") }, { QStringLiteral(">"), QStringLiteral("<") },
                      { QStringLiteral("<="), QStringLiteral(">=") }, { QStringLiteral(">="), QStringLiteral("<=") } };
            // Swapping the sides turns the operator round: "5 < {T.A}" becomes "T.A > ?". "=" and
            // "<>" are not in the table and fall back to themselves.
            op = mirrored.value(op, op);
        }
        // Still a constant after the swap means that both sides were constants.
        if (isConstant(left))
            refuse(m_formula, position, QStringLiteral("a comparação precisa de um campo"));
        if (right.kind == OperandKind::Boolean && op != QLatin1String("=") && op != QLatin1String("<>"))
            refuse(m_formula, position, QStringLiteral("verdadeiro/falso só se compara com = ou <>"));
        if (right.kind == OperandKind::Boolean && left.kind == OperandKind::Arithmetic)
            refuse(m_formula, position, QStringLiteral("conta comparada com verdadeiro/falso"));

        SqlCondition c;
        // The marks of the left side come first in the SQL, so its values must go in before those
        // of the right side.
        c.values = left.values;
        if (right.kind == OperandKind::Date)
            return compareDay(std::move(c), left.sql, op, right.date);
        c.sql = QStringLiteral("%1 %2 %3").arg(left.sql, op, right.sql);
        c.values += right.values;
        return c;
    }

    // A date stands for its whole day: d <= x means before the next day begins.
    static SqlCondition compareDay(SqlCondition c, const QString& field, const QString& op, const QDate& day)
    {
        // For 4 March 2024, "<=" becomes "< 5 March" and ">" becomes ">= 5 March", so a time of
        // day stored on the 4th still counts as the 4th. ">=" and "<" already turn on the start of
        // the day and keep the day itself.
        const QDate next = day.addDays(1);
        const QVariantList fieldValues = c.values;
        if (op == QLatin1String(">=") || op == QLatin1String("<")) {
            c.sql = QStringLiteral("%1 %2 ?").arg(field, op);
            c.values << day;
        } else if (op == QLatin1String("<=")) {
            c.sql = field + QStringLiteral(" < ?");
            c.values << next;
        } else if (op == QLatin1String(">")) {
            c.sql = field + QStringLiteral(" >= ?");
            c.values << next;
        } else {
            const bool equal = op == QLatin1String("=");
            c.sql = equal ? QStringLiteral("(%1 >= ? AND %1 < ?)").arg(field) : QStringLiteral("(%1 < ? OR %1 >= ?)").arg(field);
            // The field's SQL appears twice here, so its own values must be bound twice. For
            // "{T.A} + 1" compared with a day the order is 1, day, 1, next day.
            c.values = fieldValues;
            c.values << day;
            c.values += fieldValues;
            c.values << next;
        }
        return c;
    }

    // Called with the cursor on IN. "{T.A} in [1, 2]" gives "T.A IN (?,?)" with the values 1 and
    // 2. An element is required before "]" is looked for, so an empty list is refused, and so is a
    // comma just before the bracket.
    SqlCondition inList(const Operand& left)
    {
        const int position = peek().position;
        ++m_pos;
        if (left.kind != OperandKind::Column && left.kind != OperandKind::Arithmetic)
            refuse(m_formula, position, QStringLiteral("'in' precisa de um campo"));
        expectSymbol("[");
        SqlCondition c;
        c.values = left.values;
        QStringList marks;
        for (;;) {
            const Token& t = peek();
            if (t.kind == TokenKind::Number)
                c.values << t.number;
            else if (t.kind == TokenKind::Text)
                c.values << t.text;
            else
                refuse(m_formula, t.position, QStringLiteral("a lista aceita números e textos"));
            marks << QStringLiteral("?");
            ++m_pos;
            if (isSymbol("]"))
                break;
            expectSymbol(",");
        }
        ++m_pos;
        c.sql = QStringLiteral("%1 IN (%2)").arg(left.sql, marks.join(QLatin1Char(',')));
        return c;
    }

    // A single term is returned unchanged, so a lone column keeps its kind and is not wrapped in
    // COALESCE. "{T.A} + {T.B} - 1" becomes "(COALESCE(T.A, 0) + COALESCE(T.B, 0) - ?)" with the
    // value 1.
    Operand operand(int depth)
    {
        Operand left = term(depth);
        if (!isSymbol("+") && !isSymbol("-"))
            return left;
        Operand sum { OperandKind::Arithmetic, arithmeticSql(left), left.values, {} };
        while (isSymbol("+") || isSymbol("-")) {
            const QString op = peek().text;
            const int position = peek().position;
            ++m_pos;
            Operand right = term(depth);
            if (right.kind != OperandKind::Column && right.kind != OperandKind::Arithmetic && right.kind != OperandKind::Number)
                refuse(m_formula, position, QStringLiteral("só números e campos entram em contas"));
            sum.sql += QLatin1Char(' ') + op + QLatin1Char(' ') + arithmeticSql(right);
            sum.values += right.values;
        }
        // The first term is checked only once a sum is known to exist, since a date, text or
        // boolean is valid when it stands alone.
        if (left.kind != OperandKind::Column && left.kind != OperandKind::Arithmetic && left.kind != OperandKind::Number)
            refuse(m_formula, peek().position, QStringLiteral("só números e campos entram em contas"));
        // The parentheses preserve grouping when the sum is part of a larger one, as in "{T.A} -
        // ({T.B} + 1)".
        sum.sql = QLatin1Char('(') + sum.sql + QLatin1Char(')');
        return sum;
    }

    // An empty column counts as zero in a sum, as the report files treat it.
    static QString arithmeticSql(const Operand& o)
    {
        return o.kind == OperandKind::Column ? QStringLiteral("COALESCE(%1, 0)").arg(o.sql) : o.sql;
    }

    // Reads one constant, field, formula reference or parenthesised operand. A sign in front of a
    // term is not accepted, so "-5" is refused as an unexpected symbol.
    Operand term(int depth)
    {
        guard(depth);
        const Token t = peek();
        // The cursor may now stand past the End token, so the errors below that concern this token
        // use t.position and not peek().
        ++m_pos;
        switch (t.kind) {
        case TokenKind::Field:
            return { OperandKind::Column, t.text, {}, {} };
        case TokenKind::FormulaRef:
            return formulaField(t);
        case TokenKind::Date:
            return { OperandKind::Date, QStringLiteral("?"), { t.date }, t.date };
        case TokenKind::Number:
            return { OperandKind::Number, QStringLiteral("?"), { t.number }, {} };
        case TokenKind::Text:
            return { OperandKind::Text, QStringLiteral("?"), { t.text }, {} };
        case TokenKind::Word:
            if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE"))
                return { OperandKind::Boolean, QStringLiteral("?"), { t.text == QLatin1String("TRUE") }, {} };
            refuse(m_formula, t.position, QStringLiteral("palavra inesperada %1").arg(t.text));
        case TokenKind::Symbol:
            if (t.text == QLatin1String("(")) {
                Operand inner = operand(depth + 1);
                expectSymbol(")");
                return inner;
            }
            refuse(m_formula, t.position, QStringLiteral("símbolo inesperado '%1'").arg(t.text));
        case TokenKind::End:
            break;
        }
        refuse(m_formula, t.position, QStringLiteral("fórmula incompleta"));
    }

    // Names match without regard to case and the first definition found is used. The expression
    // gets its own parser, so an error inside it quotes the expression and a position within it,
    // not the outer formula.
    Operand formulaField(const Token& t)
    {
        for (const FormulaField& field : m_formulaFields) {
            if (field.name.compare(t.text, Qt::CaseInsensitive) != 0)
                continue;
            // The outermost parser has nesting 0 and each reference adds one, so a reference met
            // at nesting 9 is refused. This is what stops a formula that refers to itself,
            // directly or through others.
            if (m_nesting > 8)
                refuse(m_formula, t.position, QStringLiteral("fórmula {@%1} se repete").arg(t.text));
            Operand o = Parser(field.expression, m_formulaFields, m_nesting + 1).operandOnly();
            // The formula must yield a column or a calculation; one that is just a number, date,
            // text or boolean is refused.
            if (o.kind != OperandKind::Column && o.kind != OperandKind::Arithmetic)
                refuse(m_formula, t.position, QStringLiteral("fórmula {@%1} não é um cálculo sobre campos").arg(t.text));
            return o;
        }
        refuse(m_formula, t.position, QStringLiteral("o relatório não define a fórmula {@%1}").arg(t.text));
    }

    QString m_formula;
    std::vector<Token> m_tokens;
    // Held by reference and shared with the nested parsers, so the list must outlive the parser.
    // toSql meets this by using a temporary parser within the call.
    const std::vector<FormulaField>& m_formulaFields;
    int m_nesting;
    int m_pos = 0;
};

} // namespace

// The length is checked before tokenizing, and that error quotes just the first 60 characters. A
// blank formula is an error, not a condition that accepts every record, so a caller without a
// selection must not call this.
SqlCondition SelectionFormula::toSql(const QString& formula, const std::vector<FormulaField>& formulaFields)
{
    if (formula.size() > kMaxLength)
        refuse(formula.left(60), 0, QStringLiteral("fórmula longa demais"));
    if (formula.trimmed().isEmpty())
        refuse(formula, 0, QStringLiteral("fórmula vazia"));
    return Parser(formula, formulaFields, 0).condition();
}

// Works on tokens alone, so the grammar is not checked, though a malformed token still throws.
// Names come in order of appearance, spelled as written and with repeats. A {@name} reference adds
// nothing, so the fields inside its expression are not listed.
QStringList SelectionFormula::fields(const QString& formula)
{
    QStringList names;
    for (const Token& t : tokenize(formula))
        if (t.kind == TokenKind::Field)
            names << t.text;
    return names;
}

} // namespace platform::reports
