/*
 * Finds the names a C++ source keeps to itself (members of anonymous namespaces, static functions
 * and objects, const objects) and reports those that several sources of one target declare.
 * Tokenizer turns the text into tokens; Reader follows the braces with a stack of scopes and
 * gathers the tokens of one declaration until its `;` or `{`. readDeclaration then reads those
 * tokens without knowing the namespace around them, and Reader::declare joins both facts to decide
 * whether the name counts. Nothing is preprocessed: directives are dropped, so the code of both
 * branches of an `#if` is read.
 */
#include "FileLocalNames.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace unity {

namespace {

// Only words and punctuation keep their own text: a number's text is `0` and a literal's is a pair
// of quotes. `line` is the line the token starts on, also for a raw string that spans several.
struct Token {
    std::string text;
    int line = 0;
    bool word = false; // an identifier or a keyword
    bool literal = false; // a string or character literal
};

bool startsWord(char c)
{
    // The cast matters: isalpha is undefined for a negative value, which a char above 127 is where
    // char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool inWord(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits a source into tokens, leaving out comments and preprocessor lines; string and
// character literals (raw ones too) become one token each.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view source)
        : m_text(source)
    {
    }

    std::vector<Token> tokens()
    {
        std::vector<Token> out;
        // True until the line yields its first token; blanks and comments leave it as it is, so an
        // indented `#` still starts a directive while one after code does not.
        bool lineStart = true;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
                lineStart = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else if (c == '#' && lineStart) {
                // Stops ahead of the newline that ends the directive, so the branch for newlines
                // above counts that line and sets `lineStart` again.
                skipDirective();
            } else if (lookingAt("//")) {
                skipLine();
            } else if (lookingAt("/*")) {
                skipBlockComment();
            } else {
                lineStart = false;
                out.push_back(next());
            }
        }
        return out;
    }

private:
    // substr cuts at the end of the text, so a marker longer than what is left simply does not
    // match.
    bool lookingAt(std::string_view what) const { return m_text.substr(m_at, what.size()) == what; }

    // For text that may span lines: a plain `++m_at` over a newline would make the line of each
    // later token too small.
    void advance()
    {
        if (m_text[m_at] == '\n')
            ++m_line;
        ++m_at;
    }

    void skipLine()
    {
        while (m_at < m_text.size() && m_text[m_at] != '\n')
            ++m_at;
    }

    void skipBlockComment()
    {
        m_at += 2;
        while (m_at < m_text.size() && !lookingAt("*/"))
            advance();
        m_at = std::min(m_at + 2, m_text.size());
    }

    // A directive runs to the end of its line, on over backslash-ended lines.
    void skipDirective()
    {
        while (m_at < m_text.size() && m_text[m_at] != '\n') {
            if (lookingAt("/*")) {
                // A block comment may hold newlines of its own, and the directive goes on after
                // it; looking for the next newline alone would end the directive inside the
                // comment.
                skipBlockComment();
            } else if (lookingAt("//")) {
                skipLine();
            } else if (m_text[m_at] == '\\' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') {
                // This newline does not reach the loop in tokens(), so it is counted here.
                m_at += 2;
                ++m_line;
            } else {
                ++m_at;
            }
        }
    }

