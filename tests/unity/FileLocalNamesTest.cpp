/*
 * Table-driven checks of how declarations are read from C++ text, followed by two direct tests for
 * line numbers and for collisions between sources. In the table, each row pairs a snippet with the
 * names expected from it, and a helper flattens the reader's result into one string so that a row
 * needs a single comparison. The snippets are only text handed to the reader, so they may use
 * types declared nowhere. The collision test supplies its sources from a map, which keeps the file
 * system out of it.
 */
#include "FileLocalNames.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Joins the names with single spaces in the order the reader returns them, so one string
// comparison catches a missing, extra, repeated or reordered name. A source without file-local
// names gives an empty string, which is what a row with "" expects.
std::string namesIn(const char* source)
{
    std::string out;
    for (const unity::FileLocalName& name : unity::fileLocalNames(source))
        out += (out.empty() ? "" : " ") + name.name;
    return out;
}

struct ReadCase {
    const char* what;
    const char* source;
    const char* names; // the file-local names found, in order
};

// GoogleTest finds this overload through the namespace of ReadCase, so it has to stay beside the
// struct. Without it a parameter would be printed as raw bytes instead of its description.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.what;
}

class FileLocalNamesRead : public ::testing::TestWithParam<ReadCase> { };

TEST_P(FileLocalNamesRead, FindsWhatTheSourceKeepsToItself)
{
    // The left side is a std::string, so this compares text and not pointers. The snippet is added
    // to the failure message because the test's own name carries just an index.
    EXPECT_EQ(namesIn(GetParam().source), GetParam().names) << GetParam().what << "\n" << GetParam().source;
}

// Expected names are separated by one space and follow first appearance, not kind. A name declared
// twice is listed once: `struct Later;` and its later definition around `fromC` give "Later
// fromC". Enumerators show the scoping rule: `enum class Kind { A, B }` yields only Kind, while
// the unscoped `enum Column` yields Column and its three enumerators. Several rows end with a
// plain declaration such as `after` or `afterTrailing`, which goes missing if the reader loses its
// place in the body or initialiser before it.
const ReadCase readCases[] = {
    { "anonymous namespace: functions, objects, types, aliases",
        "namespace {\nQString text(int v) { return {}; }\nconst int kLimit = 3;\nint counter;\nstruct Row { int a; };\n"
        "class Panel : public QWidget { Q_OBJECT };\nusing Rows = std::vector<Row>;\ntypedef int Cents;\n"
        "enum class Kind { A, B };\nnamespace fs = std::filesystem;\n}",
        "text kLimit counter Row Panel Rows Cents Kind fs" },
    { "inside a named namespace, nested anonymous one",
        "namespace quintara::invoicing {\nnamespace {\nbool flag(const QString& s);\n}\nQString open() { return {}; }\n}", "flag" },
    { "static and const at namespace scope, outside an anonymous namespace",
        "static QString text(const QVariant& v) { return v.toString(); }\nstatic int calls = 0;\n"
        "const QString kTable = QStringLiteral(\"x\");\nconstexpr int kMax = 9;\nconst char* const kNames[] = { \"a\" };\n"
        "static const QRegularExpression pattern(\"[0-9]+\");",
        "text calls kTable kMax kNames pattern" },
    { "linked outside: plain functions, extern and inline objects, a pointer to const, types",
        "QString text(int v) { return {}; }\nextern const int kShared;\ninline const int kInline = 1;\nconst char* name = nullptr;\n"
        "struct Row { int a; };\nenum Kind { A };\nnamespace quintara { int id(int) { return 0; } }",
        "" },
    { "bodies, classes and initialisers hold nothing",
        "namespace {\nint valueOf(int v) {\n static int seen = 0;\n struct Local {};\n return v + seen;\n}\n"
        "struct Box {\n static int made;\n void flag();\n};\nconst auto check = [](int x) { static int inner; return x > 0; };\n"
        "const QStringList columns { \"a\", \"b\" };\nint after;\n}",
        "valueOf Box check columns after" },
    { "unscoped enumerators land in the namespace", "namespace {\nenum Column { ColumnCode = 0, ColumnName, ColumnPrice = (1 << 2) };\n}",
        "Column ColumnCode ColumnName ColumnPrice" },
    { "comments, literals and preprocessor lines are no code",
        "// static int commented;\n/* namespace { int hidden; } */\n#define HELPER static int macro;\\\n  static int more;\n"
        "namespace {\nconst char* kText = \"namespace { int inString; }\";\nconst char* kRaw = R\"x(static int raw; })x\";\n"
        "const char kQuote = '}';\nconst int kBig = 1'000'000;\nint real;\n}",
        "kText kRaw kQuote kBig real" },
    { "templates, default arguments and trailing returns",
        "namespace {\ntemplate <typename T, typename = std::enable_if_t<(sizeof(T) > 1)>>\nT pick(T a, T b = T{}) { return a; }\n"
        "auto combo(QWidget* w) -> QComboBox* { return nullptr; }\nstd::map<int, std::pair<int, int>> table;\n}",
        "pick combo table" },
    { "operators, qualified definitions, static members and macro calls are left out",
        "namespace {\nbool operator==(const A& a, const A& b) { return true; }\n}\nvoid Window::keyOrder() {}\nint Window::count = 0;\n"
        "Q_DECLARE_METATYPE(Row)\nstatic_assert(sizeof(int) == 4);\nTEST(Suite, Case) { int x = 0; }\n"
        "INSTANTIATE_TEST_SUITE_P(All, Fixture, ::testing::ValuesIn(cases), [](const auto& i) { return i.param.name; });\n"
        "Q_GLOBAL_STATIC(QMap<QString, int>, cache)\nusing namespace Qt::StringLiterals;\nusing std::vector;",
        "cache" },
    { "function pointers and several declarators",
        "static void (*handler)(int) = nullptr;\nstatic int first, second;\nnamespace {\ntypedef void (*Callback)(int);\n}",
        "handler first second Callback" },
    { "extern \"C\" blocks and forward declarations",
        "namespace {\nstruct Later;\nextern \"C\" { static int fromC(void); }\nstruct Later { int a; };\n}", "Later fromC" },
    { "definitions of members and constructors go on to what follows them",
        "LoadedRecord LoadedRecord::of(const Row& row) { return {}; }\nstatic int afterMember;\n"
        "Form::Form(QWidget* parent) : QWidget(parent), m_rows{ 0 }, m_names{ u\"a\"_s } { build({ 1 }); }\n"
        "static int afterConstructor;\nauto Form::make() -> QString { return {}; }\nstatic int afterTrailing;",
        "afterMember afterConstructor afterTrailing" },
    { "a macro without its semicolon before a declaration",
        "namespace {\nstruct Row {};\n}\nQ_DECLARE_METATYPE(Row)\nstatic QString entryColumns(int) { return {}; }", "Row entryColumns" },
};

