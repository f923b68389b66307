#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace unity {

// A name one source keeps to itself: declared at namespace scope inside an anonymous
// namespace, or `static` (or a const variable) at namespace scope outside one.
struct FileLocalName {
    std::string name;
    int line = 0;
};

// The file-local names a C++ source defines, each once, in the order they first appear.
// A reader of declarations, not a compiler: it skips comments, literals, preprocessor lines
// and every body (functions, classes, initialisers) and leaves operators, qualified
// definitions and macro calls out; unscoped enumerators and `Q_GLOBAL_STATIC` objects
// count, since they too land in the namespace.
std::vector<FileLocalName> fileLocalNames(std::string_view source);

struct TargetSource {
    std::string target;
    std::string source;
};

// One name that several sources of one target define, with where each defines it.
struct SharedName {
    std::string target;
    std::string name;
    std::vector<std::pair<std::string, int>> places; // source, line
};

// The file-local names defined by more than one source of the same target, by target and
// name. `read` gives a source's text.
std::vector<SharedName> sharedFileLocalNames(
    const std::vector<TargetSource>& sources, const std::function<std::string(const std::string&)>& read);

} // namespace unity