    void skipQuoted(char quote)
    {
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            // Steps over the backslash, and the advance after it over the escaped character, so an
            // escaped quote does not end the literal. Both steps count a newline, as a backslash
            // may also end the line.
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
                advance();
            advance();
        }
        ++m_at;
    }

    // R"delimiter( … )delimiter"
    void skipRaw()
    {
        // `m_at` stands on the opening quote here, so the delimiter is what lies between it and
        // the first parenthesis. For R"x(a)")x" the delimiter is x and the literal ends at )x",
        // not at the )" inside it. With no parenthesis or no end found, the rest of the text
        // belongs to the literal.
        const size_t open = m_text.find('(', m_at);
        if (open == std::string_view::npos) {
            m_at = m_text.size();
            return;
        }
        const std::string close = ")" + std::string(m_text.substr(m_at + 1, open - m_at - 1)) + "\"";
        const size_t end = m_text.find(close, open);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end + close.size();
        while (m_at < stop)
            advance();
    }

    Token next()
    {
        Token token;
        // Taken before any character is consumed, as a literal can move `m_line` on.
        token.line = m_line;
        const size_t start = m_at;
        const char c = m_text[m_at];
        if (startsWord(c)) {
            while (m_at < m_text.size() && inWord(m_text[m_at]))
                ++m_at;
            const std::string_view word = m_text.substr(start, m_at - start);
            const bool prefix = word == "R" || word == "u8" || word == "u" || word == "U" || word == "L" || word == "u8R" || word == "uR"
                || word == "UR" || word == "LR";
            // The prefix counts only with the quote right behind it; otherwise `L` or `u` is a
            // word like any other.
            if (prefix && m_at < m_text.size() && (m_text[m_at] == '"' || m_text[m_at] == '\'')) {
                if (word.back() == 'R')
                    skipRaw();
                else
                    skipQuoted(m_text[m_at]);
                // The content is dropped, so a brace or semicolon inside a string cannot be taken
                // for one of the code.
                token.text = "\"\"";
                token.literal = true;
                return token;
            }
            token.text = std::string(word);
            token.word = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))
            || (c == '.' && m_at + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at + 1])))) {
            // A number, with its digit separators and exponent signs.
            while (m_at < m_text.size()) {
                const char d = m_text[m_at];
                // `1e-5` is one token, while `1-5` is three. The character before is looked at
                // only for a sign, and the first character of a number is a digit or a dot, so
                // `m_at - 1` stays inside this number.
                const bool sign = (d == '+' || d == '-') && std::string_view("eEpP").find(m_text[m_at - 1]) != std::string_view::npos;
                if (!inWord(d) && d != '.' && d != '\'' && !sign)
                    break;
                ++m_at;
            }
            // readDeclaration needs to know only that a number stands here, to tell `Row row(5)`
            // from a function.
            token.text = "0";
        } else if (c == '"' || c == '\'') {
            skipQuoted(c);
            token.text = "\"\"";
            token.literal = true;
        } else if (lookingAt("::")) {
            // Kept as one token so that a lone `:` still marks a base class or a list of member
            // initialisers.
            m_at += 2;
            token.text = "::";
        } else {
            // Each other sign stands alone, so the `>>` of `QList<QList<int>>` comes as two tokens
            // and closes two groups in pastGroup.
            ++m_at;
            token.text = std::string(1, c);
        }
        return token;
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_line = 1;
};

// A word outside this set counts as a name, statement words such as `return` too. Reader skips the
// bodies where those stand, so the set has to cover the words of declarations.
bool isKeyword(const std::string& word)
{
    static const std::set<std::string> keywords { "alignas", "alignof", "auto", "bool", "char", "char8_t", "char16_t", "char32_t", "class",
        "const", "consteval", "constexpr", "constinit", "decltype", "double", "enum", "explicit", "extern", "float", "friend", "inline",
        "int", "long", "mutable", "noexcept", "operator", "register", "short", "signed", "static", "struct", "template", "thread_local",
        "typedef", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "final", "override", "requires" };
    return keywords.count(word) > 0;
}

bool isName(const Token& token)
{
    return token.word && !isKeyword(token.text);
}

bool isClassKey(const std::string& word)
{
    return word == "struct" || word == "class" || word == "union" || word == "enum";
}