// Cases are numbered by position in the array, so a row inserted in the middle shifts the test
// names of those after it.
INSTANTIATE_TEST_SUITE_P(Declarations, FileLocalNamesRead, ::testing::ValuesIn(readCases));

TEST(FileLocalNamesLines, EachNameCarriesTheLineOfItsFirstDeclaration)
{
    const auto names = unity::fileLocalNames("/* one\n two */\nnamespace {\n\nbool flag(int);\n}\nstatic bool flag(int v) { return v; }\n");
    // Stops the test here on a wrong count, since the checks below index the first element.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].name, "flag");
    EXPECT_EQ(names[0].line, 5);
}

TEST(FileLocalNamesShared, OnlySourcesOfOneTargetCollide)
{
    const std::map<std::string, std::string> texts {
        { "a.cpp", "namespace {\nQString text(int v);\nbool flag(int);\n}" },
        { "b.cpp", "\nstatic QString text(const QVariant& v) { return {}; }" },
        { "c.cpp", "namespace { bool flag(const QString&); }" },
    };
    // `at` throws for a name not in the map, so a request for an unexpected source fails the test
    // instead of reading as empty text.
    const auto read = [&texts](const std::string& source) { return texts.at(source); };
    // text: a.cpp and b.cpp in one target; flag: a.cpp and c.cpp only in two targets, and a
    // source listed twice in one target is one source.
    const auto shared = unity::sharedFileLocalNames(
        { { "lib", "a.cpp" }, { "lib", "b.cpp" }, { "lib", "a.cpp" }, { "other", "c.cpp" }, { "other", "b.cpp" } }, read);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].target, "lib");
    EXPECT_EQ(shared[0].name, "text");
    // a.cpp appears once here although "lib" lists it twice.
    const std::vector<std::pair<std::string, int>> places { { "a.cpp", 2 }, { "b.cpp", 2 } };
    EXPECT_EQ(shared[0].places, places);
}

} // namespace
