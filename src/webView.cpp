// The views of the published timetable. The page is html/view.html run with the
// data of one group or teacher: two weeks from the week holding today (or the
// term's first two weeks before the term), each day's lessons with the bell times.
#include "webView.hpp"

#include <unistd.h>

#include <ctime>
#include <kainjow/mustache.hpp>

#include "api/ical.hpp"
#include "api/management.hpp"
#include "api/published.hpp"
#include "calendar/civil_date.hpp"
#include "files/whole_file.hpp"
#include "http/error_reply.hpp"
#include "http/query.hpp"
#include "webPage.hpp"

namespace web {
namespace {

namespace mustache = kainjow::mustache;

constexpr const char* TEMPLATE = "html/view.html";
constexpr std::int64_t DAY_SECONDS = 86400;
// Each shown week lists WORKING_DAYS days from its Monday, so only the first six DAY_NAMES are
// ever used.
constexpr int SHOWN_WEEKS = 2;
constexpr int WORKING_DAYS = 6;

const char* const DAY_NAMES[] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
const char* const MONTHS[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                              "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// Month is taken as 1-12 to index the month names, so Month 9 picks MONTHS[8].
std::string dayAndMonth(std::int64_t day) {
    const auto d = calendar::civilFromDays(day);
    return std::to_string(d.Day) + " " + MONTHS[d.Month - 1];
}

// Seconds since midnight as H:MM with unpadded hours, e.g. 30600 gives 8 hours and 510 % 60 = 30
// minutes, "8:30".
std::string clock(int seconds) {
    char out[24];
    std::snprintf(out, sizeof out, "%d:%02d", seconds / 3600, seconds / 60 % 60);
    return out;
}

// Today in the timetable's zone.
std::int64_t localToday() {
    const std::int64_t now = std::time(nullptr);
    // The zone's offset at this instant shifts the epoch seconds to local wall time before the day
    // is cut.
    const std::int64_t local = now + api::timetableZone().typeAt(now).Offset;
    // Floor division, so times before the epoch fall on the earlier day: local = -1 gives 0 - 1 =
    // -1, not 0.
    return local / DAY_SECONDS - (local % DAY_SECONDS < 0 ? 1 : 0);
}

// The day whose week is shown first: the query's date=, else today.
std::int64_t shownDay(const http::Request& r, std::int64_t today) {
    // A date= that does not parse is ignored, and the week of today is shown.
    if (const auto text = http::queryValue(r.rawQuery, "date")) {
        if (const auto asked = calendar::parseIsoDate(*text)) return *asked;
    }
    return today;
}

mustache::data lessonData(const schedule::Lesson& lesson, const api::PublishedTimetable& p, api::AudienceKind kind) {
    mustache::data out;
    out.set("pair", std::to_string(lesson.At.At.Pair));
    const auto pair = static_cast<std::size_t>(lesson.At.At.Pair);
    // Pairs count from 1 while Bells counts from 0; a pair outside the list, or one with an empty
    // entry, is shown without a time.
    if (pair >= 1 && pair <= p.Bells.size() && p.Bells[pair - 1]) {
        out.set("time", clock(p.Bells[pair - 1]->Start) + "–" + clock(p.Bells[pair - 1]->End));
    }
    out.set("subject", lesson.Subject);
    if (lesson.At.Part != schedule::Half::ALL) out.set("half", std::string("подгруппа ") + schedule::halfName(lesson.At.Part));
    // A group's page names the teacher and a teacher's page names the group, so each line shows
    // the other side.
    out.set("who", kind == api::AudienceKind::GROUP ? lesson.Teacher : lesson.At.Group);
    if (!lesson.Cabinet.empty()) out.set("cabinet", lesson.Cabinet);
    return out;
}

mustache::data weekData(std::int64_t monday, std::int64_t today, const api::PublishedTimetable& p,
                        const std::vector<schedule::Lesson>& lessons, api::AudienceKind kind, const char* heading) {
    // In a two-week cycle the term gives the week's parity; otherwise only lessons of week 0 are
    // listed.
    const int parity = p.Cycle == 2 ? p.Term.parity(monday) : 0;
    mustache::data week;
    week.set("heading", heading);
    week.set("range", dayAndMonth(monday) + " – " + dayAndMonth(monday + WORKING_DAYS - 1));
    if (p.Cycle == 2) week.set("parity", parity == 0 ? "нечётная неделя" : "чётная неделя");
    // Set only when the term has weeks, so a term with Weeks 0 never marks a week as after it.
    if (monday > p.Term.lastDay() && p.Term.Weeks > 0) week.set("afterTerm", mustache::data::type::bool_true);
    mustache::data days{mustache::data::type::list};
    for (int offset = 0; offset < WORKING_DAYS; ++offset) {
        const std::int64_t date = monday + offset;
        mustache::data day;
        day.set("name", DAY_NAMES[offset]);
        day.set("date", dayAndMonth(date));
        if (date == today) day.set("today", mustache::data::type::bool_true);
        bool holiday = false;
        for (std::int64_t h : p.Term.Holidays) holiday = holiday || h == date;
        mustache::data list{mustache::data::type::list};
        bool any = false;
        // A holiday hides all of that day's lessons; it is marked neither busy nor free.
        if (holiday) {
            day.set("holiday", mustache::data::type::bool_true);
        } else {
            for (const schedule::Lesson& lesson : lessons) {
                // Lesson days count from 1, so offset 0 matches Day 1, and a lesson must also
                // match the week's parity.
                if (lesson.At.At.Week != parity || lesson.At.At.Day != offset + 1) continue;
                list.push_back(lessonData(lesson, p, kind));
                any = true;
            }
        }
        day.set("lessons", list);
        if (any) day.set("busy", mustache::data::type::bool_true);
        // busy, free and holiday exclude one another, so the template can branch on exactly one of
        // them.
        if (!any && !holiday) day.set("free", mustache::data::type::bool_true);
        days.push_back(day);
    }
    week.set("days", days);
    return week;
}

// The page, or the reason it cannot be made from the template.
text::Result<std::string> render(const mustache::data& data) {
    // The template is read and parsed on every request, so an edit shows without a restart.
    auto text = files::readWholeFile(TEMPLATE);
    if (!text) return text::fail<std::string>(text.error());
    mustache::mustache page(*text);
    if (!page.is_valid()) return text::fail<std::string>(std::string(TEMPLATE) + ": " + page.error_message());
    return text::Result<std::string>(boost::system::in_place_value, page.render(data));
}

void send(http::ResponseWriter& w, const http::Request& r, int status, const mustache::data& data) {
    auto page = render(data);
    if (!page) {
        const std::string record = "page " + api::printablePath(r.path) + " for " + r.remoteAddr +
                                   ": can't load html files: " + page.error() + "\n";
        (void)!::write(STDERR_FILENO, record.data(), record.size());
        http::error(w, "500 Internal Server Error", 500);
        return;
    }
    showRequest(r);
    w.setHeader("Content-Type", "text/html; charset=utf-8");
    // The page depends on today's date and on the current publication, so it is fetched anew each
    // time.
    w.setHeader("Cache-Control", "no-cache");
    w.writeHeader(status);
    w.write(std::move(*page));
}

mustache::data notice(std::string title, std::string text) {
    mustache::data data;
    data.set("title", std::move(title));
    data.set("notice", std::move(text));
    return data;
}

void serveView(http::ResponseWriter& w, const http::Request& r, api::Repository& repository) {
    std::string_view rest = r.path;
    // The /view/ prefix is dropped by its length; "group/" or "teacher/" then picks the audience,
    // and /view/group/X leaves X for readAudience.
    rest.remove_prefix(std::string_view("/view/").size());
    api::AudienceKind kind;
    if (rest.starts_with("group/")) {
        kind = api::AudienceKind::GROUP;
        rest.remove_prefix(6);
    } else if (rest.starts_with("teacher/")) {
        kind = api::AudienceKind::TEACHER;
        rest.remove_prefix(8);
    } else {
        return send(w, r, 404, notice("Не найдено", "Такой страницы нет."));
    }
    const auto who = api::readAudience(repository, kind, rest);
    if (!who) {
        // Only a missing group or teacher answers 404; any other lookup failure is a 500 with a
        // retry notice.
        if (who.error().kind != api::ErrorKind::NOT_FOUND) {
            return send(w, r, 500, notice("Ошибка", "Расписание сейчас недоступно, попробуйте позже."));
        }
        const bool teacher = kind == api::AudienceKind::TEACHER;
        return send(w, r, 404, notice("Не найдено", teacher ? "Такого преподавателя нет." : "Такой группы нет."));
    }
    const char* label = kind == api::AudienceKind::GROUP ? "Группа" : "Преподаватель";
    const auto published = api::readPublished(repository);
    if (!published) return send(w, r, 500, notice(who->Title, "Расписание сейчас недоступно, попробуйте позже."));
    // An error reading the publication is a 500, but an empty result means nothing is published
    // yet and gets a normal 200 page.
    if (!*published) {
        auto data = notice(who->Title, "Расписание ещё не опубликовано.");
        data.set("label", label);
        return send(w, r, 200, data);
    }
    const api::PublishedTimetable& p = **published;
    const auto lessons = api::lessonsFor(p.Lessons, *who);
    const std::int64_t today = localToday();
    const std::int64_t shown = shownDay(r, today);
    // Both shown weeks are counted from this day, the second one 7 days later.
    const std::int64_t monday = p.Term.shownMonday(shown);

    mustache::data data;
    data.set("title", who->Title);
    data.set("label", label);
    // Only the first 10 characters of the stored stamp, its YYYY-MM-DD date, are shown.
    data.set("published", "Опубликовано " + p.Publication.PublishedAt.substr(0, 10) + ", семестр с " +
                              dayAndMonth(p.Term.Start));
    mustache::data weeks{mustache::data::type::list};
    // Before the term the headings number the weeks first and second; when today's week is shown
    // they read this and next; any other browsed week gets a plain heading.
    const bool before = shown < p.Term.Start;
    const bool current = p.Term.shownMonday(today) == monday;
    const char* headings[SHOWN_WEEKS] = {before ? "Первая неделя" : current ? "Эта неделя" : "Неделя",
                                         before ? "Вторая неделя" : current ? "Следующая неделя" : "Неделя"};
    for (int i = 0; i < SHOWN_WEEKS; ++i) {
        weeks.push_back(weekData(monday + 7 * i, today, p, lessons, kind, headings[i]));
    }
    data.set("weeks", weeks);
    send(w, r, 200, data);
}

}  // namespace

http::Handler viewPage(api::Repository& repository) {
    // The handler holds a reference to the repository, which must therefore outlive it.
    return [&repository](http::ResponseWriter& w, const http::Request& r) { serveView(w, r, repository); };
}

}  // namespace web