// A macro call such as Q_DECLARE_METATYPE(…) or TEST(…): upper case, digits and underscores.
bool looksLikeMacro(const Token& token)
{
    // The length test keeps a type called `T` from passing as a macro. A constant such as
    // `MAX_ROWS` passes as well, so readDeclaration also asks for a parenthesis right behind the
    // word.
    return token.word && token.text.size() > 1 && std::all_of(token.text.begin(), token.text.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The index just past the bracket group that opens at `at` (parentheses, square or angle brackets).
size_t pastGroup(const std::vector<Token>& tokens, size_t at)
{
    // Counts only brackets of the kind that opens the group: `[[nodiscard]]` goes to depth 2 and
    // ends past its second `]`. An unclosed group ends at tokens.size(). The result lies past `at`
    // in either case, so a caller may take one off and let its own loop step on.
    const std::string open = tokens[at].text;
    const std::string close = open == "(" ? ")" : open == "[" ? "]" : ">";
    int depth = 0;
    int parentheses = 0; // inside an angle group, `(sizeof(T) > 1)` holds no bracket
    for (size_t i = at; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        if (open == "<" && (t == "(" || t == ")"))
            parentheses += t == "(" ? 1 : -1;
        else if (open == "<" && parentheses > 0)
            continue;
        else if (t == open)
            ++depth;
        else if (t == close && --depth == 0)
            return i + 1;
    }
    return tokens.size();
}

// What a declaration at namespace scope declares, read from its tokens up to its `;` or body.
struct Declaration {
    // The pointers in here point into the token vector that was read, so a Declaration must be
    // used before that vector is cleared or grows.
    const Token* name = nullptr;
    bool fileLocal = false; // by its own words (static, const), whatever the namespace
    bool type = false; // a class, enum or alias: file-local only in an anonymous namespace
    bool unscopedEnum = false;
    bool function = false; // a parameter list follows the name: a body is no initialiser
    const Token* macroName = nullptr; // Q_GLOBAL_STATIC(Type, name)
    std::vector<const Token*> more; // the later declarators of `static int a, b;`
};

// Takes the forms in order, the ones a leading word gives away first, then class heads, then
// functions and objects. `name` stays null when the tokens declare nothing to record, as with a
// using-directive or a member defined out of its class.
Declaration readDeclaration(const std::vector<Token>& tokens)
{
    Declaration d;
    size_t i = 0;
    // Attributes, template heads and macro calls ahead of the declaration itself.
    while (i < tokens.size()) {
        if (tokens[i].text == "[" && i + 1 < tokens.size() && tokens[i + 1].text == "[") {
            i = pastGroup(tokens, i);
        } else if (tokens[i].text == "template" && i + 1 < tokens.size() && tokens[i + 1].text == "<") {
            i = pastGroup(tokens, i + 1);
        } else if (looksLikeMacro(tokens[i]) && i + 1 < tokens.size() && tokens[i + 1].text == "(") {
            const size_t end = pastGroup(tokens, i + 1);
            if (tokens[i].text.rfind("Q_GLOBAL_STATIC", 0) == 0) {
                // The object's name is the second argument: the first comma outside brackets.
                int nesting = 0;
                // In `Q_GLOBAL_STATIC(QMap<int, Row>, rows)` the first comma lies at nesting 1 and
                // is passed over; the second, at nesting 0, gives `rows`. The bound stops ahead of
                // the macro's own closing parenthesis.
                for (size_t k = i + 2; k + 1 < end; ++k) {
                    const std::string& t = tokens[k].text;
                    nesting += (t == "<" || t == "(") - (t == ">" || t == ")");
                    if (nesting == 0 && t == "," && isName(tokens[k + 1])) {
                        d.macroName = &tokens[k + 1];
                        break;
                    }
                }
            }
            // Reading goes on behind the macro, since a macro call with no `;` of its own sits in
            // front of the next declaration.
            i = end;
        } else {
            break;
        }
    }
    if (i >= tokens.size() || tokens[i].text == "static_assert")
        return d;
    if (tokens[i].text == "using" || tokens[i].text == "namespace") {
        // `using Name = …` and `namespace name = …` name something; using-directives and
        // using-declarations only bring names in.
        if (i + 2 < tokens.size() && isName(tokens[i + 1]) && tokens[i + 2].text == "=") {
            d.name = &tokens[i + 1];
            d.type = true;
        }
        return d;
    }
    if (tokens[i].text == "typedef") {
        // Searches from the end, as the new name follows the type: `typedef std::vector<int> Rows`
        // gives `Rows`.
        for (size_t k = tokens.size(); k > i; --k) {
            if (isName(tokens[k - 1]) && !(k >= 2 && tokens[k - 2].text == "::")) {
                d.name = &tokens[k - 1];
                break;
            }
        }
        // typedef void (*Name)(int);
        for (size_t k = i; k + 2 < tokens.size(); ++k) {
            // Replaces the name found above: for `typedef void (*Callback)(Row)` the search from
            // the end stops at the parameter type `Row`.
            if (tokens[k].text == "(" && tokens[k + 1].text == "*" && isName(tokens[k + 2])) {
                d.name = &tokens[k + 2];
                break;
            }
        }
        d.type = true;
        return d;
    }

    bool isStatic = false, isExtern = false, isInline = false;
    // These words may stand in any order ahead of the name, so everything up to the initialiser is
    // looked through.
    for (size_t k = i; k < tokens.size() && tokens[k].text != "="; ++k) {
        const std::string& t = tokens[k].text;
        isStatic = isStatic || t == "static";
        isExtern = isExtern || t == "extern";
        isInline = isInline || t == "inline";
    }
    // A class, enum or union of its own: `struct Name {`, `struct Name : Base {`, `struct Name;`.
    for (size_t k = i; k < tokens.size() && tokens[k].text != "(" && tokens[k].text != "="; ++k) {
        if (!isClassKey(tokens[k].text))
            continue;
        size_t n = k + 1;
        // With `enum class` the name stands one token further on, which `unscopedEnum` below
        // relies on: its enumerators stay inside the type, while those of a plain `enum Color`
        // become names of the scope around it.
        if (tokens[k].text == "enum" && n < tokens.size() && (tokens[n].text == "class" || tokens[n].text == "struct"))
            ++n;
        while (n < tokens.size() && tokens[n].text == "[")
            n = pastGroup(tokens, n);
        if (n < tokens.size() && tokens[n].text == "alignas" && n + 1 < tokens.size())
            n = pastGroup(tokens, n + 1);
        if (n >= tokens.size() || !isName(tokens[n]))
            break;
        const size_t after = n + 1;
        // Neither `;` nor `{` is part of the tokens, so running out right after the name covers
        // both `struct Name;` and `struct Name {`.
        if (after == tokens.size() || tokens[after].text == ":" || tokens[after].text == "final") {
            d.name = &tokens[n];
            d.type = true;
            d.unscopedEnum = tokens[k].text == "enum" && n == k + 1;
            return d;
        }
        break; // `struct Name variable`: an elaborated type in a variable's declaration
    }

    // The declarator: the name before the first parameter list, else the last name before
    // the initialiser. Angle brackets nest as template arguments ahead of the `=`.
    int depth = 0;
    // tokens.size() stands for no name found.
    size_t nameAt = tokens.size();
    for (size_t k = i; k < tokens.size(); ++k) {
        const std::string& t = tokens[k].text;
        // The comma ends the first declarator only at depth 0: the one in `std::map<int, Row>
        // rows` lies at depth 1.
        if (depth == 0 && (t == "=" || t == "[" || t == ","))
            break;
        if (t == "<" || t == "[")
            ++depth;
        else if (t == ">" || t == "]")
            depth = std::max(0, depth - 1);
        if (depth != 0)
            continue;
        if (t == "operator" || (t == "(" && k >= 2 && tokens[k - 2].text == "::"))
            return d; // an operator, or a function defined out of its class or namespace
        if (t == "(") {
            if (k > i && isName(tokens[k - 1])) {
                nameAt = k - 1;
                // `QRegularExpression pattern("…")` is an object built in place, not a function.
                const bool built = k + 1 < tokens.size() && (tokens[k + 1].literal || tokens[k + 1].text == "0");
                // Only a literal or a number at the front marks an object; anything else in the
                // parentheses reads as a parameter list.
                d.function = !built;
                break;
            }
            // void (*name)(int): a pointer to a function
            if (k + 2 < tokens.size() && (tokens[k + 1].text == "*" || tokens[k + 1].text == "&") && isName(tokens[k + 2])) {
                d.name = &tokens[k + 2];
                d.fileLocal = isStatic;
                return d;
            }
            // A group with no name before it, as in `decltype(x) row`, is part of the type. The
            // loop's own step makes up for the one taken off.
            k = pastGroup(tokens, k) - 1;
            continue;
        }
        // The last name wins: in `std::string title`, `std` is only a qualifier, `string` is taken
        // for the moment and `title` replaces it.
        if (isName(tokens[k]) && !(k + 1 < tokens.size() && tokens[k + 1].text == "::"))
            nameAt = k;
    }
    if (nameAt == tokens.size() || (nameAt >= 1 && tokens[nameAt - 1].text == "::"))
        return d; // nothing named, or a static member defined out of its class
    d.name = &tokens[nameAt];
    if (d.function) {
        // A const in a function's return type says nothing about its linkage, so only static
        // counts here.
        d.fileLocal = isStatic;
        return d;
    }
    // A const object at namespace scope is internal unless extern or inline; behind a
    // pointer, only a const right before the name makes the object itself const.
    bool pointer = false;
    bool isConst = false;
    for (size_t k = i; k < nameAt; ++k) {
        const std::string& t = tokens[k].text;
        pointer = pointer || t == "*" || t == "&";
        isConst = isConst || t == "constexpr" || t == "const";
    }
    // `const char* text` has `*` right before the name and is not const itself; `const char* const
    // text` is. A constexpr makes the object const wherever it stands, so it is looked for
    // separately.
    if (pointer)
        isConst = tokens[nameAt - 1].text == "const"
            || std::any_of(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(nameAt),
                [](const Token& t) { return t.text == "constexpr"; });
    d.fileLocal = isStatic || (isConst && !isExtern && !isInline);
    // `static int first, second = 2;`: each later declarator's name comes before its own
    // initialiser, bracket or comma.
    int nesting = 0;
    bool initialiser = false;
    const Token* candidate = nullptr;
    // Runs one step past the end, where a made-up comma hands in the last declarator. In `static
    // int a = f(1, 2), b` the comma inside the call lies at nesting 1, the next one resets the
    // state, `b` becomes the candidate and the made-up comma stores it.
    for (size_t k = nameAt + 1; k <= tokens.size(); ++k) {
        const std::string t = k < tokens.size() ? tokens[k].text : ",";
        if (nesting == 0 && t == ",") {
            if (candidate)
                d.more.push_back(candidate);
            candidate = nullptr;
            initialiser = false;
            continue;
        }
        // Past an `=` a `<` may be a comparison, which would leave the nesting open, so angle
        // brackets count only ahead of the initialiser.
        if (t == "(" || t == "[" || (t == "<" && !initialiser))
            ++nesting;
        else if (t == ")" || t == "]" || (t == ">" && !initialiser))
            nesting = std::max(0, nesting - 1);
        else if (nesting == 0 && t == "=")
            initialiser = true;
        else if (nesting == 0 && !initialiser && isName(tokens[k]))
            candidate = &tokens[k];
    }
    return d;
}

// The first three leave their content at namespace scope, where declarations are read. Body stands
// for any braces whose content is skipped: a function, a class or an initialiser.
enum class Scope { Namespace, AnonymousNamespace, LinkageBlock, Enum, Body };

// Takes one source's tokens one by one. Use a new Reader for each source: the names found and the
// open scopes stay in it.
class Reader {
public:
    std::vector<FileLocalName> read(const std::vector<Token>& tokens)
    {
        for (const Token& token : tokens)
            take(token);
        return m_names;
    }

private:
    bool atNamespaceScope() const
    {
        // An empty stack passes too, as it means the top level of the source.
        return std::all_of(
            m_scopes.begin(), m_scopes.end(), [](const Entry& e) { return e.scope != Scope::Enum && e.scope != Scope::Body; });
    }

    bool inAnonymousNamespace() const
    {
        // Looks at the whole stack, since a named namespace inside an anonymous one is local to
        // the source as well.
        return std::any_of(m_scopes.begin(), m_scopes.end(), [](const Entry& e) { return e.scope == Scope::AnonymousNamespace; });
    }

    void add(const Token& token)
    {
        // Only the first place of a name is kept, so overloads or a declaration and its definition
        // count once. sharedFileLocalNames relies on this to take two places for two sources.
        if (m_seen.insert(token.text).second)
            m_names.push_back({ token.text, token.line });
    }

    void declare(const Declaration& d)
    {
        const bool anonymous = inAnonymousNamespace();
        // Inside an anonymous namespace each name counts, types included; elsewhere the
        // declaration's own words decide, and a type does not count.
        if (d.name && (anonymous || (d.fileLocal && !d.type)))
            add(*d.name);
        if (anonymous || d.fileLocal)
            for (const Token* name : d.more)
                add(*name);
        if (d.macroName)
            add(*d.macroName);
    }

    void take(const Token& token)
    {
        const std::string& t = token.text;
        // Comes first because inside a body only the balance of braces matters; a `;` or `(` there
        // must not touch the pending declaration around it.
        if (!m_scopes.empty() && m_scopes.back().scope == Scope::Body) {
            if (t == "{")
                m_scopes.push_back({ Scope::Body });
            else if (t == "}")
                close();
            return;
        }
        if (!m_scopes.empty() && m_scopes.back().scope == Scope::Enum) {
            takeEnumerator(token);
            return;
        }
        if (t == "}") {
            // The end of a namespace or linkage block also drops tokens that no `;` finished, such
            // as a macro without one, so they do not run into the next declaration.
            m_pending.clear();
            m_parentheses = 0;
            close();
            return;
        }
        // Handled ahead of the skipping below, because braces between a closed body and its `;`
        // must still be matched.
        if (t == "{") {
            openAtNamespaceScope();
            return;
        }
        if (m_skipToSemicolon) {
            if (t == ";")
                m_skipToSemicolon = false;
            return;
        }
        if (t == ";" && m_parentheses == 0) {
            declare(readDeclaration(m_pending));
            m_pending.clear();
            return;
        }
        if (t == "(")
            ++m_parentheses;
        else if (t == ")")
            m_parentheses = std::max(0, m_parentheses - 1);
        m_pending.push_back(token);
    }

    void openAtNamespaceScope()
    {
        // Braces inside parentheses, as in the default argument of `void f(Row r = {})`, belong to
        // an unfinished declaration: their content is skipped while `m_pending` and
        // `m_parentheses` stay as they are.
        if (m_skipToSemicolon || m_parentheses > 0) {
            m_scopes.push_back({ Scope::Body });
            return;
        }
        size_t i = 0;
        if (i < m_pending.size() && m_pending[i].text == "inline")
            ++i;
        if (i < m_pending.size() && m_pending[i].text == "namespace") {
            // Anything behind the word makes it a named one; `namespace a::b {` opens a single
            // scope, as it has a single closing brace.
            const bool named = i + 1 < m_pending.size();
            m_scopes.push_back({ named ? Scope::Namespace : Scope::AnonymousNamespace });
            m_pending.clear();
            return;
        }
        // Exactly two tokens: `extern "C" void f() {` has more and goes on to be read as a
        // function.
        if (m_pending.size() == 2 && m_pending[0].text == "extern" && m_pending[1].literal) {
            m_scopes.push_back({ Scope::LinkageBlock });
            m_pending.clear();
            return;
        }
        bool memberInitialiser = false;
        if (functionLike(m_pending, memberInitialiser)) {
            if (memberInitialiser) {
                // `Form::Form() : m_rows{ 0 }, …`: the declaration goes on after these braces.
                Entry entry { Scope::Body };
                entry.memberInitialiser = true;
                m_scopes.push_back(entry);
                return;
            }
            declare(readDeclaration(m_pending));
            m_pending.clear();
            m_scopes.push_back({ Scope::Body });
            return;
        }
        const Declaration d = readDeclaration(m_pending);
        declare(d);
        const bool macroBody = !m_pending.empty() && looksLikeMacro(m_pending[0]) && !d.name; // TEST(…) { … }
        // Leaves the pointers in `d` dangling; only its flags are used from here on.
        m_pending.clear();
        // Enumerators are read only where they are local to the source; any other enum is skipped
        // as a body.
        Entry entry { d.unscopedEnum && inAnonymousNamespace() ? Scope::Enum : Scope::Body };
        entry.thenSkipToSemicolon = !macroBody; // `struct Row { … };`, `const QStringList names { … };`
        m_scopes.push_back(entry);
    }

    // A parameter list ahead of any initialiser: the braces are a function's body, never
    // followed by a `;` of their own, or, after the list's `:` and a member's name, that
    // member's initialiser.
    static bool functionLike(const std::vector<Token>& pending, bool& memberInitialiser)
    {
        int depth = 0;
        size_t close = pending.size();
        for (size_t k = 0; k < pending.size(); ++k) {
            const std::string& t = pending[k].text;
            // Skips the template head, where the `=` of `template <typename T = int>` would pass
            // for an initialiser.
            if (t == "template" && k + 1 < pending.size() && pending[k + 1].text == "<") {
                k = pastGroup(pending, k + 1) - 1;
                continue;
            }
            // `const auto f = [](int a) {` is an object, not a function. Default arguments do not
            // get here, as they lie at depth 1.
            if (depth == 0 && t == "=")
                return false;
            // `depth++` runs for each opening parenthesis, but `close` is set only by the first
            // outer group, the parameter list.
            if (t == "(" && depth++ == 0 && close == pending.size()) {
                close = pastGroup(pending, k) - 1;
            } else if (t == ")") {
                --depth;
            }
        }
        if (close == pending.size())
            return false;
        const Token& last = pending.back();
        const bool afterColon
            = std::any_of(pending.begin() + static_cast<long>(close), pending.end(), [](const Token& t) { return t.text == ":"; });
        // In `Form() : m_rows{ 0 } {` the first brace follows the name `m_rows` and opens its
        // initialiser. close() then adds a `}` to the pending tokens, so at the second brace the
        // last token is no name and the body begins. After `m_rows(0)` the last token is `)`,
        // which also means the body.
        memberInitialiser = afterColon && (isName(last) || last.text == ">");
        return true;
    }

    void takeEnumerator(const Token& token)
    {
        // This reference points into `m_scopes`, so a branch that pushes or closes a scope must
        // not use it afterwards.
        Entry& e = m_scopes.back();
        if (token.text == "}") {
            close();
        } else if (token.text == "{") {
            m_scopes.push_back({ Scope::Body });
        } else if (token.text == "(") {
            ++e.parentheses;
        } else if (token.text == ")") {
            --e.parentheses;
        } else if (e.parentheses == 0 && token.text == ",") {
            // Only a comma outside parentheses leads to the next enumerator. In `A = f(1, 2), B`
            // the name `A` is taken, `f` comes when none is expected, the inner comma is ignored
            // and the outer one lets `B` in.
            e.expectEnumerator = true;
        } else if (e.expectEnumerator && isName(token)) {
            add(token);
            e.expectEnumerator = false;
        } else {
            e.expectEnumerator = false;
        }
    }

    void close()
    {
        // A `}` with no open scope is ignored.
        if (m_scopes.empty())
            return;
        const Entry e = m_scopes.back();
        m_scopes.pop_back();
        // Asked after the pop, so it is about the scope around the closed braces: there the rest
        // of the declaration, up to its `;`, is still to come and must not be read as a new one.
        if ((e.scope == Scope::Body || e.scope == Scope::Enum) && atNamespaceScope() && e.thenSkipToSemicolon)
            m_skipToSemicolon = true;
        if (e.memberInitialiser) // what follows these braces is the next member or the body
            m_pending.push_back({ "}", 0, false, false });
    }

    // The last two fields serve enum scopes only; the parentheses of other declarations are
    // counted in `m_parentheses`.
    struct Entry {
        Scope scope;
        bool thenSkipToSemicolon = false;
        bool memberInitialiser = false;
        bool expectEnumerator = true;
        int parentheses = 0;
    };

    std::vector<Entry> m_scopes;
    // The tokens since the last finished declaration. They outlive braces that belong to an
    // argument or a member initialiser, whose content is left out.
    std::vector<Token> m_pending;
    int m_parentheses = 0;
    bool m_skipToSemicolon = false;
    std::set<std::string> m_seen;
    std::vector<FileLocalName> m_names;
};

} // namespace

std::vector<FileLocalName> fileLocalNames(std::string_view source)
{
    return Reader().read(Tokenizer(source).tokens());
}

// Lists each name that at least two sources of the same target keep local, with every source and
// line. The same name in sources of different targets is no match, as the target is part of the
// key.
std::vector<SharedName> sharedFileLocalNames(
    const std::vector<TargetSource>& sources, const std::function<std::string(const std::string&)>& read)
{
    std::map<std::string, std::vector<FileLocalName>> scanned; // a source two targets list is read once
    std::map<std::pair<std::string, std::string>, SharedName> byName;
    std::set<std::pair<std::string, std::string>> listed;
    for (const TargetSource& s : sources) {
        // A source listed twice for one target is taken once, or each of its names would seem
        // shared with itself.
        if (!listed.insert({ s.target, s.source }).second)
            continue;
        auto it = scanned.find(s.source);
        if (it == scanned.end())
            it = scanned.emplace(s.source, fileLocalNames(read(s.source))).first;
        for (const FileLocalName& name : it->second) {
            SharedName& shared = byName[{ s.target, name.name }];
            shared.target = s.target;
            shared.name = name.name;
            shared.places.emplace_back(s.source, name.line);
        }
    }
    // `byName` is ordered, so the result comes sorted by target and then by name, whatever the
    // order of the sources; the places of one name keep that order.
    std::vector<SharedName> out;
    for (auto& [key, shared] : byName)
        if (shared.places.size() > 1)
            out.push_back(std::move(shared));
    return out;
}

} // namespace unity
