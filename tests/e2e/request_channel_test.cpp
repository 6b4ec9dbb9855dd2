// The page-to-shell request channel in the running app: every request is
// refused with its fixed message and nothing else happens; pages see no
// object of the shell's, and frames cannot reach the channel at all.
#include <string>
#include <vector>

#include "harness/app_test.hpp"

namespace e2e {
namespace {

// Gives each test its own report keys, on the page's side and the test's side alike. The key
// helpers are public because asking_page(), outside the class, needs them too.
class RequestChannel : public AppTest {
 public:
  // Report keys of this test's own, so that what an earlier test in the same
  // process left behind never counts.
  static std::string own(const std::string& key) {
    // In TheAnswerCarriesTheRequestsIdBack, "answer" becomes
    // "TheAnswerCarriesTheRequestsIdBack-answer". It asks for the current test, so it must be
    // called while one runs.
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + key;
  }
  // For a page's head: its report() then uses this test's keys.
  static std::string own_reports() {
    // The outer arrow function runs at once and holds the old report() as `plain`; without that
    // the new one would call itself for ever. own("") yields the prefix with its dash, to which
    // the page's key is added. A page with this script has to be read with report() and reports()
    // below, which build the same keys.
    return "<script>report = ((plain) => (key, value) => plain('" + own("") + "' + key, value))(report);</script>";
  }

