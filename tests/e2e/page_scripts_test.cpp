// The scripts in every page of the main window, driven by real input: no
// context menu outside text fields, no print or save shortcut, and link
// clicks that ask for a new window taken over and refused by the shell.
#include <map>
#include <string>
#include <vector>

#include "harness/app_test.hpp"
#include "harness/popups.hpp"

namespace e2e {
namespace {

// The exact error text the channel's answer carries when the shell refuses a link; the tests
// compare it whole, so a change in the command's name or in the refusal's wording fails them.
constexpr char kRefused[] = "Command plugin:link-handoff|open not allowed by ACL";

// The tests follow one pattern: a page listens after the shell's scripts, reports what each event
// looked like by then, and the test sends real input and reads the reports back in order. Reports
// under one key are read one per call, so each expected report has to be taken before the next one
// under that key makes sense. The key helpers are public because the free functions that build
// pages further down call them too.
class PageScripts : public AppTest {
 public:
  // Report keys of this test's own, so that what an earlier test in the same
  // process left behind never counts.
  static std::string own(const std::string& key) {
    // Takes the name of the running test, so it works only while a test runs: in
    // AFrameGetsNeitherListener, own("kader-key") gives "AFrameGetsNeitherListener-kader-key".
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + key;
  }
  // Waits up to 15 seconds and turns a missing report into an empty string, so a comparison with
  // the expected text fails instead of the test stopping on an empty optional.
  static std::string report(const std::string& key) { return server().wait_report(own(key), 15s).value_or(""); }
  // Does not wait, unlike report(). To show that something did not happen, call it after a later
  // event has been seen to arrive.
  static std::vector<std::string> reports(const std::string& key) { return server().reports(own(key)); }
  // For a page's head: its report() and locate() then use this test's keys.
  static std::string own_reports() {
    // The old report function is passed in as `plain` before the name is assigned again, so the
    // new one calls the old one and not itself. It needs report() to be defined earlier in the
    // page. own("") supplies the prefix with its dash, and the page adds the plain key.
    return "<script>report = ((plain) => (key, value) => plain('" + own("") + "' + key, value))(report);</script>";
  }

 protected:

  // Keys as they are, with whatever lock keys are on (AppInstance::key lets
  // xdotool clear them first).
  static void keys_keeping_locks(const std::string& keys) {
    run_command({"env", "DISPLAY=" + display(), "xdotool", "key", keys});
  }

