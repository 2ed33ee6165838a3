// Helpers shared by the stand-in's pages and by the scripts the tests run in the local start
// page. Everything a page observes goes back to the stand-in as a JSON report.
(() => {
  const standIn = "http://127.0.0.1:47631";

  const report = (kind, data = {}) => {
    const body = JSON.stringify({ kind, href: location.href, ...data });
    // A text/plain beacon is a simple request: no preflight, sent from any origin, and it
    // survives the page being replaced right after.
    if (!navigator.sendBeacon(standIn + "/report", new Blob([body], { type: "text/plain" }))) {
      fetch(standIn + "/report", { method: "POST", body, keepalive: true, mode: "no-cors" });
    }
  };

  // Calls a host command and settles with {ok, value} or {ok: false, error} instead of throwing.
  const invoke = async (key, args = {}) => {
    try {
      const channel = window.__nibChannel;
      if (!channel) return { ok: false, error: "no window.__nibChannel" };
      return { ok: true, value: await channel.invoke(key, args) };
    } catch (e) {
      return { ok: false, error: String(e && e.message !== undefined ? e.message : e) };
    }
  };

  const channelShape = () => {
    const descriptor = Object.getOwnPropertyDescriptor(window, "__nibChannel");
    return {
      present: descriptor !== undefined,
      enumerable: descriptor ? descriptor.enumerable : null,
      invokeIsFunction: typeof window.__nibChannel?.invoke === "function",
    };
  };

  Object.defineProperty(window, "qm", { value: { report, invoke, channelShape } });

  if (location.origin === standIn) {
    addEventListener("load", () => {
      navigator.sendBeacon(standIn + "/beacon",
        new Blob([JSON.stringify({ kind: "load", href: location.href })], { type: "text/plain" }));
    });
  }
})();
