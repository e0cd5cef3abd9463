/*
 * Turns a selection formula into a parameterised SQL condition in two passes. Lexer reads the
 * whole text into a token list that ends in an End token. A recursive-descent Parser then walks
 * that list, asking the caller's FieldResolver for each field's SQL and kind, and appends every
 * constant to a parameter list in the order its "?" mark appears. Any lexical or grammar error
 * throws ReportError(FormulaError) through fail, so no partial condition is ever returned.
 * parseNamedFormula and parseSortField handle the two smaller fixed forms with regular
 * expressions.
 */
#include "reports/Formula.h"

#include "engine/TurkishText.h"
#include "reports/ReportError.h"

#include <QRegularExpression>

namespace ajanda::reports {

namespace {

// Formulas longer than this many characters are refused before lexing.
constexpr int kMaxFormula = 8000;
// condition fails once its depth passes this, so at most 64 parentheses can be nested; this bounds
// the parser's recursion.
constexpr int kMaxDepth = 64;

// Every error path ends here, which prefixes the message and throws, so callers never see a
// half-built result.
[[noreturn]] void fail(const QString& what)
{
    throw ReportError(FormulaError, QStringLiteral("Formül hatası: ") + what);
}

// pos is the 1-based position of the token's first non-space character and is used in error
// messages.
struct Token {
    enum Kind { End, Field, Text, Number, Word, Op, LParen, RParen, Comma } kind = End;
    QString text;   // field "table.name", text value, word (lower case), operator
    double number = 0;
    int pos = 0;
};

// Holds a reference to the formula, so the string must outlive the Lexer.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // Lexes eagerly, so a lexical error anywhere in the formula is reported before any grammar
    // error. The returned list ends with exactly one End token.
    QList<Token> all()
    {
        QList<Token> out;
        for (;;) {
            Token t = next();
            out.push_back(t);
            if (t.kind == Token::End)
                return out;
        }
    }

private:
    // Skips whitespace, then chooses the token by its first character, in this order: braces,
    // quotes, digits (or a minus directly before a digit), ASCII letters, operators, punctuation.
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        // Set before the end check, so the End token also carries a position, one past the last
        // character.
        t.pos = m_i + 1;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('{')) {
            // The first closing brace ends the field, so a name cannot contain '}'; the text
            // between the braces must form a valid FieldRef.
            const int close = m_s.indexOf(QLatin1Char('}'), m_i);
            if (close < 0)
                fail(QStringLiteral("kapanmayan alan adı, ") + where(t.pos));
            const FieldRef f = parseFieldRef(m_s.mid(m_i + 1, close - m_i - 1));
            if (!f.isValid())
                fail(QStringLiteral("geçersiz alan adı ") + m_s.mid(m_i, close - m_i + 1));
            t.kind = Token::Field;
            // The token keeps the normalised text of the reference; Parser::field parses it again
            // before resolving.
            t.text = f.text();
            m_i = close + 1;
            return t;
        }
        if (c == QLatin1Char('"')) {
            QString value;
            ++m_i;
            for (;;) {
                if (m_i >= m_s.size())
                    fail(QStringLiteral("kapanmayan metin, ") + where(t.pos));
                if (m_s[m_i] == QLatin1Char('"')) {
                    // Inside a text, a doubled quotation mark is one literal quote and a single
                    // one closes the text.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                value += m_s[m_i++];
            }
            t.kind = Token::Text;
            t.text = value;
            return t;
        }
        // A minus counts as a sign only when a digit follows at once, so "-" alone falls through
        // to the unexpected-character error.
        if (c.isDigit() || (c == QLatin1Char('-') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            bool ok = false;
            t.number = m_s.mid(start, m_i - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("geçersiz sayı, ") + where(t.pos));
            t.kind = Token::Number;
            return t;
        }
        // Words are ASCII only and lower-cased, which is how keywords match without regard to
        // case; a non-ASCII letter ends up as an unexpected character.
        if (c.isLetter() && c.unicode() < 128) {
            const int start = m_i;
            while (m_i < m_s.size() && m_s[m_i].unicode() < 128 && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
                ++m_i;
            t.kind = Token::Word;
            t.text = m_s.mid(start, m_i - start).toLower();
            return t;
        }
        // Two-character operators are tried first, so ">=" is never split into ">" and "=".
        for (const char* op : {">=", "<=", "<>", "=", ">", "<"}) {
            const QLatin1String o(op);
            if (QStringView(m_s).mid(m_i).startsWith(o)) {
                t.kind = Token::Op;
                t.text = o;
                m_i += o.size();
                return t;
            }
        }
        // Advances before the switch; the error position still comes from t.pos.
        ++m_i;
        switch (c.unicode()) {
        case '(': t.kind = Token::LParen; return t;
        case ')': t.kind = Token::RParen; return t;
        case ',': t.kind = Token::Comma; return t;
        default: fail(QStringLiteral("beklenmeyen \"") + c + QStringLiteral("\", ") + where(t.pos));
        }
    }

    static QString where(int pos) { return QString::number(pos) + QStringLiteral(". karakter"); }

    const QString& m_s;
    int m_i = 0;
};

QString dayText(const QDate& d) { return d.toString(Qt::ISODate); }

class Parser {
public:
    Parser(QList<Token> tokens, const FieldResolver& resolve, const QDate& today)
        : m_t(std::move(tokens)), m_resolve(resolve), m_today(today)
    {
    }

    SqlCondition run()
    {
        SqlCondition c;
        c.sql = condition(0);
        if (peek().kind != Token::End)
            unexpected();
        c.params = m_params;
        return c;
    }

private:
    const Token& peek() const { return m_t[m_i]; }
    // Never moves past the last token, so reading beyond the end keeps returning End instead of
    // indexing outside the list.
    Token take() { return m_t[m_i < m_t.size() - 1 ? m_i++ : m_i]; }
    bool isWord(const char* w) const { return peek().kind == Token::Word && peek().text == QLatin1String(w); }

    [[noreturn]] void unexpected() const
    {
        const Token& t = peek();
        // Reaching End means the formula stopped early, and that case gets its own message instead
        // of a position.
        if (t.kind == Token::End)
            fail(QStringLiteral("formül yarım kalmış"));
        fail(QStringLiteral("beklenmeyen ifade, ") + QString::number(t.pos) + QStringLiteral(". karakter"));
    }
    void expect(Token::Kind k)
    {
        if (peek().kind != k)
            unexpected();
        take();
    }

    // or binds looser than and: condition joins terms and term joins factors. A group of several
    // parts is wrapped in parentheses so the generated SQL keeps that precedence.
    QString condition(int depth)
    {
        if (depth > kMaxDepth)
            fail(QStringLiteral("çok fazla iç içe parantez"));
        QStringList parts{term(depth)};
        while (isWord("or")) {
            take();
            parts.push_back(term(depth));
        }
        return parts.size() == 1 ? parts.front() : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    QString term(int depth)
    {
        QStringList parts{factor(depth)};
        while (isWord("and")) {
            take();
            parts.push_back(factor(depth));
        }
        return parts.size() == 1 ? parts.front() : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }

    // Apart from the parenthesis and isnull cases, every factor starts with a field, and the word
    // or operator after it chooses the comparison.
    QString factor(int depth)
    {
        if (peek().kind == Token::LParen) {
            take();
            const QString inner = condition(depth + 1);
            expect(Token::RParen);
            return inner;
        }
        if (isWord("isnull")) {
            take();
            expect(Token::LParen);
            const ResolvedField f = field();
            expect(Token::RParen);
            // For a text field, isnull also matches the empty string, the same rule compare
            // applies to = "".
            if (f.kind == FieldKind::Text)
                return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(f.sql);
            return f.sql + QStringLiteral(" IS NULL");
        }
        const ResolvedField f = field();
        if (isWord("in"))
            return inRange(f);
        if (isWord("like"))
            return like(f);
        if (peek().kind != Token::Op)
            unexpected();
        const QString op = take().text;
        return compare(f, op);
    }

    ResolvedField field()
    {
        if (peek().kind != Token::Field)
            unexpected();
        return m_resolve(parseFieldRef(take().text));
    }

    // Reads Date(year, month, day). Each part must be a whole number and the three must form a
    // valid QDate, so month 13 or day 32 fails.
    QDate date()
    {
        if (!isWord("date"))
            unexpected();
        take();
        expect(Token::LParen);
        int parts[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                expect(Token::Comma);
            if (peek().kind != Token::Number)
                unexpected();
            const double v = take().number;
            // 3.0 passes this check; 3.5 does not.
            if (v != static_cast<int>(v))
                fail(QStringLiteral("tarih tam sayılardan oluşmalı"));
            parts[i] = static_cast<int>(v);
        }
        expect(Token::RParen);
        const QDate d(parts[0], parts[1], parts[2]);
        if (!d.isValid())
            fail(QStringLiteral("geçersiz tarih"));
        return d;
    }

    // Records the value and returns its placeholder, so the order of bind calls must match the
    // order of the marks in the final SQL.
    QString bind(const QVariant& v)
    {
        m_params.push_back(v);
        return QStringLiteral("?");
    }

    // [first, last] as a range on the day texts, so that the column's index
    // serves it and a stored moment within the last day is inside.
    QString days(const QString& col, const QDate& first, const QDate& last)
    {
        // bound one after the other: the order of the values is the order of the marks
        const QString from = bind(dayText(first));
        // The upper bound is the day after last, compared with <, so a stored value later within
        // the last day still matches.
        const QString to = bind(dayText(last.addDays(1)));
        return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(col, from, to);
    }

    QString inRange(const ResolvedField& f)
    {
        take(); // in
        if (f.kind != FieldKind::Date)
            fail(QStringLiteral("\"in\" yalnızca tarih alanlarıyla kullanılır"));
        // Last7Days is today and the six days before it: the range runs from today-6 up to, but
        // not including, today+1.
        if (isWord("last7days")) {
            take();
            return days(f.sql, m_today.addDays(-6), m_today);
        }
        const QDate first = date();
        if (!isWord("to"))
            unexpected();
        take();
        const QDate last = date();
        return days(f.sql, first, last);
    }

    QString like(const ResolvedField& f)
    {
        take(); // like
        if (f.kind != FieldKind::Text)
            fail(QStringLiteral("\"like\" yalnızca metin alanlarıyla kullanılır"));
        if (peek().kind != Token::Text)
            unexpected();
        QString pattern = take().text;
        // Without a final '*' the pattern becomes an exact, bound equality. Only one trailing star
        // is removed; any other star is passed on as plain text.
        if (!pattern.endsWith(QLatin1Char('*')))
            return f.sql + QStringLiteral(" = ") + bind(pattern);
        pattern.chop(1);
        const text::Condition c = text::beginsWith(f.sql, pattern);
        // The helper's own parameters are appended here, keeping them in step with the marks
        // already bound.
        m_params += c.params;
        return QLatin1Char('(') + c.sql + QLatin1Char(')');
    }

    QString compare(const ResolvedField& f, const QString& op)
    {
        switch (f.kind) {
        // A date compares by whole days. For day d, = becomes d <= x < d+1 and <> its complement;
        // > becomes >= d+1 and <= becomes < d+1.
        case FieldKind::Date: {
            const QDate d = date();
            if (op == QLatin1String("="))
                return days(f.sql, d, d);
            if (op == QLatin1String("<>")) {
                const QString before = bind(dayText(d));
                const QString after = bind(dayText(d.addDays(1)));
                return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(f.sql, before, after);
            }
            if (op == QLatin1String(">="))
                return f.sql + QStringLiteral(" >= ") + bind(dayText(d));
            if (op == QLatin1String(">"))
                return f.sql + QStringLiteral(" >= ") + bind(dayText(d.addDays(1)));
            if (op == QLatin1String("<"))
                return f.sql + QStringLiteral(" < ") + bind(dayText(d));
            return f.sql + QStringLiteral(" < ") + bind(dayText(d.addDays(1))); // <=
        }
        case FieldKind::Number: {
            if (peek().kind != Token::Number)
                fail(QStringLiteral("sayı alanı sayıyla karşılaştırılmalı"));
            // op can only be one of the six operator texts the lexer produces, so it is spliced
            // into the SQL while the number is bound.
            return f.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + bind(take().number);
        }
        case FieldKind::Text:
            break;
        }
        if (peek().kind != Token::Text)
            fail(QStringLiteral("metin alanı metinle karşılaştırılmalı"));
        const QString value = take().text;
        // Only = "" is widened to also match Null; other operators compare an empty text normally.
        if (value.isEmpty() && op == QLatin1String("="))
            return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(f.sql);
        return f.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + bind(value);
    }

    QList<Token> m_t;
    int m_i = 0;
    const FieldResolver& m_resolve;
    QDate m_today;
    QVariantList m_params;
};

} // namespace

SqlCondition parseSelection(const QString& formula, const FieldResolver& resolve, const QDate& today)
{
    // Blank text gives an empty SqlCondition, which selects every record. The length check comes
    // after this, so a long blank string is not refused.
    if (formula.trimmed().isEmpty())
        return {};
    if (formula.size() > kMaxFormula)
        fail(QStringLiteral("formül çok uzun"));
    // The Lexer reads formula by reference and lives only until the token list is built within
    // this full expression.
    return Parser(Lexer(formula).all(), resolve, today).run();
}

std::pair<QString, QString> parseNamedFormula(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    // The value between the quotes may hold any character except a lone quotation mark; doubled
    // marks are turned back into one after the match.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*\"((?:[^\"]|\"\")*)\"\\s*$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(text);
    // The message quotes at most the first 60 characters of the text.
    if (!m.hasMatch())
        fail(QStringLiteral("adlı formül ad = \"değer\" biçiminde olmalı: ") + text.left(60));
    QString value = m.captured(2);
    value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return {m.captured(1), value};
}

FieldRef parseSortField(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Only a leading '+' is accepted. Text that does not match gives an invalid FieldRef, and so
    // the same error as a bad field name.
    static const QRegularExpression re(QStringLiteral("^\\s*\\+\\s*\\{([^}]*)\\}\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    const FieldRef f = m.hasMatch() ? parseFieldRef(m.captured(1)) : FieldRef{};
    if (!f.isValid())
        fail(QStringLiteral("sıralama alanı +{tablo.alan} biçiminde olmalı: ") + text.left(60));
    return f;
}

} // namespace ajanda::reports
