/*
 * Holds every sheet as plain maps in memory and replays them through libxlsxwriter only when
 * written. For each sheet in the order added, it writes column widths, row heights, cells and then
 * merges. addSheet applies the XLSX sheet-name rules before the writer sees a name. save checks
 * the target folder, writes a sibling ".tmp" file and replaces the target with it. CreateXLSX and
 * dayName are small helpers around this class.
 */
#include "schedule/workbook.hpp"

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>

#include "files/replace_file.hpp"
#include "text/ascii.hpp"

namespace schedule {
namespace {

// Sheet names are compared ignoring case, so "Init" and "init" count as duplicates.
bool sameName(const std::string& x, const std::string& y) { return ascii::equalsIgnoreCase(x, y); }

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "Отчёт" is 10 bytes but 5
// characters, and the 31 limit applies to characters.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The folder that holds the file must exist before the writer is called: it
// reports a missing one only by printing a warning itself.
bool folderExists(const std::string& file) {
    auto slash = file.rfind('/');
    // A path without a slash uses ".", and a path whose only slash is the first character uses
    // "/", e.g. "out/week.xlsx" checks "out".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Result<void> Workbook::addSheet(const std::string& name) {
    if (name.empty()) return fail("worksheet name is empty");
    if (utf8Length(name) > 31) return fail("worksheet name exceeds 31 characters: " + name);
    // An apostrophe is allowed inside a name but not at either end.
    if (name.find_first_of("[]:*?/\\") != std::string::npos || name.front() == '\'' || name.back() == '\'')
        return fail("worksheet name contains invalid characters: " + name);
    for (const Sheet& s : sheets_)
        if (sameName(s.name, name)) return fail("worksheet name already in use: " + name);
    sheets_.push_back(Sheet{name, {}, {}, {}, {}});
    return {};
}

Result<void> Workbook::write(const std::string& path) const {
    lxw_workbook* wb = workbook_new(path.c_str());
    if (wb == nullptr) return fail("cannot create workbook " + path);
    for (const Sheet& s : sheets_) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        if (ws == nullptr) {
            // The partly built workbook is closed before its partial file is removed.
            workbook_close(wb);
            std::remove(path.c_str());
            return fail("cannot add worksheet " + s.name);
        }
        // One column at a time: the writer does not merge overlapping ranges.
        for (const auto& [col, width] : s.colWidths)
            worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
        for (const auto& [row, height] : s.rowHeights)
            worksheet_set_row(ws, static_cast<lxw_row_t>(row), height, nullptr);
        for (const auto& [pos, text] : s.cells)
            worksheet_write_string(ws, pos.first, static_cast<lxw_col_t>(pos.second), text.c_str(), nullptr);
        // A merge is given the text of its top-left cell, or "" when that cell is empty, because
        // merging writes that text over the cell already written.
        for (const Merge& m : s.merges) {
            auto it = s.cells.find({m.firstRow, m.firstCol});
            const char* text = it == s.cells.end() ? "" : it->second.c_str();
            worksheet_merge_range(ws, m.firstRow, static_cast<lxw_col_t>(m.firstCol), m.lastRow,
                                  static_cast<lxw_col_t>(m.lastCol), text, nullptr);
        }
    }
    // The file is produced at close, so most writer errors surface only here; the partial file is
    // then removed.
    lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        std::remove(path.c_str());
        return fail(std::string("cannot save workbook: ") + lxw_strerror(err));
    }
    return {};
}

Result<void> Workbook::save(const std::string& file) const {
    if (!folderExists(file)) return fail("folder of " + file + " does not exist");
    // The temporary file sits in the same folder as the target, so replacing it is a rename within
    // one file system. A failed write has already removed the temporary file.
    const std::string tmp = file + ".tmp";
    if (auto written = write(tmp); !written) return written;
    return files::replaceWithTemporary(tmp, file);
}

Result<Workbook> CreateXLSX(const std::string& file) {
    Workbook wb;
    if (auto added = wb.addSheet("Init"); !added) return fail<Workbook>(added.error());
    if (auto saved = wb.save(file); !saved) return fail<Workbook>(saved.error());
    return wb;
}

std::string dayName(DayType day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // Sunday is index 0, which matches the numbering the week sheets use.
    return index(day) < 7 ? names[index(day)] : "";
}

}  // namespace schedule
