// Names for table-driven cases: the position in the table, then the letters
// and digits of the input, so a failing case is easy to find.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

inline std::string case_name(std::size_t index, std::string_view input) {
  std::string name = "n" + std::to_string(index);
  std::size_t kept = 0;
  for (char c : input) {
    if (kept == 40) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      if (kept == 0) name += '_';
      name += c;
      ++kept;
    }
  }
  return name;
}

// What a failing table case shows: its input.
template <typename Case>
  requires requires(const Case& c) { c.input; }
void print_case(const Case& c, std::ostream* out) {
  *out << "input " << testing::PrintToString(std::string(c.input));
}

// For INSTANTIATE_TEST_SUITE_P over records that have an `input` field.
template <typename Case>
std::string table_case_name(const testing::TestParamInfo<Case>& param) {
  return case_name(param.index, param.param.input);
}
