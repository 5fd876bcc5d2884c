#include "schedule/files.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/file_handle.hpp"
#include "files/replace_file.hpp"
#include "files/whole_file.hpp"
#include "schedule/decode.hpp"

namespace schedule {
namespace json = boost::json;
namespace {

// A JSON list into `out`, each item read by `readItem`; null leaves `out` as it is.
template <class T, class ReadItem>
bool readList(const json::value& list, std::vector<T>& out, ReadItem readItem) {
    if (list.is_null()) return true;
    if (!list.is_array()) return false;
    const auto& items = list.get_array();
    out.assign(items.size(), T{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!readItem(items[i], out[i])) return false;
    }
    return true;
}

// An object's members, each handed to `readMember(key, value)`; null reads as nothing.
template <class ReadMember>
bool readObject(const json::value& v, ReadMember readMember) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& m : v.get_object()) {
        if (!readMember(std::string_view(m.key()), m.value())) return false;
    }
    return true;
}

bool readLessons(const json::value& v, LessonsJSON& out) {
    return readObject(v, [&](std::string_view key, const json::value& value) {
        if (decode::keyIs(key, "theory")) return decode::count(value, out.Theory);
        if (decode::keyIs(key, "practice")) return decode::count(value, out.Practice);
        if (decode::keyIs(key, "week")) return decode::count(value, out.Week);
        return true;
    });
}

bool readSubject(const json::value& v, SubjectJSON& out) {
    return readObject(v, [&](std::string_view key, const json::value& value) {
        if (decode::keyIs(key, "name")) return decode::text(value, out.Name);
        if (decode::keyIs(key, "teacher")) return decode::text(value, out.Teacher);
        if (decode::keyIs(key, "is_computer")) return decode::boolean(value, out.IsComputer);
        if (decode::keyIs(key, "lessons")) return readLessons(value, out.Lessons);
        return true;
    });
}

bool readGroup(const json::value& v, GroupJSON& out) {
    return readObject(v, [&](std::string_view key, const json::value& value) {
        if (decode::keyIs(key, "name")) return decode::text(value, out.Name);
        if (decode::keyIs(key, "quantity")) return decode::count(value, out.Quantity);
        if (decode::keyIs(key, "subjects")) return readList(value, out.Subjects, readSubject);
        return true;
    });
}

bool readCabinet(const json::value& v, Cabinet& out) {
    return readObject(v, [&](std::string_view key, const json::value& value) {
        if (decode::keyIs(key, "name")) return decode::text(value, out.Name);
        if (decode::keyIs(key, "is_computer")) return decode::boolean(value, out.IsComputer);
        return true;
    });
}

}  // namespace

bool decode::teacher(const json::value& v, Teacher& out) {
    return readObject(v, [&](std::string_view key, const json::value& value) {
        if (decode::keyIs(key, "name")) return decode::text(value, out.Name);
        if (decode::keyIs(key, "cabinets")) return readList(value, out.Cabinets, readCabinet);
        return true;
    });
}

Subject subjectFromFile(const SubjectJSON& sj) {
    Subject s;
    s.Name = sj.Name;
    s.Teacher = sj.Teacher;
    s.IsComputer = sj.IsComputer;
    s.SaveWeek = sj.Lessons.Week;
    s.Theory = sj.Lessons.Theory;
    s.Practice = {sj.Lessons.Practice, sj.Lessons.Practice};
    s.WeekLessons = {sj.Lessons.Week, sj.Lessons.Week};
    return s;
}

Result<GroupMap> decodeGroups(std::string_view text) {
    const auto doc = decode::parse(text);
    if (!doc) return fail<GroupMap>(doc.error());
    GroupMap groups;
    if (doc->is_null()) return groups;
    if (!doc->is_array()) return fail<GroupMap>("not a list of groups");
    std::vector<GroupJSON> entries;
    if (!readList(*doc, entries, readGroup)) return fail<GroupMap>("a group has a value of the wrong kind");

    for (const GroupJSON& e : entries) {
        // A later entry of the same name replaces the earlier group.
        Group& g = groups[e.Name];
        g = Group{e.Name, e.Quantity, {}};
        for (const SubjectJSON& sj : e.Subjects) {
            auto it = g.Subjects.find(sj.Name);
            if (it != g.Subjects.end()) {
                // A subject listed again names its second teacher: a double lesson.
                it->second.Teacher2 = sj.Teacher;
                continue;
            }
            g.Subjects.emplace(sj.Name, subjectFromFile(sj));
        }
    }
    return groups;
}

Result<TeacherMap> decodeTeachers(std::string_view text) {
    const auto doc = decode::parse(text);
    if (!doc) return fail<TeacherMap>(doc.error());
    TeacherMap teachers;
    if (doc->is_null()) return teachers;
    if (!doc->is_array()) return fail<TeacherMap>("not a list of teachers");
    std::vector<Teacher> entries;
    if (!readList(*doc, entries, decode::teacher))
        return fail<TeacherMap>("a teacher has a value of the wrong kind");
    for (Teacher& t : entries) teachers[t.Name] = std::move(t);
    return teachers;
}

namespace {

// The file decoded by `decodeText`; a failure names the file.
template <class Map, class Decode>
Result<Map> readInputFile(const std::string& file, Decode decodeText) {
    auto bytes = readFile(file);
    if (!bytes) return fail<Map>(bytes.error());
    auto decoded = decodeText(*bytes);
    if (!decoded) return fail<Map>(file + ": " + decoded.error());
    return decoded;
}

}  // namespace

Result<GroupMap> ReadGroups(const std::string& file) { return readInputFile<GroupMap>(file, decodeGroups); }

Result<TeacherMap> ReadTeachers(const std::string& file) { return readInputFile<TeacherMap>(file, decodeTeachers); }

Result<std::string> readFile(const std::string& file) { return files::readWholeFile(file); }

Result<void> writeFile(const std::string& file, std::string_view text) {
    const files::FileHandle fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) return fail("open " + file + ": " + std::strerror(errno));
    if (!files::writeAll(fd.get(), text)) return fail("write " + file + ": " + std::strerror(errno));
    return {};
}

}  // namespace schedule
