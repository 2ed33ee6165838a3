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
  // Commands are admitted only from the top document of a window: a document of the
  // application's origin inside a frame sends none, whatever page frames it. (The top window
  // cannot be replaced by the page: window.top is unforgeable.)
  const topDocument = window.top === window;
  const invoke = (key, args) => {
    if (!topDocument) return reject('Command ' + String(key) + ' not allowed by ACL');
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
  // Event handlers stay in the page; the host knows each by a number and calls deliver() with
  // it. Numbers start at a random point so that a late delivery meant for an earlier document
  // of this web view finds no handler here.
  const handlers = new Map();
  const handlerOf = new Map();
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapDelete = Map.prototype.delete;
  const apply = Reflect.apply;
  const call = (method, map, ...args) => apply(method, map, args);
  const random = Math.random;
  let lastHandler = Math.floor(random() * 0x100000) * 0x100000000;
  const listen = (event, handler, options) => {
    if (typeof handler !== 'function') return reject('the handler must be a function');
    const number = ++lastHandler;
    call(mapSet, handlers, number, handler);
    const target = options && options.target !== undefined ? options.target : '*';
    return invoke('plugin:event|listen', { event: event, target: target, handler: number }).then(
      (eventId) => {
        call(mapSet, handlerOf, eventId, number);
        return eventId;
      },
      (error) => {
        call(mapDelete, handlers, number);
        throw error;
      });
  };
  const unlisten = (event, eventId) => {
    call(mapDelete, handlers, call(mapGet, handlerOf, eventId));
    call(mapDelete, handlerOf, eventId);
    return invoke('plugin:event|unlisten', { event: event, eventId: eventId });
  };
  const deliver = (number, message) => {
    const handler = call(mapGet, handlers, number);
    if (handler) handler(message);
  };
  Object.defineProperty(window, '__nibChannel', {
    value: Object.freeze({ invoke: invoke, listen: listen, unlisten: unlisten, deliver: deliver }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
