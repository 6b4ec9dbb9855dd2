
// The page side of the shell's request channel. It runs in the shell's own
// script world, the only world in which the channel's message handler exists,
// so neither the page's scripts nor any frame can reach the handler. Pages
// reach this script through events on the top-level window instead, which
// only that document and documents of its own origin can dispatch.
(() => {
  const handler = window.webkit.messageHandlers.channel;
  const answer = (id, message) => {
    window.dispatchEvent(new CustomEvent("brisvelde-answer", { detail: { id, error: message } }));
  };
  window.addEventListener("brisvelde-request", (event) => {
    const request = event.detail;
    const id = request !== null && typeof request === "object" ? request.id : undefined;
    let text = "";
    try {
      text = JSON.stringify({ url: String(location.href), request });
    } catch {
      // Not expressible as JSON (a cycle, a BigInt): the shell refuses the empty text.
    }
    handler.postMessage(text).then(undefined, (error) => answer(id, String(error && error.message)));
  }, true);
})();
