// make-college N DIR: writes DIR/groups.json and DIR/teachers.json for a
// synthetic college of N groups (the benchmarks' college).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "college.hpp"
#include "schedule/files.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make-college N DIR\n", stderr);
        return 2;
    }
    const std::size_t n = std::strtoull(argv[1], nullptr, 10);
    const std::string dir = argv[2];
    if (!schedule::writeFile(dir + "/groups.json", bench::groupsFile(n)).empty() ||
        !schedule::writeFile(dir + "/teachers.json", bench::teachersFile(n)).empty()) {
        std::fputs("make-college: cannot write the files\n", stderr);
        return 1;
    }
    return 0;
}
