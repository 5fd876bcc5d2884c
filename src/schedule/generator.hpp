#pragma once
// The timetable generator: its state, day generation, the placement trial and
// the week template.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

class Workbook;

class Generator {
public:
    DayType Day = DayType::MONDAY;
    bool Debug = false;
    std::optional<GroupMap> Groups;      // nullopt: no input file could be read
    std::optional<TeacherMap> Teachers;  // nullopt: no input file could be read
    BlockedMap Blocked;
    schedule::Reserved Reserved;

    Schedule NewSchedule(const std::string& group) const;

    // One day for every group; advances Day. `templ`, when given, holds a day list
    // for every day number.
    DayList Generate(const Week* templ = nullptr);

    // A whole week generated on a copy of this generator, indexed by day number.
    Week Template() const;

    // Adds the sheet of the day just generated and saves the workbook again.
    Result<void> WriteXLSX(Workbook& wb, const std::string& file, const DayList& day, int number) const;

    Result<void> Dump(const std::string& file) const;

    // Places lessons of one subject of one group into the group's day table.
    void tryGenerate(SubgroupType sg, SubjectType st, const Group& group, Subject& subject,
                     Schedule& table, Subgroup& countl, const DayList* templt);

    // Predicates of the placement trial.
    static bool isLimitLessons(SubgroupType sg, const Subgroup& countl);
    static bool haveTheoreticalLessons(const Subject& s);
    static bool havePracticalLessons(SubgroupType sg, const Subject& s);
    static bool notHaveWeekLessons(SubgroupType sg, const Subject& s);
    bool inBlocked(std::string_view teacher) const;
    bool inGroups(std::string_view group) const;
    bool isDoubleLesson(std::string_view group, std::string_view subject) const;
    bool withSubgroups(std::string_view group) const;
    ReservationList& teacherToReserved(std::string_view teacher);
    ReservationList& cabinetToReserved(std::string_view cabinet);

private:
    // One teacher's reservation list, record and cabinet lists, each looked up
    // by name the first time it is needed during one placement trial.
    class TeacherLookup {
    public:
        TeacherLookup(Generator& g, std::string_view name);
        ReservationList& list();
        const Teacher* teacher();  // nullptr: not in Teachers
        ReservationList& cabinetList(std::size_t i);

    private:
        Generator& gen;
        std::string_view name;
        ReservationList* list_ = nullptr;
        bool resolved_ = false;
        const Teacher* teacher_ = nullptr;
        std::vector<ReservationList*> cabinets_;
    };
    const Cabinet* findCabinet(SubgroupType sg, const Subject& s, TeacherLookup& t, std::size_t slot);

    // What a trial knows of its group, subject and teachers before it starts.
    struct TrialFacts {
        bool split;        // withSubgroups of the group
        bool twoTeachers;  // split and a double lesson
        TeacherLookup& first;
        TeacherLookup& second;
    };
    // The teachers seen during one generated day, so each name is looked up once a day.
    class DayTeachers;

    // One pass of the trial over the positions 0 to 10.
    class Pass;

    void trial(SubgroupType sg, SubjectType st, const Group& group, Subject& subject, Schedule& table,
               Subgroup& countl, const DayList* templt, TrialFacts& facts);
    void debugLine(const Group& g, const Subject& s, std::string_view message) const;
};

// Lists of the generator's own objects, in random order.
std::vector<Group*> getGroups(GroupMap& groups);
std::vector<Subject*> getSubjects(SubjectMap& subjects);
void getSubjects(SubjectMap& subjects, std::vector<Subject*>& list);  // reuses the list's storage
// Fisher-Yates from the back: n-1 draws for n items.
template <class T>
void shuffle(std::vector<T*>& list);
DayList& sortSchedule(DayList& list);
SubgroupType RandSubgroup();

}  // namespace schedule
