#pragma once
// How a table row type names its columns: one entry per field, in declaration order, each
// with the field's name and the member it fills.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

template <typename T>
struct CsvField {
    using Member = std::variant<int32_t T::*, float T::*, std::string T::*>;
    std::string_view name;
    Member member;
};
