
// Keeps the page's content in the window: no context menu outside text
// fields, and no print or save shortcut. Runs before the page's own scripts.
document.addEventListener("contextmenu", (event) => {
  const target = event.target;
  if (!target || typeof target.closest !== "function" || !target.closest("input, textarea")) {
    event.preventDefault();
  }
}, true);
document.addEventListener("keydown", (event) => {
  const key = String(event.key).toLowerCase();
  if ((event.ctrlKey || event.metaKey) && (key === "p" || key === "s")) {
    event.preventDefault();
  }
}, true);
