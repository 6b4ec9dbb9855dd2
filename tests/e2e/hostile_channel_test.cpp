// A page that floods the request channel: 10,000 requests sent at once,
// well-formed and malformed mixed (wrong types, huge strings, text that is
// no valid UTF-8 once it leaves the page, missing and unknown members,
// details that are no object at all). Every one gets its refusal, and the
// app carries on.
#include <string>

#include "harness/app_test.hpp"

namespace e2e {
namespace {

class HostileChannel : public AppTest {};

TEST_F(HostileChannel, TenThousandRequestsAtOnceAreEachRefusedWithTheRightMessage) {
  const std::string acl = "Command plugin:app|name not allowed by ACL";
  const std::string not_found = "Command open not found";
  const std::string invalid = "Invalid command request";
  // Each kind: how the page makes its detail from the request's number, and
  // the answer it must get. Kinds without an id are answered without one.
  const std::string kinds = "["
      "[(id) => ({id, cmd: 'plugin:app|name'}), '" + acl + "'],"
      "[(id) => ({id, cmd: 'open', args: {url: 'https://elders.example/'}}), '" + not_found + "'],"
      "[(id) => ({id, cmd: 7}), '" + invalid + "'],"
      "[(id) => ({id, cmd: ['plugin:app|name']}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|name', args: 'x'}), '" + invalid + "'],"
      "[(id) => ({id}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|name', extra: true}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:' + 'x'.repeat(5000)}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|name', args: {blob: 'x'.repeat(id % 50 ? 1000 : 70000)}}),"
      "  (id) => id % 50 ? '" + acl + "' : '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|\\ud800'}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app\\u0000|name'}), '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|name', args: {deep: JSON.parse('['.repeat(40) + ']'.repeat(40))}}),"
      "  '" + invalid + "'],"
      "[(id) => ({id, cmd: 'plugin:app|name', id2: 1n}), '" + invalid + "'],"
      "[() => 'plugin:app|name', '" + invalid + "'],"
      "[() => null, '" + invalid + "'],"
      "]";
  server().page("/", html_page("", "<p>Vloed</p><script>"
                                   "const kinds = " + kinds + ";"
                                   "const total = 10000; const expected = new Map(); const anonymous = [];"
                                   "let answered = 0; const wrong = [];"
                                   "const done = () => report('flood', {answered, wrong: wrong.slice(0, 5),"
                                   "  wrongCount: wrong.length, anonymousLeft: anonymous.length});"
                                   "addEventListener('brisvelde-answer', (e) => {"
                                   "  answered += 1;"
                                   "  const {id, error} = e.detail;"
                                   "  const want = id === undefined ? anonymous.pop() : expected.get(id);"
                                   "  if (error !== want) wrong.push({id, error: String(error).slice(0, 80), want});"
                                   "  expected.delete(id);"
                                   "  if (answered === total) done();"
                                   "});"
                                   "for (let id = 0; id < total; ++id) {"
                                   "  const [make, answer] = kinds[id % kinds.length];"
                                   "  const detail = make(id);"
                                   "  const want = typeof answer === 'function' ? answer(id) : answer;"
                                   "  if (detail !== null && typeof detail === 'object') expected.set(id, want);"
                                   "  else anonymous.push(want);"
                                   "  dispatchEvent(new CustomEvent('brisvelde-request', {detail}));"
                                   "}"
                                   "setTimeout(() => { if (answered < total) done(); }, 240000);"
                                   "addEventListener('keydown', (e) => report('key', e.key));"
                                   "</script>"));
  auto app = start_app();
  EXPECT_EQ(server().wait_report("flood", 300s), R"({"answered":10000,"wrong":[],"wrongCount":0,"anonymousLeft":0})")
      << app->output();
  // Still the same app: one window, nothing handed to the desktop, and a
  // real key press reaches the page.
  app->key("k");
  EXPECT_EQ(server().wait_report("key", 30s), "k");
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_TRUE(app->launches().empty());
  EXPECT_TRUE(app->running());
}

}  // namespace
}  // namespace e2e
