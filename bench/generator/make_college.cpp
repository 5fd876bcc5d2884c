// make-college N DIR: writes DIR/groups.json and DIR/teachers.json for a
// synthetic college of N groups (the benchmarks' college).
// make-college --planted GROUPS TEACHERS CABINETS SEED DIR: the same for a
// college planted around a complete week (every unit placeable).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "college.hpp"
#include "planted.hpp"
#include "files/replace_file.hpp"

int main(int argc, char** argv) {
    std::string groups, teachers, dir;
    if (argc == 7 && std::string(argv[1]) == "--planted") {
        auto n = [&](int i) { return std::strtoull(argv[i], nullptr, 10); };
        bench::PlantedCollege c = bench::plantedCollege(n(2), n(3), n(4), n(5));
        groups = bench::groupsJSON(c.input);
        teachers = bench::teachersJSON(c.input);
        dir = argv[6];
        std::printf("%llu units\n", static_cast<unsigned long long>(c.units));
    } else if (argc == 3) {
        const std::size_t n = std::strtoull(argv[1], nullptr, 10);
        groups = bench::groupsFile(n);
        teachers = bench::teachersFile(n);
        dir = argv[2];
    } else {
        std::fputs("usage: make-college N DIR | make-college --planted GROUPS TEACHERS CABINETS SEED DIR\n", stderr);
        return 2;
    }
    auto written = files::replaceFile(dir + "/groups.json", groups);
    if (written) written = files::replaceFile(dir + "/teachers.json", teachers);
    if (!written) {
        std::fprintf(stderr, "make-college: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
