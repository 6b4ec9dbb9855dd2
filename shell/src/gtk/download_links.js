// Runs in a script world of its own, out of the page's reach. Tells the shell
// which address a click on a download link is about to open. The message
// arrives before the shell is asked about the navigation, so the shell can
// save the file instead of treating the click as a navigation.
addEventListener('click', (event) => {
  for (const node of event.composedPath()) {
    if (!(node instanceof Element) || !node.matches('a[href], area[href]')) continue;
    // The innermost link is the one the click follows.
    if (node.hasAttribute('download') && typeof node.href === 'string') {
      webkit.messageHandlers.brisveldeDownloadLink.postMessage(node.href);
    }
    return;
  }
}, true);
