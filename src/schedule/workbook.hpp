#pragma once
// A workbook kept in memory and written out whole on every save: the XLSX writer
// can write a file only once, while the generator adds a sheet after every day.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "schedule/generator.hpp"
#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

struct Merge {
    std::uint32_t firstRow, firstCol, lastRow, lastCol;  // from 0
};

struct Sheet {
    std::string name;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> cells;  // (row, col) from 0
    std::vector<Merge> merges;
    std::map<std::uint32_t, double> rowHeights;
    std::map<std::uint32_t, double> colWidths;

    void set(std::uint32_t row, std::uint32_t col, std::string text) { cells[{row, col}] = std::move(text); }
};

class Workbook {
public:
    // Adds an empty sheet; fails on an empty, too long or repeated name, or a
    // character the format forbids.
    Result<void> addSheet(const std::string& name);
    Sheet& last() { return sheets_.back(); }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    // Writes every sheet to "<file>.tmp", flushes it (mode 0640) and renames it
    // over the file.
    Result<void> save(const std::string& file) const;
    // Writes every sheet to the path itself.
    Result<void> write(const std::string& path) const;

private:
    std::vector<Sheet> sheets_;
};

// A workbook holding the empty sheet "Init", saved to the file, or why it could not be saved.
Result<Workbook> CreateXLSX(const std::string& file);

// The English name of a day ("Monday"), "" for a number past Saturday.
std::string dayName(DayType day);

// Fills a day sheet: groups three to a row block, each with subject, teacher
// and cabinet columns and one row per slot.
void fillDaySheet(Sheet& sheet, const DayList& day);

}  // namespace schedule
