
// Link clicks that would open a new window, or that ask for one with Control
// or Shift, are taken from the page and sent to the shell's open-link command
// over the request channel. The answer is not awaited.
window.addEventListener("click", (event) => {
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
  const link = event.composedPath().find((node) => String(node.nodeName).toUpperCase() === "A");
  if (!link || !link.href) return;
  const base = link.ownerDocument.querySelector("base[target]");
  const target = link.getAttribute("target") ?? (base ? base.getAttribute("target") : null);
  if (target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
  let address;
  try {
    address = new URL(link.href);
  } catch {
    return;
  }
  if (["http:", "https:", "mailto:", "tel:"].includes(address.protocol)) {
    event.preventDefault();
    const request = { cmd: "plugin:link-handoff|open", args: { url: address.href } };
    window.dispatchEvent(new CustomEvent("brisvelde-request", { detail: request }));
  }
});
