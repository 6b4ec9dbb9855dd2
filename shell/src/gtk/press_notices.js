// Tells the shell of each trusted press a document receives, before any of
// the page's own handlers run: a listener of the window in the capture phase,
// added at document start, comes first, and in the shell's own script world
// no page script can reach it, remove it or post in its name. A second after
// the release it tells the shell that the presses are over: by then the
// handlers of the press and its release (a click) have run, and so has what
// they started at once, whose decisions reach the shell before this report.
(() => {
  const handler = window.webkit.messageHandlers.press;
  const document_token = String(Math.random()).slice(2);
  let presses = 0;
  let pending = [];
  const pressed = (event) => {
    if (!event.isTrusted) return;
    presses += 1;
    const press = document_token + ":" + presses;
    pending.push(press);
    handler.postMessage("pressed " + press);
  };
  const released = (event) => {
    if (!event.isTrusted || pending.length === 0) return;
    const over = pending;
    pending = [];
    setTimeout(() => handler.postMessage("over " + over.join(" ")), 1000);
  };
  window.addEventListener("pointerdown", pressed, true);
  window.addEventListener("keydown", pressed, true);
  window.addEventListener("pointerup", released, true);
  window.addEventListener("keyup", released, true);
})();
