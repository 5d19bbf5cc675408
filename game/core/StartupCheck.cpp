/*
 * Gathers everything missing into one list instead of stopping at the first fault. Each table is
 * loaded as text and parsed, the building and corpse tables get a closer look at their rows, and
 * then each start template is opened. The log is silenced for the whole pass and the list is
 * joined into one line at the end.
 */
#include "game/core/StartupCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/refdata/D2TableMgr.h"
#include "game/refdata/EnumCorpseType.h"
#include "game/refdata/RefText.h"

namespace game {
namespace {

constexpr const char* kTables[] = {"units",       "language", "building",   "corpse",
                                   "upgradedata", "task",     "information"};

// A missing column and a cell that is not a number both give nullopt, which equals no level, so
// such a row is passed over.
std::optional<int> IntCell(const RefRow& row, std::string_view field) {
    const std::string* cell = row.Find(field);
    return cell ? reftext::ParseInt(reftext::Trim(*cell)) : std::nullopt;
}

// The highest layer found sets the range to check. Layers 4, 1, 2, 2 become 1, 2, 4, and floor 3
// is reported.
void CheckFloors(const RefTable& building, std::vector<std::string>& missing) {
    for (int level = 1; level <= kStartLevels; ++level) {
        std::vector<int> layers;
        for (const RefTable::Entry& row : building)
            if (IntCell(row.second, "Level") == level)
                if (std::optional<int> layer = IntCell(row.second, "Layer"))
                    layers.push_back(*layer);
        // Sorting comes first: unique drops only neighbouring duplicates, and binary_search needs
        // ordered input.
        std::sort(layers.begin(), layers.end());
        layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
        if (layers.empty()) {
            missing.push_back("building.txt has no floor of level " + std::to_string(level));
            // Skips the floor loop, because back() on an empty vector is undefined.
            continue;
        }
        // Floors are numbered from 1 at the bottom, each one on the one below.
        for (int floor = 1; floor <= layers.back(); ++floor)
            if (!std::binary_search(layers.begin(), layers.end(), floor))
                missing.push_back("building.txt has no floor " + std::to_string(floor) +
                                  " of level " + std::to_string(level));
    }
}

// Collects the types that parse, then reports each named type not among them. A cell that does not
// parse adds nothing, so a misspelt type shows up as missing.
void CheckZombieTypes(const RefTable& corpse, std::vector<std::string>& missing) {
    std::set<EnumCorpseType> types;
    for (const RefTable::Entry& row : corpse)
        if (const std::string* cell = row.second.Find("CorpseType"))
            if (std::optional<EnumCorpseType> type =
                    ParseEnum<EnumCorpseType>(reftext::Trim(*cell)))
                types.insert(*type);
    for (const auto& [type, name] : EnumNames<EnumCorpseType>::values)
        if (!types.count(type))
            missing.push_back("corpse.txt has no " + std::string(name) + " zombie");
}

}  // namespace

std::string MissingForStart() {
    // The real load reports every fault of a table or template in detail; here only the verdict.
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // The destructor puts the previous sink back on every way out, an exception included;
    // otherwise the log would stay silent for the rest of the run.
    struct Restore {
        engine::Log::Sink sink;
        ~Restore() { engine::Log::SetSink(std::move(sink)); }
    } restore{std::move(previous)};

    std::vector<std::string> missing;
    for (const char* name : kTables) {
        const std::string file = std::string("refdata/") + name + ".txt";
        // The resource path has no extension; the ".txt" in file is only for the message.
        const std::optional<std::string> text =
            engine::Resources::LoadText(std::string("refdata/") + name);
        if (!text) {
            missing.push_back(file);
            continue;
        }
        const RefTable table = D2TableMgr::LoadTableByText(name, *text, 2, 3);
        if (table.empty()) {
            missing.push_back(file + " has no rows");
            continue;
        }
        // Wrapped in string_view to compare the characters; == on two C strings would compare
        // addresses.
        if (std::string_view(name) == "building") CheckFloors(table, missing);
        if (std::string_view(name) == "corpse") CheckZombieTypes(table, missing);
    }
    for (const char* path : kStartTemplates)
        if (!engine::Resources::LoadTemplate(path))
            missing.push_back(std::string("template ") + path);

    std::string line;
    for (const std::string& m : missing)
        line += (line.empty() ? "" : "; ") + m;
    return line;
}

}  // namespace game
