// Fails when two sources of one target define the same file-local name. In a unity batch
// the sources of a target are included one after another into one translation unit, so a
// helper of one source is seen by the sources after it: an overload would be taken from the
// neighbour in the batched build and from the file itself in a plain one, and a second
// definition breaks the build the day a new source moves the two into one batch.
//
//   file_local_names <list> [<source root>]
//
// <list> holds one "<target>\t<source>" line per source of a batched target (CMake writes
// it); sources are named relative to <source root>.
#include "FileLocalNames.h"

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: file_local_names <list of target sources> [<source root>]\n";
        return 2;
    }
    std::string root = argc > 2 ? std::string(argv[2]) : std::string();
    if (!root.empty() && root.back() != '/')
        root += '/';
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "file_local_names: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<unity::TargetSource> sources;
    std::set<std::string> targets;
    std::string line;
    while (std::getline(list, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            sources.push_back({ line.substr(0, tab), line.substr(tab + 1) });
            targets.insert(sources.back().target);
        }
    }

    bool unreadable = false;
    const auto read = [&unreadable](const std::string& source) {
        std::ifstream file(source);
        if (!file) {
            std::cerr << "file_local_names: cannot read " << source << "\n";
            unreadable = true;
        }
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::vector<unity::SharedName> shared = unity::sharedFileLocalNames(sources, read);
    for (const unity::SharedName& s : shared) {
        std::cout << s.target << ": `" << s.name << "` is file-local in " << s.places.size() << " of its sources:";
        for (const auto& [source, at] : s.places)
            std::cout << " " << (source.rfind(root, 0) == 0 ? source.substr(root.size()) : source) << ":" << at;
        std::cout << "\n";
    }
    std::cout << sources.size() << " sources of " << targets.size() << " targets read; " << shared.size()
              << " file-local names defined by more than one source of a target.\n";
    if (!shared.empty())
        std::cout << "Name each helper after what it does, so that no two sources of one target share it.\n";
    return unreadable ? 2 : shared.empty() ? 0 : 1;
}
