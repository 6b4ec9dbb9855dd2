// Tells the shell of each trusted press a document receives, before any of
// the page's own handlers run: a listener of the window in the capture phase,
// added at document start, comes first, and in the shell's own script world
// no page script can reach it, remove it or post in its name.
(() => {
  const handler = window.webkit.messageHandlers.press;
  const seen = (event) => {
    if (event.isTrusted) handler.postMessage("");
  };
  window.addEventListener("pointerdown", seen, true);
  window.addEventListener("keydown", seen, true);
})();
