// Tells the shell of each trusted press a document receives, before any of
// the page's own handlers run: a listener of the window in the capture phase,
// added at document start, comes first, and in the shell's own script world
// no page script can reach it, remove it or post in its name. A moment
// later it tells the shell that the press is over: by then its handlers have
// run, and so has every navigation they scheduled at once, whose decisions
// reach the shell before this report.
(() => {
  const handler = window.webkit.messageHandlers.press;
  const document_token = String(Math.random()).slice(2);
  let presses = 0;
  const seen = (event) => {
    if (!event.isTrusted) return;
    presses += 1;
    const press = document_token + ":" + presses;
    handler.postMessage("pressed " + press);
    setTimeout(() => handler.postMessage("over " + press), 100);
  };
  window.addEventListener("pointerdown", seen, true);
  window.addEventListener("keydown", seen, true);
})();
