// The page side of the command channel, added to every page before its own scripts. The
// functions it relies on are captured before the page's own scripts run, so a page that
// replaces fetch or JSON afterwards does not change how calls travel. The body is a string, so
// the request is a CORS "simple" request (no preflight) and the engine sets its Origin header.
(() => {
  if (Object.prototype.hasOwnProperty.call(window, '__nibChannel')) return;
  const send = window.fetch.bind(window);
  const readText = Response.prototype.text;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const encode = encodeURIComponent;
  const reject = Promise.reject.bind(Promise);
  const invoke = (key, args) => {
    let body;
    try {
      body = stringify(args === undefined ? {} : args);
    } catch (error) {
      return reject(String(error));
    }
    return send('@NIB_CHANNEL_ADDRESS@' + encode(String(key)), {
      method: 'POST',
      body: body,
      cache: 'no-store',
      credentials: 'omit',
    }).then((response) => readText.call(response).then((text) => {
      if (response.ok) return text === '' ? null : parse(text);
      throw text;
    }));
  };
  Object.defineProperty(window, '__nibChannel', {
    value: Object.freeze({ invoke: invoke }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
