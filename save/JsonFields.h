#pragma once
// JSON conversion of save records: keys are the field names in declaration order, a missing
// key keeps the constructor's value, and a value of the wrong kind or out of range fails the
// whole read (so the caller falls back to the backup copy instead of using half a record).

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace SaveJson {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename J>
int64_t ToInt64(const J& value, int64_t low, int64_t high) {
    if (value.is_number_unsigned()) {
        uint64_t v = value.template get<uint64_t>();
        if (v > static_cast<uint64_t>(high)) throw FormatError("integer out of range");
        return static_cast<int64_t>(v);
    }
    if (value.is_number_integer()) {
        int64_t v = value.template get<int64_t>();
        if (v < low || v > high) throw FormatError("integer out of range");
        return v;
    }
    if (value.is_number_float()) {
        // 2^63 is exact as a double; anything at or past it does not fit.
        double d = value.template get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(low) ||
            d >= 9223372036854775808.0 || d > static_cast<double>(high)) {
            throw FormatError("number is not a whole number in range");
        }
        return static_cast<int64_t>(d);
    }
    throw FormatError("expected a number");
}

template <typename J>
void Read(const J& value, int32_t& out) {
    out = static_cast<int32_t>(
        ToInt64(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <typename J>
void Read(const J& value, int64_t& out) {
    out = ToInt64(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

template <typename J>
void Read(const J& value, float& out) {
    if (!value.is_number()) throw FormatError("expected a number");
    double d = value.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        throw FormatError("number out of range");
    }
    out = static_cast<float>(d);
}

template <typename J>
void Read(const J& value, bool& out) {
    if (!value.is_boolean()) throw FormatError("expected true or false");
    out = value.template get<bool>();
}

template <typename J>
void Read(const J& value, std::string& out) {
    if (!value.is_string()) throw FormatError("expected a text");
    out = value.template get<std::string>();
}

template <typename J, typename E>
void Read(const J& value, std::vector<E>& out);

// A nested record: an object read key by key over the record's own defaults.
template <typename J, typename R>
requires std::is_class_v<R>
void Read(const J& value, R& out) {
    if (!value.is_object()) throw FormatError("expected an object");
    from_json(value, out);
}

template <typename J, typename E>
void Read(const J& value, std::vector<E>& out) {
    if (!value.is_array()) throw FormatError("expected a list");
    std::vector<E> items;
    items.reserve(value.size());
    for (const auto& element : value) {
        E item{};
        Read(element, item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <typename J, typename F>
void Take(const J& object, const char* key, F& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        Read(*it, field);
    } catch (const FormatError& e) {
        throw FormatError(std::string(key) + ": " + e.what());
    }
}

}  // namespace SaveJson

#define CADENCE_SAVE_JSON_PUT(field) saveJson[#field] = saveRecord.field;
#define CADENCE_SAVE_JSON_TAKE(field) SaveJson::Take(saveJson, #field, saveRecord.field);

// Declares to_json / from_json for a save record (or a nested one) from its field list.
// Works for nlohmann::json and nlohmann::ordered_json alike.
#define SAVE_RECORD_JSON(Type, ...)                                                                          \
    template <typename BasicJsonType,                                                                        \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& saveJson, const Type& saveRecord) {                                          \
        saveJson = BasicJsonType::object();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CADENCE_SAVE_JSON_PUT, __VA_ARGS__))                        \
    }                                                                                                        \
    template <typename BasicJsonType,                                                                        \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& saveJson, Type& saveRecord) {                                        \
        if (!saveJson.is_object()) throw SaveJson::FormatError(#Type ": expected an object");                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CADENCE_SAVE_JSON_TAKE, __VA_ARGS__))                       \
    }
