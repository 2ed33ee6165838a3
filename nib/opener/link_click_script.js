// Hands a link click that should leave the application to the system's default handler,
// through the opener service's open_url command. Only local pages (served from the
// application's own origin) may call open_url, so in any other page the click is left to the
// engine: cancelling it there would end in a refused call and a link that opens nowhere.
(() => {
  const localOrigin = "@NIB_PRIVATE_ORIGIN@";
  // URL.protocol is the scheme in lower case, with its ":".
  const handedOverSchemes = new Set(@NIB_SYSTEM_PROTOCOLS_JS@);
  const channel = window.__nibChannel;

  const innermostLink = (event) => {
    for (const node of event.composedPath()) {
      if (node instanceof Element && node.tagName.toUpperCase() === "A") return node;
    }
    return null;
  };

  const linkAddress = (link) =>
    typeof link.href === "string" ? link.href : link.getAttribute("href");

  window.addEventListener("click", (event) => {
    if (window.location.origin !== localOrigin || !channel) return;
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;

    const link = innermostLink(event);
    if (!link) return;
    const address = linkAddress(link);
    if (!address) return;
    if (link.getAttribute("target") !== "_blank" && !event.ctrlKey && !event.shiftKey) return;

    let url;
    try {
      url = new URL(address, document.baseURI);
    } catch {
      return;
    }
    if (url.origin === window.location.origin || !handedOverSchemes.has(url.protocol)) return;

    event.preventDefault();
    channel.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();
