/*
 * Turns the text of a table resource into a RefTable. LoadRefDataText fetches the text, LoadTable
 * passes it on if there is any, and LoadTableByText makes one pass over the numbered lines: the
 * field line fixes the column names, and each later row is matched to them by position. Malformed
 * content is logged rather than thrown, so the caller gets the rows gathered up to that point,
 * possibly none.
 */
#include "game/refdata/D2TableMgr.h"

#include <set>
#include <vector>

#include "engine/assets/Resources.h"

namespace game {
namespace {

// Lines cut at line feeds, empty pieces dropped; the first piece is line 1.
std::vector<std::string_view> NumberedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view piece : reftext::Split(text, '\n'))
        if (!piece.empty()) lines.push_back(piece);
    return lines;
}

}  // namespace

std::string D2TableMgr::LowerAscii(std::string_view text) {
    std::string lower(text);
    // Only A to Z move, by 32 ('C' 67 becomes 'c' 99), so the result does not depend on the locale
    // and UTF-8 bytes pass unchanged.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
}

std::optional<std::string> D2TableMgr::LoadRefDataText(const std::string& name) {
    const std::string path = "refdata/" + name;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    return text;
}

RefTable D2TableMgr::LoadTable(std::string_view resourceName,
                               const std::optional<std::string>& tableText, int fieldLine,
                               int contentLine) {
    if (!tableText) return RefTable();
    return LoadTableByText(resourceName, *tableText, fieldLine, contentLine);
}

RefTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                     int fieldLine, int contentLine) {
    // Editors on Windows like to start a file with a byte-order mark; it is not part of line 1.
    if (tableText.substr(0, 3) == "\xEF\xBB\xBF") tableText.remove_prefix(3);

    RefTable table;
    std::vector<std::string> fields;
    bool haveFields = false;
    const std::vector<std::string_view> lines = NumberedLines(tableText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        std::string_view text = lines[i];
        if (reftext::Trim(text).empty()) continue;

        if (number == fieldLine) {
            std::vector<std::string_view> pieces = reftext::Split(text, '\t');
            if (pieces.empty()) {
                engine::Log::Error("ParseTable fieldCnt <= 0, name:" + std::string(tableName));
                return table;
            }
            std::set<std::string_view> seen;
            for (std::string_view piece : pieces) {
                std::string_view field = reftext::Trim(piece);
                // A second column of the same name would make every row ambiguous; the first
                // one is read and the repeat is reported once, here.
                if (!field.empty() && !seen.insert(field).second) {
                    engine::Log::Error("ParseTable repeated field " + std::string(field) +
                                       ", name: " + std::string(tableName));
                    // The empty name holds the column's place: "Id, Id, Name" becomes {"Id", "",
                    // "Name"}, so Name still reads the third cell.
                    fields.emplace_back();
                    continue;
                }
                fields.emplace_back(field);
            }
            haveFields = true;
            continue;
        }
        if (number < contentLine) continue;

        // Reached when the field line held only blanks and was skipped above, or when it does not
        // come before the content. No cell can be named then, so parsing stops at the first row.
        if (!haveFields) {
            engine::Log::Error("ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine) +
                               "), name: " + std::string(tableName));
            return table;
        }
        std::vector<std::string_view> cells = reftext::Split(text, '\t');
        // A lone cell under several fields counts as an empty row. In a one-column table 1 < 1 is
        // false, so its rows are kept.
        if (cells.size() < 2 && cells.size() < fields.size()) {
            engine::Log::Error("这是一个空行,表:" + std::string(tableName) +
                               " , 行:" + std::to_string(number));
            continue;
        }
        RefRow row;
        for (std::size_t j = 0; j < fields.size(); ++j) {
            // Unnamed columns (a trailing tab on the field line) and repeats are never read.
            if (fields[j].empty()) continue;
            // A short row is padded: with five fields and three cells, the last two fields are
            // stored as empty strings. Cells beyond the last field are ignored.
            std::string_view cell = j < cells.size() ? reftext::Trim(cells[j]) : std::string_view();
            row.Add(fields[j], std::string(cell));
        }
        // Untrimmed, unlike the cells above, so "7" and "7 " are different row keys here. The
        // record's own key is read later from its key column.
        std::string key(cells[0]);
        if (!table.Add(key, std::move(row))) {
            engine::Log::Error("repeated row key, " + std::string(tableName) + " 键:" + key +
                               " 行:" + std::to_string(number));
        }
    }
    return table;
}

}  // namespace game
