/*
 * Reads typed cells out of the row that LoadByLine made current, and words the messages for cells
 * that cannot be used. The readers go through Cell, which looks the column up in the shared
 * `lineValue`, and then hand the text to the reftext parsers. They work only between LoadByLine
 * and ClearData, while that pointer is set.
 */
#include "game/refdata/RefBase.h"

#include "engine/core/Log.h"

namespace game {

// With no current row the result is the same as for a missing column: a message and nullptr.
const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell = lineValue ? lineValue->Find(key) : nullptr;
    if (cell == nullptr) LogCellError(key, "");
    return cell;
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    // An empty cell is a plain 0 without a message; a missing column has already been logged by
    // Cell.
    if (cell == nullptr || cell->empty()) return 0;
    return reftext::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0.0f;
    return reftext::ParseFloat(*cell).value_or(0.0f);
}

double RefBase::GetDouble(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0.0;
    return reftext::ParseDouble(*cell).value_or(0.0);
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return false;
    // ParseBool can refuse a text, which is logged with its column; the optional keeps that apart
    // from a valid false.
    if (std::optional<bool> value = reftext::ParseBool(*cell)) return *value;
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

// `line` is the number LoadByTable passed in, which starts at 3 and grows by one per row, so
// skipped lines make it smaller than the line number in the file.
void RefBase::LogCellError(std::string_view key, std::string_view text) const {
    std::string message = "表\"";
    message += ClassName();
    message += "\"：第";
    message += std::to_string(line);
    message += "行第";
    message += key;
    message += "列数据填写错误: ";
    message += text;
    engine::Log::Error(message);
}

void RefBase::LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) {
    std::string message = "字段名";
    message += key;
    message += ":填写错误 ";
    message += enumName;
    message += "枚举不存在";
    message += text;
    message += "这个值, 将返回一个默认值";
    engine::Log::Error(message);
}

// Static like ParseValue, so it knows neither row nor column; the GetList that takes a key adds
// those through LogCellError.
void RefBase::LogParseFailure(std::string_view kind, std::string_view value,
                              std::string_view failure) {
    std::string message = "ParseValue type:";
    message += kind;
    message += ", value:";
    message += value;
    message += ", failed: ";
    message += failure;
    engine::Log::Error(message);
}

void RefBase::LogEmptyListText(std::string_view text) {
    std::string message = "原字符串";
    message += text;
    message += "：为空";
    engine::Log::Error(message);
}

void RefBase::LogListElementFailure(std::string_view text) {
    std::string message = "字符串转换失败,原字符串为";
    message += text;
    engine::Log::Error(message);
}

}  // namespace game