  // The point of `element` inside a frame, in the top-level view's
  // coordinates, reported as locate() does; for pages shown in a frame.
  static std::string frame_locate() {
    // An element's rectangle inside a frame counts from the frame's own corner, so the frame's
    // offset is added: a frame at left 8 with an element at left 10 and width 100 gives x = 8 + 10
    // + 50 = 68. The height reported is the parent's, since the point is in the parent's view.
    // frameElement and parent.innerHeight can be read only when both documents have the same
    // origin.
    return "<script>function locateInFrame(key, element) {"
           " const f = frameElement.getBoundingClientRect(), r = element.getBoundingClientRect();"
           " return report(key, Math.round(f.left + r.left + r.width / 2) + ' ' +"
           " Math.round(f.top + r.top + r.height / 2) + ' ' + parent.innerHeight); }</script>";
  }
};

// Checks two things for each element: whether the event was already cancelled when the page's own
// listener saw it, and whether a menu really appeared on the display.
TEST_F(PageScripts, ASecondaryClickOpensTheMenuOnlyInTextFields) {
  // The page's listener sits on the document and reports composedPath()[0], the innermost element,
  // so a click in the open shadow tree is reported as shadow-input and not as its host. The loop
  // over .t cannot reach into that tree, which is why the input there is located separately, and
  // last.
  server().page("/", html_page(
                         own_reports() + "<style>.t{display:block;width:360px;height:34px;margin:6px;font-size:18px}</style>",
                         "<input class=t id=text-input value=tekst><textarea class=t id=textarea>tekst</textarea>"
                         "<input class=t id=checkbox type=checkbox><input class=t id=submit type=submit value=ok>"
                         "<p class=t id=text>Gewone tekst op de pagina</p><a class=t id=link href='#ergens'>link</a>"
                         "<img class=t id=image src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' "
                         "width='360' height='34'><rect width='360' height='34' fill='%23c33'/></svg>\">"
                         "<button class=t id=button>knop</button><div class=t id=editable contenteditable>bewerk</div>"
                         "<select class=t id=select><option>een</option></select><div class=t id=host></div>"
                         "<script>"
                         "const inner = document.getElementById('host').attachShadow({mode: 'open'});"
                         "inner.innerHTML = '<input id=shadow-input style=\"width:340px;height:28px\">';"
                         "document.addEventListener('contextmenu', (e) =>"
                         "  report('menu', {on: e.composedPath()[0].id, prevented: e.defaultPrevented}));"
                         "for (const el of document.querySelectorAll('.t')) locate('at-' + el.id, el);"
                         "locate('at-shadow-input', inner.getElementById('shadow-input'));"
                         "</script>"));
  auto app = start_app();
  const std::vector<std::string> ids = {"text-input", "textarea", "checkbox", "submit", "text", "link",
                                        "image", "button", "editable", "select", "shadow-input"};
  std::map<std::string, std::string> at;
  // Positions are collected before any click, so the reports under "menu" are the only ones still
  // to be read during the cases.
  for (const auto& id : ids) at[id] = report("at-" + id);
  // This is the last position the page sends; without it the script did not run to its end, and
  // the clicks below would have nowhere to go.
  ASSERT_FALSE(at["shadow-input"].empty()) << app->output();

  PopupWatch popups(display());
  // Sends button 3 and takes the one report it causes, so the next call reads the next click's
  // report.
  const auto secondary_click = [&](const std::string& id) {
    app->click(at[id], 3);
    return report("menu");
  };
  // Waits until the menu is gone, because a menu still open from this case would satisfy the next
  // case's check for an open one.
  const auto close_menu = [&] {
    app->key("Escape");
    EXPECT_TRUE(eventually([&] { return !popups.open(); }, 10s));
  };

  // One element and what a secondary click on it should do. has_menu is looked at only when
  // prevented is false; where both are false, as for the checkbox, just the event is checked.
  struct Case {
    const char* id;
    bool prevented;
    bool has_menu = false;  // WebKitGTK's own menu for it, when left alone
  };
  // Every input counts, whatever its type (WebKitGTK itself offers no menu
  // on a checkbox or a submit button); an input inside a shadow tree does
  // not, since at the document the event's target is the shadow host.
  const std::vector<Case> cases = {
      {"text-input", false, true}, {"textarea", false, true}, {"checkbox", false}, {"submit", false},
      {"text", true},              {"link", true},            {"image", true},     {"button", true},
      {"editable", true},          {"select", true},          {"shadow-input", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // shown() is a running count over the whole test, so each case compares with the count at its
    // own start: if 3 menus were shown before, exactly 4 must have been shown after it.
    const int before = popups.shown();
    // The report is compared as JSON text, so the order of the fields here must stay the same as
    // in the page's listener: "on" first, then "prevented".
    EXPECT_EQ(secondary_click(c.id),
              std::string(R"({"on":")") + c.id + R"(","prevented":)" + (c.prevented ? "true" : "false") + "}");
    if (!c.prevented) {
      if (c.has_menu) {
        EXPECT_TRUE(eventually([&] { return popups.open(); }, 10s)) << "no menu opened";
        EXPECT_EQ(popups.shown(), before + 1);
        close_menu();
      }
      continue;
    }
    // The web view answers secondary clicks in order: once the text field's
    // menu is up, a menu for the click before it would have been shown too.
    EXPECT_EQ(secondary_click("text-input"), R"({"on":"text-input","prevented":false})");
    // Absence of a menu cannot be waited for, so the text field's menu serves as the marker that
    // the earlier click has been dealt with.
    EXPECT_TRUE(eventually([&] { return popups.open(); }, 10s));
    // One more than before is the text field's own menu; two more would mean that the click on the
    // case's element had opened one as well.
    EXPECT_EQ(popups.shown(), before + 1) << "a menu opened where it was prevented";
    close_menu();
  }
}

// Cancelling must stop the web view's own action without hiding the key from the page, so each
// shortcut has to arrive at the page's listener with prevented already true.
TEST_F(PageScripts, PrintAndSaveShortcutsAreCancelledAndThePageStillHearsThem) {
  // Presses of the modifier keys themselves are left out, so ctrl+shift+p gives one report and not
  // three. Untrusted events are left out too, which keeps the dispatched Meta combinations from
  // filling the "key" reports. Dispatching runs the listeners at once, so defaultPrevented can be
  // read on the next line of the script.
  server().page("/", html_page(own_reports(), "<p>Sneltoetsen</p><script>"
                                   "document.addEventListener('keydown', (e) => {"
                                   "  if (!e.isTrusted || ['Control', 'Shift', 'CapsLock'].includes(e.key)) return;"
                                   "  report('key', {key: e.key, ctrl: e.ctrlKey, prevented: e.defaultPrevented});"
                                   "});"
                                   // The web view never reports Meta (Command) as held under X11, so
                                   // those combinations are dispatched by the page itself.
                                   "report('meta', ['p', 's', 'P', 'S', 'o', 'π'].map((key) => {"
                                   "  const e = new KeyboardEvent('keydown', {key, metaKey: true, bubbles: true,"
                                   "    cancelable: true});"
                                   "  document.body.dispatchEvent(e);"
                                   "  return key + (e.defaultPrevented ? ' cancelled' : ' passed');"
                                   "}).join(', '));"
                                   "report('ready', 'ja');</script>"));
  auto app = start_app();
  ASSERT_EQ(report("ready"), "ja") << app->output();
  // Both letter cases of p and s must be cancelled, while another letter and a character outside
  // ASCII must pass with Meta held.
  EXPECT_EQ(report("meta"), "p cancelled, s cancelled, P cancelled, S cancelled, o passed, π passed");

  struct Case {
    const char* keys;
    const char* heard;
  };
  // Shift turns the reported key into a capital, so the shortcuts must be recognised in both
  // cases. Ctrl+O and a bare p are the counterexamples: neither may be cancelled.
  const std::vector<Case> cases = {
      {"ctrl+p", R"({"key":"p","ctrl":true,"prevented":true})"},
      {"ctrl+s", R"({"key":"s","ctrl":true,"prevented":true})"},
      {"ctrl+shift+p", R"({"key":"P","ctrl":true,"prevented":true})"},
      {"ctrl+shift+s", R"({"key":"S","ctrl":true,"prevented":true})"},
      {"ctrl+o", R"({"key":"o","ctrl":true,"prevented":false})"},
      {"p", R"({"key":"p","ctrl":false,"prevented":false})"},
  };
  for (const auto& c : cases) {
    app->key(c.keys);
    EXPECT_EQ(report("key"), c.heard) << c.keys;
  }

  // With the lock on, Ctrl+P arrives as a capital P without Shift. These keys go through
  // keys_keeping_locks, since app->key would switch the lock off before pressing them.
  keys_keeping_locks("Caps_Lock");
  const std::vector<Case> with_caps_lock = {
      {"ctrl+p", R"({"key":"P","ctrl":true,"prevented":true})"},
      {"ctrl+s", R"({"key":"S","ctrl":true,"prevented":true})"},
      {"ctrl+o", R"({"key":"O","ctrl":true,"prevented":false})"},
  };
  for (const auto& c : with_caps_lock) {
    keys_keeping_locks(c.keys);
    EXPECT_EQ(report("key"), c.heard) << c.keys << " with Caps Lock on";
  }
  // A second press switches the lock off again for whatever uses this display next. The checks
  // above are EXPECTs, so a failed one still lets the test get here.
  keys_keeping_locks("Caps_Lock");
}

// The outer page has the scripts but the framed document must not: a secondary click on its plain
// text opens a menu, though the same click on a top-level page's text is cancelled, and the print
// and save keys arrive uncancelled.
TEST_F(PageScripts, AFrameGetsNeitherListener) {
  // The frame has no border because its rectangle includes the border while its content starts
  // inside it; a border would shift the points that frame_locate() works out.
  server().page("/", html_page("", "<p>Boven</p><iframe src='/kader' style='border:0;width:700px;height:240px'>"
                                   "</iframe>"));
  server().page("/kader", html_page(own_reports() + frame_locate(),
                                    "<p id=tekst style='font-size:24px'>Tekst in het kader</p><script>"
                                    "document.addEventListener('contextmenu', (e) =>"
                                    "  report('kader-menu', String(e.defaultPrevented)));"
                                    "document.addEventListener('keydown', (e) => {"
                                    "  if (e.key === 'p' || e.key === 's')"
                                    "    report('kader-key', e.key + ' ' + e.ctrlKey + ' ' + e.defaultPrevented);"
                                    "});"
                                    "locateInFrame('kader-tekst', document.getElementById('tekst'));</script>"));
  auto app = start_app();
  const std::string text = report("kader-tekst");
  ASSERT_FALSE(text.empty()) << app->output();

  PopupWatch popups(display());
  // The point is already in the top-level view's coordinates, so it can be clicked like any other,
  // though the element is in the frame.
  app->click(text, 3);
  EXPECT_EQ(report("kader-menu"), "false");
  EXPECT_TRUE(eventually([&] { return popups.open(); }, 10s)) << "the frame's text got no menu";
  app->key("Escape");
  EXPECT_TRUE(eventually([&] { return !popups.open(); }, 10s));

  app->click(text);  // the frame's document takes the keys from here on
  app->key("ctrl+p");
  // The three parts are the key, whether Ctrl was held, and whether the event was cancelled: p,
  // true, false.
  EXPECT_EQ(report("kader-key"), "p true false");
  app->key("ctrl+s");
  EXPECT_EQ(report("kader-key"), "s true false");
}

// Each page checks first thing, in its first script, that both scripts'
// listeners are there and come before its own.
std::string first_script_checks() {
  // The listeners are added before the events are dispatched, and each dispatch runs them at once,
  // so `seen` is full when it is sent. Its fields are written in the order page, menu, key, link,
  // and the test compares that text exactly, so the dispatches must keep their order. Reports go
  // out through a plain fetch because no helper is defined this early. The answer listener must
  // also come before the link click, or it could miss the answer.
  return "<script>"
         "const seen = {page: location.pathname + location.search};"
         "document.addEventListener('contextmenu', (e) => { seen.menu = e.defaultPrevented; }, true);"
         "document.addEventListener('keydown', (e) => { seen.key = e.defaultPrevented; }, true);"
         "addEventListener('click', (e) => { seen.link = e.defaultPrevented; });"
         "addEventListener('brisvelde-answer', (e) =>"
         "  fetch('/report/" + PageScripts::own("answer") + "', {method: 'POST', body: e.detail.error}));"
         "const root = document.documentElement;"
         "root.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true}));"
         "root.dispatchEvent(new KeyboardEvent('keydown', {bubbles: true, cancelable: true, key: 'p', ctrlKey: true}));"
         "const a = document.createElement('a');"
         "a.href = 'https://elders.example/nieuw'; a.target = '_blank'; root.append(a);"
         "a.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, button: 0}));"
         "a.remove();"
         "fetch('/report/" + PageScripts::own("checks") + "', {method: 'POST', body: JSON.stringify(seen)});"
         "</script>";
}

// Builds its own document instead of using html_page, so that no other page script stands before
// the checks. For the same reason locate() is defined again here, after them.
std::string checked_page(const std::string& body) {
  return "<!doctype html><html><head><meta charset=utf-8>" + first_script_checks() +
         "<script>function locate(key, element) { const r = element.getBoundingClientRect();"
         " fetch('/report/" + PageScripts::own("") + "' + key, {method: 'POST', body: Math.round(r.left + r.width / 2) + ' ' +"
         " Math.round(r.top + r.height / 2) + ' ' + innerHeight}); }</script></head><body>" +
         body + "</body></html>";
}

// Covers the first load, a navigation and a reload. Both pages have the same content and keys, so
// each load sends one checks, answer, naar and opnieuw report, and the test must take or drop all
// of them to stay in step.
TEST_F(PageScripts, EveryNewTopLevelDocumentHasBothScriptsBeforeItsOwn) {
  const std::string links = "<a id=naar style='display:block;font-size:24px' href='/tweede'>naar de tweede</a>"
                            "<button id=opnieuw style='display:block;font-size:24px' onclick='location.reload()'>"
                            "opnieuw</button><script>locate('naar', document.getElementById('naar'));"
                            "locate('opnieuw', document.getElementById('opnieuw'));</script>";
  server().page("/", checked_page(links));
  server().page("/tweede", checked_page(links));
  auto app = start_app();

  // The full text of a good checks report: all three events were already cancelled when the page's
  // first script saw them. Only the path differs between loads.
  const auto checks_for = [](const std::string& page) {
    return R"({"page":")" + page + R"(","menu":true,"key":true,"link":true})";
  };
  EXPECT_EQ(report("checks"), checks_for("/")) << app->output();
  EXPECT_EQ(report("answer"), kRefused);
  // The position of the link on the first page is needed now; the button's, on the next line, is
  // read only to drop it, so that the later read gets the second page's.
  const std::string to_second = report("naar");
  (void)report("opnieuw");

  app->click(to_second);  // a navigation to a new document
  EXPECT_EQ(report("checks"), checks_for("/tweede"));
  EXPECT_EQ(report("answer"), kRefused);
  (void)report("naar");
  // This is the second page's button, as the first page's report was taken before the navigation.
  const std::string reload = report("opnieuw");

  app->click(reload);
  // The path is the same as before the reload, so this only means something because the previous
  // checks report has already been read.
  EXPECT_EQ(report("checks"), checks_for("/tweede"));
  EXPECT_EQ(report("answer"), kRefused);
  // The three loads each clicked a link to an outside address; had one of those clicks gone its
  // usual way, it would have been handed to the desktop.
  EXPECT_TRUE(app->launches().empty());
}

// Links whose clicks the page reports as it saw them, with the channel's
// answers and the page's leaving.
std::string link_page(const std::string& head, const std::string& links, const std::string& script = "") {
  // The listeners are on the window, the last stop as an event bubbles, so they see what the link
  // script and the link's own handlers decided. Middle clicks come as auxclick, hence both types.
  // The extra script runs last, after the listeners are in place and the links located, so events
  // it dispatches are reported too, but links it adds must be located by itself.
  return html_page(
      PageScripts::own_reports() + "<style>a,.host{display:block;width:420px;height:30px;margin:6px;font-size:18px}</style>" + head,
      links +
          "<script>"
          "const saw = (e) => report('click', {on: e.composedPath()[0].id, type: e.type, prevented: e.defaultPrevented,"
          "  alt: e.altKey, ctrl: e.ctrlKey, shift: e.shiftKey});"
          "addEventListener('click', saw); addEventListener('auxclick', saw);"
          "addEventListener('brisvelde-answer', (e) => report('answer', e.detail.error));"
          "addEventListener('pagehide', () => report('left', location.href));"
          "for (const el of document.querySelectorAll('a, .host')) if (el.id) locate('at-' + el.id, el);" +
          script + "</script>");
}

// Builds the exact text that the page's own saw() reports, fields in the same order. For example,
// saw("alt", "click", false, "alt") gives on "alt", type "click", prevented false, alt true, ctrl
// false and shift false.
std::string saw(const std::string& id, const std::string& type, bool prevented, const std::string& held = "") {
  // Compares with the whole string, so `held` names one modifier or none; a combination would
  // match none of them.
  const auto is = [&](const char* key) { return held == key ? "true" : "false"; };
  return R"({"on":")" + id + R"(","type":")" + type + R"(","prevented":)" + (prevented ? "true" : "false") +
         R"(,"alt":)" + is("alt") + R"(,"ctrl":)" + is("ctrl") + R"(,"shift":)" + is("shift") + "}";
}

// Each click must be cancelled and answered with a refusal, and must have no other effect: no
// launch, no request, no page left and no second window.
TEST_F(PageScripts, LinkClicksAskingForANewWindowDoNothingAndTheChannelRefusesThem) {
  // The links differ in what asks for the new window: the blank- ones and the one in the shadow
  // tree by their target, the plain- ones only by a key held during the click. /gevangen and
  // /gewoon on the home server show whether a home link was followed after all.
  server().page("/", link_page("",
                               "<a id=blank-http target=_blank href='http://elders.example/http'>http</a>"
                               "<a id=blank-https target=_blank href='https://elders.example/https'>https</a>"
                               "<a id=blank-home target=_blank href='/gevangen'>thuis</a>"
                               "<a id=blank-mailto target=_blank href='mailto:iemand@elders.example'>mail</a>"
                               "<a id=blank-tel target=_blank href='tel:+31201234567'>bel</a>"
                               "<div class=host id=host></div>"
                               "<a id=plain-https href='https://elders.example/gewoon'>gewoon</a>"
                               "<a id=plain-home href='/gewoon'>gewoon thuis</a>"
                               "<a id=plain-mailto href='mailto:ander@elders.example'>gewoon mail</a>"
                               "<a id=plain-tel href='tel:+31209876543'>gewoon bel</a>"
                               "<a id=buiten href='https://elders.example/buiten'>buiten</a>",
                               "const inner = document.getElementById('host').attachShadow({mode: 'open'});"
                               "inner.innerHTML = \"<a id=in-shadow target=_blank href='https://elders.example/schaduw'"
                               " style='display:block;height:30px'>schaduw</a>\";"
                               "locate('at-in-shadow', inner.getElementById('in-shadow'));"));
  auto app = start_app();
  // A link's id and the modifier held while it is clicked, empty for none.
  struct Case {
    const char* id;
    const char* held;
  };
  // The plain links appear only with Ctrl or Shift, and blank-https appears once more with Ctrl,
  // where target and key both ask for a new window; that must still give a single refusal.
  const std::vector<Case> cases = {
      {"blank-http", ""},    {"blank-https", ""},  {"blank-home", ""},   {"blank-mailto", ""},
      {"blank-tel", ""},     {"in-shadow", ""},    {"blank-https", "ctrl"},
      {"plain-https", "ctrl"}, {"plain-https", "shift"}, {"plain-home", "ctrl"}, {"plain-home", "shift"},
      {"plain-mailto", "ctrl"}, {"plain-tel", "shift"},
  };
  std::map<std::string, std::string> at;
  for (const char* id : {"blank-http", "blank-https", "blank-home", "blank-mailto", "blank-tel", "in-shadow",
                         "plain-https", "plain-home", "plain-mailto", "plain-tel", "buiten"}) {
    at[id] = report(std::string("at-") + id);
  }
  ASSERT_FALSE(at["buiten"].empty()) << app->output();

  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.held);
    app->click(at[c.id], 1, c.held);
    // Reads one click report and one answer per case, so a missing answer shows at the case that
    // lost it.
    EXPECT_EQ(report("click"), saw(c.id, "click", true, c.held));
    EXPECT_EQ(report("answer"), kRefused);
  }

  // A link the script leaves alone goes its usual way, to the desktop, after
  // everything before it: when it arrives, anything caught above would have.
  app->click(at["buiten"]);
  EXPECT_EQ(report("click"), saw("buiten", "click", false));
  ASSERT_TRUE(eventually([&] { return !app->launches().empty(); }, 15s));
  // The whole list is compared, so a launch from any of the cancelled links would fail here as an
  // extra entry.
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open https://elders.example/buiten"});
  EXPECT_FALSE(server().was_requested("/gevangen"));
  EXPECT_FALSE(server().was_requested("/gewoon"));
  // The page reports when it goes away, so no such report means that the main window still shows
  // the document it started with.
  EXPECT_TRUE(reports("left").empty());
  EXPECT_EQ(app->windows().size(), 1u);
}

// The links carry no target of their own and are clicked with no key held, so only the page's base
// element asks for the new window.
TEST_F(PageScripts, ABaseTargetOfBlankCountsForLinksWithoutATarget) {
  // The last link's explicit _self overrides the base, which leaves one link on the page that the
  // script must let through.
  server().page("/", link_page("<base target=_blank>",
                               "<a id=basis-https href='https://elders.example/basis'>basis</a>"
                               "<a id=basis-home href='/gevangen'>basis thuis</a>"
                               "<a id=buiten target=_self href='https://elders.example/buiten'>buiten</a>"));
  auto app = start_app();
  const std::string https = report("at-basis-https"), home = report("at-basis-home"), out = report("at-buiten");
  ASSERT_FALSE(out.empty()) << app->output();

  app->click(https);
  EXPECT_EQ(report("click"), saw("basis-https", "click", true));
  EXPECT_EQ(report("answer"), kRefused);
  app->click(home);
  EXPECT_EQ(report("click"), saw("basis-home", "click", true));
  EXPECT_EQ(report("answer"), kRefused);

  // As this click goes on to the desktop, its launch marks the point after which effects of the
  // two earlier clicks would show.
  app->click(out);
  EXPECT_EQ(report("click"), saw("buiten", "click", false));
  ASSERT_TRUE(eventually([&] { return !app->launches().empty(); }, 15s));
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open https://elders.example/buiten"});
  EXPECT_FALSE(server().was_requested("/gevangen"));
  EXPECT_TRUE(reports("left").empty());
}

// The counterpart of the refused clicks: Alt, the middle button, Meta, a click the page cancelled
// itself, and a link in a frame are all left alone, even though each link asks for a new window.
TEST_F(PageScripts, OtherLinkClicksTakeTheirUsualCourse) {
  // The page's general click listener was added before `judge`, so it reports the dispatched click
  // as not prevented before `judge` cancels it.
  server().page("/", link_page("",
                               "<a id=alt target=_blank href='https://elders.example/alt'>alt</a>"
                               "<a id=midden target=_blank href='https://elders.example/midden'>midden</a>"
                               "<a id=afgebroken target=_blank href='https://elders.example/afgebroken'"
                               " onclick='event.preventDefault()'>afgebroken</a>"
                               "<iframe src='/kader' style='border:0;width:600px;height:60px'></iframe>"
                               "<a id=buiten href='https://elders.example/buiten'>buiten</a>",
                               // The web view never reports Meta as held under X11 (GTK sets no
                               // Meta state for it), so Meta is held in a dispatched click.
                               // It is judged after the link script, then cancelled so that it
                               // goes nowhere.
                               "const meta = document.createElement('a');"
                               "meta.id = 'meta'; meta.href = 'https://elders.example/meta'; meta.target = '_blank';"
                               "document.body.append(meta);"
                               "const judge = (e) => { report('meta', String(e.defaultPrevented)); e.preventDefault(); };"
                               "addEventListener('click', judge);"
                               "meta.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, metaKey: true}));"
                               "removeEventListener('click', judge);"
                               "meta.remove();"));
  server().page("/kader",
                html_page(own_reports() + frame_locate(),
                          "<a id=kader-link target=_blank href='https://elders.example/kader'>kader</a><script>"
                          "addEventListener('click', (e) => report('kader-click', String(e.defaultPrevented)));"
                          "locateInFrame('at-kader-link', document.getElementById('kader-link'));</script>"));
  auto app = start_app();
  std::map<std::string, std::string> at;
  // The frame's link is located by the frame itself, under this test's keys, so its point can be
  // collected along with the others.
  for (const char* id : {"alt", "midden", "afgebroken", "kader-link", "buiten"}) at[id] = report(std::string("at-") + id);
  ASSERT_FALSE(at["buiten"].empty()) << app->output();
  // The page dispatched this click while loading, so its report is first in line and must be read
  // before those of the real clicks.
  EXPECT_EQ(report("click"), saw("meta", "click", false));
  EXPECT_EQ(report("meta"), "false");

  app->click(at["alt"], 1, "alt");
  EXPECT_EQ(report("click"), saw("alt", "click", false, "alt"));
  app->click(at["midden"], 2);
  EXPECT_EQ(report("click"), saw("midden", "auxclick", false));
  app->click(at["afgebroken"]);
  // Prevented is true here because of the link's own onclick; that the link script stayed out of
  // it shows in the empty list of answers at the end.
  EXPECT_EQ(report("click"), saw("afgebroken", "click", true));
  // A click inside a frame does not bubble into the outer document, so it is read under the
  // frame's own key and leaves no "click" report behind.
  app->click(at["kader-link"]);
  EXPECT_EQ(report("kader-click"), "false");
  app->click(at["buiten"]);
  EXPECT_EQ(report("click"), saw("buiten", "click", false));

  // Waits for at least four, so that an extra launch ends the wait and shows up in the comparison
  // below. Five links were clicked, but the one cancelled by the page must not appear.
  ASSERT_TRUE(eventually([&] { return app->launches().size() >= 4; }, 15s)) << ::testing::PrintToString(app->launches());
  EXPECT_EQ(app->launches(), (std::vector<std::string>{"open https://elders.example/alt",
                                                       "open https://elders.example/midden",
                                                       "open https://elders.example/kader",
                                                       "open https://elders.example/buiten"}));
  // No answer at all means that none of these clicks was taken over; the last link's launch has
  // arrived by now, so an earlier answer would have had time to come.
  EXPECT_TRUE(reports("answer").empty());
  EXPECT_TRUE(reports("left").empty());
}

// A data address is not taken over by the link script: the click goes through uncancelled and the
// page is replaced in the same window, with no answer from the channel.
TEST_F(PageScripts, ABlankTargetedDataLinkBecomesANewWindowRequest) {
  // A data page has no base address and none of the page helpers, so it needs the server's full
  // origin and the finished key. Its origin is opaque, which makes the fetch cross-origin, hence
  // no-cors. The text uses only single quotes because it is placed in a double-quoted href.
  const std::string data = "data:text/html,<script>fetch('" + server().origin() +
                           "/report/" + own("data-geladen") + "', {method: 'POST', mode: 'no-cors', body: 'ja'})</script>";
  server().page("/", link_page("", "<a id=data target=_blank href=\"" + data + "\">data</a>"));
  auto app = start_app();
  const std::string link = report("at-data");
  ASSERT_FALSE(link.empty()) << app->output();

  app->click(link);
  EXPECT_EQ(report("click"), saw("data", "click", false));
  // The new-window request loads the address in the main window itself.
  EXPECT_EQ(report("data-geladen"), "ja");
  // The home page's leaving report is sent as it goes and may reach the
  // server after the new page's own, so it is waited for.
  EXPECT_EQ(report("left"), server().origin() + "/");
  EXPECT_TRUE(reports("answer").empty());
  // Together with the report from the data page and the home page's leaving, one window shows that
  // the request was met by navigating and not by opening another.
  EXPECT_EQ(app->windows().size(), 1u);
}

}  // namespace
}  // namespace e2e
