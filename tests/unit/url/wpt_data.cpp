/*
 * Turns the two JSON data files into vectors of test cases. Each loader gets its file through one
 * shared function, which yields either the parsed array or the reason there is none, and then
 * copies the fields of each object into a case. Without an array the loader returns a single
 * placeholder case with that reason, and the test that receives it decides between a skip and a
 * failure.
 */
#include "wpt_data.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/json_reader.hpp"

namespace wpt {

namespace {

const std::filesystem::path data_dir{BRISVELDE_WPT_DIR};

// read sets exactly one of the two, so a loader that finds no root can dereference unavailable at
// once.
struct Document {
  std::optional<shell::json::Value> root;
  std::optional<Unavailable> unavailable;
};

Document read(const char* file) {
  if (!std::filesystem::is_directory(data_dir)) {
    return {std::nullopt, Unavailable{true, "conformance data folder " + data_dir.string() +
                                                " is not there; skipped"}};
  }
  const auto path = data_dir / file;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The data holds lone surrogates on purpose; a script engine hands each
  // to the URL parser as U+FFFD, and so does the reader here.
  auto root = shell::json::parse(
      text.str(), shell::json::ReadOptions{.max_depth = 8, .lone_surrogates = shell::json::LoneSurrogates::replace});
  // Draining rdbuf leaves the state of `in` alone, so `!in` here tells that the file did not open.
  if (!in || !root || root->kind != shell::json::Value::Kind::array) {
    return {std::nullopt, Unavailable{false, path.string() + " cannot be read as a JSON array"}};
  }
  return {std::move(root), std::nullopt};
}

template <typename Case>
std::vector<Case> unavailable(Unavailable why) {
  // One case rather than none: a suite without parameters would have no test to carry the message.
  Case c;
  c.unavailable = std::move(why);
  return {std::move(c)};
}

// A missing key, a JSON null and a value of another kind all become nullopt.
std::optional<std::string> string_or_null(const shell::json::Value* v) {
  if (v == nullptr || v->kind != shell::json::Value::Kind::string) return std::nullopt;
  return v->text;
}

}  // namespace

void PrintTo(const UrlCase& c, std::ostream* out) {
  *out << "input " << testing::PrintToString(c.input) << ", base "
       << (c.base ? testing::PrintToString(*c.base) : "none");
}

void PrintTo(const ToAsciiCase& c, std::ostream* out) {
  *out << "host " << testing::PrintToString(c.input);
}

std::vector<UrlCase> load_url_cases() {
  auto doc = read("urltestdata.json");
  if (!doc.root) return unavailable<UrlCase>(*doc.unavailable);
  static constexpr const char* getters[] = {"href", "protocol", "username", "password",
                                            "host", "hostname", "port",     "pathname",
                                            "search", "hash",   "origin"};
  std::vector<UrlCase> cases;
  for (const auto& item : doc.root->items) {
    if (item.kind != shell::json::Value::Kind::object) continue;  // comments
    UrlCase c;
    // Counts the kept cases, not array positions: a comment followed by two objects gives the
    // indices 0 and 1.
    c.index = cases.size();
    c.input = string_or_null(item.find("input")).value_or("");
    c.base = string_or_null(item.find("base"));
    const auto* failure = item.find("failure");
    c.failure = failure != nullptr && failure->kind == shell::json::Value::Kind::boolean && failure->boolean;
    for (const char* getter : getters) {
      // A getter the entry does not mention is left out, so the test checks only what the data
      // states.
      if (auto value = string_or_null(item.find(getter))) c.expected.emplace_back(getter, *value);
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

std::vector<ToAsciiCase> load_toascii_cases() {
  auto doc = read("toascii.json");
  if (!doc.root) return unavailable<ToAsciiCase>(*doc.unavailable);
  std::vector<ToAsciiCase> cases;
  for (const auto& item : doc.root->items) {
    if (item.kind != shell::json::Value::Kind::object) continue;
    ToAsciiCase c;
    c.index = cases.size();
    c.input = string_or_null(item.find("input")).value_or("");
    c.output = string_or_null(item.find("output"));
    cases.push_back(std::move(c));
  }
  return cases;
}

}  // namespace wpt