 protected:
  // A report that does not come within 15 s reads as "", so the comparison in the test fails and
  // shows what was expected.
  static std::string report(const std::string& key) { return server().wait_report(own(key), 15s).value_or(""); }
  static std::vector<std::string> reports(const std::string& key) { return server().reports(own(key)); }
};

// Sends the page's requests one after another, each once the answer to the
// one before has come, and reports every answer under its name.
std::string asking_page(const std::string& requests) {
  // `requests` is the source of a JavaScript array of [name, detail] pairs, pasted into the loop.
  // The answer listener is added before the request is sent, so even an immediate answer is
  // caught. Answers are not matched by id, which is why only one request may be open at a time.
  // All of them go out in a single report at the end: one request without an answer holds back the
  // whole report.
  return html_page(RequestChannel::own_reports(), "<p>Verzoeken</p><script>"
                       "const ask = (detail) => new Promise((resolve) => {"
                       "  addEventListener('brisvelde-answer', (e) => resolve(e.detail), {once: true});"
                       "  dispatchEvent(new CustomEvent('brisvelde-request', {detail}));"
                       "});"
                       "addEventListener('pagehide', () => report('left', location.href));"
                       "(async () => {"
                       "  const answers = {};"
                       "  for (const [name, detail] of " +
                           requests +
                           ") answers[name] = (await ask(detail)).error;"
                           "  report('answers', answers);"
                           "})();</script>");
}

// Three kinds of refusal are told apart. A well-formed name starting with "plugin:" is not
// allowed, any other well-formed name is not found, and a malformed request gets one message that
// does not say what was wrong with it. The prefix is matched by case, so "Plugin:app|name" is not
// found.
TEST_F(RequestChannel, EveryRequestFromAHomeSitePageIsRefusedAndNothingHappens) {
  server().page("/", asking_page(R"([
      ['open-link', {cmd: 'plugin:link-handoff|open', args: {url: 'https://elders.example/'}}],
      ['app-name', {cmd: 'plugin:app|name'}],
      ['close-window', {cmd: 'plugin:window|close', args: {label: 'main'}}],
      ['set-title', {id: 3, cmd: 'plugin:window|set_title', args: {title: 'Overgenomen'}}],
      ['navigate', {cmd: 'plugin:webview|navigate', args: {url: 'https://elders.example/'}}],
      ['unicode', {cmd: 'plugin:grüße|😀'}],
      ['app-command', {cmd: 'open', args: {url: 'https://elders.example/'}}],
      ['app-command-like', {cmd: 'Plugin:app|name'}],
      ['name-as-detail', 'plugin:app|name'],
      ['no-detail', undefined],
      ['no-cmd', {args: {}}],
      ['cmd-not-text', {cmd: 7}],
      ['args-not-object', {cmd: 'plugin:app|name', args: 'x'}],
      ['unknown-member', {cmd: 'plugin:app|name', then: 'x'}],
      ['nul-in-name', {cmd: 'plugin:app\u0000|name'}],
      ['lone-surrogate', {cmd: 'plugin:app|\ud800'}],
      ['huge-name', {cmd: 'plugin:' + 'x'.repeat(5000)}],
      ['huge-args', {cmd: 'plugin:app|name', args: {blob: 'x'.repeat(200000)}}],
      ['deep-args', {cmd: 'plugin:app|name', args: JSON.parse('{"a":'.repeat(100) + '1' + '}'.repeat(100))}],
      ['cycle', (() => { const o = {cmd: 'plugin:app|name'}; o.args = {o}; return o; })()],
      ['bigint', {cmd: 'plugin:app|name', id: 1n}],
      ['function', {cmd: 'plugin:app|name', args: {f: () => 1}}],
    ])"));
  auto app = start_app();
  const std::string invalid = "Invalid command request";
  // Compared as one text, so a missing, extra or reordered answer fails as well. The names stand
  // in the order of the requests, because the page adds them to its object in that order.
  const std::string expected = std::string("{") +                                                       //
                               R"("open-link":"Command plugin:link-handoff|open not allowed by ACL",)"  //
                               R"("app-name":"Command plugin:app|name not allowed by ACL",)"            //
                               R"("close-window":"Command plugin:window|close not allowed by ACL",)"    //
                               R"("set-title":"Command plugin:window|set_title not allowed by ACL",)"   //
                               R"("navigate":"Command plugin:webview|navigate not allowed by ACL",)"    //
                               R"("unicode":"Command plugin:grüße|😀 not allowed by ACL",)"             //
                               R"("app-command":"Command open not found",)"                             //
                               R"("app-command-like":"Command Plugin:app|name not found",)"             //
                               R"("name-as-detail":")" + invalid + R"(",)"                              //
                               R"("no-detail":")" + invalid + R"(",)"                                   //
                               R"("no-cmd":")" + invalid + R"(",)"                                      //
                               R"("cmd-not-text":")" + invalid + R"(",)"                                //
                               R"("args-not-object":")" + invalid + R"(",)"                             //
                               R"("unknown-member":")" + invalid + R"(",)"                              //
                               R"("nul-in-name":")" + invalid + R"(",)"                                 //
                               R"("lone-surrogate":")" + invalid + R"(",)"                              //
                               R"("huge-name":")" + invalid + R"(",)"                                   //
                               R"("huge-args":")" + invalid + R"(",)"                                   //
                               R"("deep-args":")" + invalid + R"(",)"                                   //
                               R"("cycle":")" + invalid + R"(",)"                                       //
                               R"("bigint":")" + invalid + R"(",)"                                      //
                               R"("function":")" + invalid + R"("})";
  // This wait is also the barrier for the checks below: the page reports only after its last
  // request has been answered.
  EXPECT_EQ(report("answers"), expected) << app->output();

  // Nothing else happened: the window is there with its own title and its
  // page, and nothing went to the desktop.
  auto windows = app->windows();
  // Fatal, because the next line reads windows[0].
  ASSERT_EQ(windows.size(), 1u);
  // "Overgenomen" here would mean that set-title had worked. Likewise a "left" report would give
  // away the navigation, and a launch the opened link.
  EXPECT_EQ(x11().title(windows[0]), "Brisvelde");
  EXPECT_TRUE(reports("left").empty());
  EXPECT_TRUE(app->launches().empty());
}

// The id is an object here, to show that it comes back whole and not only as a number or text.
TEST_F(RequestChannel, TheAnswerCarriesTheRequestsIdBack) {
  server().page("/", html_page(own_reports(), "<script>"
                                              "addEventListener('brisvelde-answer', (e) => report('answer', e.detail));"
                                              "dispatchEvent(new CustomEvent('brisvelde-request',"
                                              "  {detail: {id: {n: 41, tag: 'mijn'}, cmd: 'plugin:app|version'}}));"
                                              "</script>"));
  auto app = start_app();
  // The page reports the entire detail, so the answer may hold no member besides these two.
  EXPECT_EQ(report("answer"), R"({"id":{"n":41,"tag":"mijn"},"error":"Command plugin:app|version not allowed by ACL"})")
      << app->output();
}

// Three frames are tried: an empty one that serves as a measure for the names on the window, a
// sandboxed one, and one of the page's own origin.
TEST_F(RequestChannel, PagesSeeNoObjectOfTheShellsAndFramesCannotReachIt) {
  // Sandboxed without allow-same-origin, the frame has an origin of its own, so touching the
  // parent's document or sending it an event throws. It also asks on its own window and allows 1.5
  // s for an answer before it posts its findings, since silence can only be told by waiting. The
  // script stands inside a double-quoted srcdoc attribute and so must use single quotes only.
  const std::string sandboxed =
      "<script>"
      "const facts = {webkit: typeof window.webkit};"
      "try { parent.document; facts.parent = 'reached'; } catch (e) { facts.parent = 'blocked'; }"
      "try { parent.dispatchEvent(new CustomEvent('brisvelde-request', {detail: {cmd: 'plugin:app|name'}}));"
      "  facts.dispatch = 'reached'; } catch (e) { facts.dispatch = 'blocked'; }"
      "addEventListener('brisvelde-answer', () => { facts.own = 'answered'; });"
      "dispatchEvent(new CustomEvent('brisvelde-request', {detail: {cmd: 'plugin:app|name'}}));"
      "setTimeout(() => parent.postMessage({frame: facts, own: facts.own || 'no answer'}, '*'), 1500);"
      "</script>";
  // Names that a fresh window has too are taken away, which leaves what was added to this one. The
  // number filter drops "0", "1" and so on, the window's entries for its child frames. A top-level
  // const such as `fresh` does not become a property of the window, so the script does not find
  // itself.
  server().page(
      "/",
      html_page(own_reports(), "<iframe id=leeg></iframe><iframe sandbox=allow-scripts srcdoc=\"" + sandboxed +
                        "\"></iframe><iframe src='/kader'></iframe><script>"
                        "const fresh = new Set(Object.getOwnPropertyNames(document.getElementById('leeg').contentWindow));"
                        "report('top', {webkit: typeof window.webkit, names: Object.getOwnPropertyNames(window)"
                        "  .filter((n) => !fresh.has(n) && !/^[0-9]+$/.test(n)).sort()});"
                        "addEventListener('message', (e) => report('sandboxed', e.data));"
                        "</script>"));
  // A frame of the page's own origin can reach the top-level window, and so
  // the channel, as the page itself: it gets the page's refusals.
  server().page("/kader", html_page(own_reports(), "<script>"
                                        "parent.addEventListener('brisvelde-answer', (e) => report('kader', e.detail.error));"
                                        "parent.dispatchEvent(new parent.CustomEvent('brisvelde-request',"
                                        "  {detail: {cmd: 'plugin:app|name'}}));"
                                        "</script>"));
  auto app = start_app();
  // The two names left are the helpers the test pages call; anything the shell added to the window
  // would be listed beside them.
  EXPECT_EQ(report("top"), R"({"webkit":"undefined","names":["locate","report"]})") << app->output();
  // An answer inside the frame would show twice: as "own" in the frame's facts and in place of "no
  // answer".
  EXPECT_EQ(report("sandboxed"),
            R"({"frame":{"webkit":"undefined","parent":"blocked","dispatch":"blocked"},"own":"no answer"})");
  EXPECT_EQ(report("kader"), "Command plugin:app|name not allowed by ACL");
  EXPECT_TRUE(app->launches().empty());
}

// Pages of the app's own, on the shell's asset scheme, are shown in the main
// window only by the shell itself, so a probe with the same context and
// channel shows one and asks from it as the page would.
TEST_F(RequestChannel, AnEmbeddedPageIsRefusedLikeAHomeSitePage) {
  // This page asks nothing and reports nothing: the probe does the asking, and the results are
  // read from its output.
  server().page("/", html_page("", "<p>Thuis</p>"));
  auto probe = start_app({.env = {{"BRISVELDE_PROBE_URLS", "brisvelde-asset://app/\n" + server().origin() + "/\n"}},
                          .binary = BRISVELDE_CHANNEL_PROBE});
  ASSERT_EQ(probe->wait_exit(60s), 0) << probe->output();
  const std::string answers = R"(","webkit":"undefined","answers":[)"
                              R"("Command plugin:link-handoff|open not allowed by ACL",)"
                              R"("Command plugin:app|name not allowed by ACL",)"
                              R"("Command open not found",)"
                              R"("Invalid command request"]})";
  const std::string output = probe->output();
  EXPECT_NE(output.find(R"(answers {"url":"brisvelde-asset://app/)" + answers), std::string::npos) << output;
  // origin() has no slash at its end, so one is added to match the address the probe was given.
  EXPECT_NE(output.find(R"(answers {"url":")" + server().origin() + "/" + answers), std::string::npos) << output;
}

}  // namespace
}  // namespace e2e
