"""The hosted app the network-path benchmark serves: a page that loads 22 sub-resources (styles,
scripts, a font and images) from its own origin and from an asset host, and reports when its
first contentful paint and its load event happened.

The files are made at run time (the images are noise PNGs, the font is a system font) and
returned as {origin name: {path: (body, content type, cache control)}}.
"""

import random
import struct
import zlib
from pathlib import Path

FONTS = [Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf"),
         Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")]
# Sub-resources have hashed names in a real build and are kept a long time; the page is not.
KEEP = "public, max-age=31536000, immutable"
PAGE = "no-cache"


def png(width, height, seed):
    """A noise image: hardly compressible, like a photo."""
    noise = random.Random(seed)
    rows = b"".join(b"\0" + noise.randbytes(width * 3) for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6))
            + chunk(b"IEND", b""))


def script(name, functions):
    """A script of `functions` small functions: enough text to parse and run."""
    body = [f"'use strict';\n// {name}\nwindow.__parts = (window.__parts || 0) + 1;\n"]
    for index in range(functions):
        body.append(f"function {name}_{index}(rows) {{\n"
                    f"  return rows.map((row, i) => ({{ ...row, rank: i * {index + 1}, "
                    f"label: String(row.id).padStart({index % 9 + 2}, '0') }}));\n}}\n")
    body.append(f"window.{name}_ready = {name}_0([{{id: 1}}]).length;\n")
    return "".join(body).encode()


def style(name, rules):
    body = [f"/* {name} */\n"]
    for index in range(rules):
        body.append(f".{name}-{index} {{ margin: {index % 7}px; padding: {index % 5}px "
                    f"{index % 3}px; color: #{(index * 2654435761) % 0xFFFFFF:06x}; }}\n")
    return "".join(body).encode()


def page(asset_origin):
    images = "\n".join(f'    <img src="/img/item-{i}.png" width="160" height="120" alt="">'
                       for i in range(4))
    photos = "\n".join(f'    <img src="{asset_origin}/photos/p{i}.png" width="160" height="120"'
                       ' alt="">' for i in range(6))
    return f"""<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Orders</title>
<script>
// Start-up markers: first contentful paint and load event, sent together to /beacon as
// milliseconds since the epoch.
(function () {{
  const marks = {{}};
  function send() {{
    if (marks.sent || marks.load === undefined || marks.paint === undefined) return;
    marks.sent = true;
    const base = performance.timeOrigin;
    fetch('/beacon', {{method: 'POST', keepalive: true, body: JSON.stringify(
        {{paint: marks.paint === null ? null : base + marks.paint, load: base + marks.load,
         paint_source: marks.source}})}});
  }}
  try {{
    new PerformanceObserver(list => {{
      for (const entry of list.getEntries()) {{
        if (entry.name === 'first-contentful-paint') {{
          marks.paint = entry.startTime; marks.source = 'paint-timing'; send();
        }}
      }}
    }}).observe({{type: 'paint', buffered: true}});
  }} catch (e) {{}}
  addEventListener('load', () => {{
    marks.load = performance.now();
    // A page the engine reports no first paint for is reported without one.
    setTimeout(() => {{
      if (marks.paint === undefined) {{ marks.paint = null; marks.source = 'none'; send(); }}
    }}, 3000);
    send();
  }});
}})();
</script>
<link rel="stylesheet" href="/css/base.css">
<link rel="stylesheet" href="/css/layout.css">
<link rel="stylesheet" href="/css/theme.css">
<link rel="stylesheet" href="{asset_origin}/lib/widgets.css">
<script src="{asset_origin}/lib/framework.js"></script>
<script src="/js/app.js" defer></script>
<script src="/js/orders.js" defer></script>
<script src="/js/charts.js" defer></script>
<script src="/js/i18n.js" defer></script>
<script src="{asset_origin}/lib/analytics.js" async></script>
<style>
@font-face {{ font-family: "Brand"; src: url("{asset_origin}/fonts/brand.ttf"); }}
h1 {{ font-family: "Brand", sans-serif; }}
</style>
</head>
<body>
<header><img src="/img/logo.png" width="48" height="48" alt=""><h1>Orders</h1></header>
<main>
  <p>Open orders, shipments and invoices of the last 30 days.</p>
  <section>
{images}
  </section>
  <section>
{photos}
  </section>
</main>
</body>
</html>
""".encode()


def build_site(asset_origin):
    """{"app": {...}, "assets": {...}}: path -> (body, content type, cache control)."""
    app = {
        "/": (page(asset_origin), "text/html; charset=utf-8", PAGE),
        "/css/base.css": (style("base", 300), "text/css", KEEP),
        "/css/layout.css": (style("layout", 500), "text/css", KEEP),
        "/css/theme.css": (style("theme", 200), "text/css", KEEP),
        "/js/app.js": (script("app", 600), "text/javascript", KEEP),
        "/js/orders.js": (script("orders", 300), "text/javascript", KEEP),
        "/js/charts.js": (script("charts", 900), "text/javascript", KEEP),
        "/js/i18n.js": (script("i18n", 150), "text/javascript", KEEP),
        "/img/logo.png": (png(48, 48, 1), "image/png", KEEP),
    }
    for index in range(4):
        app[f"/img/item-{index}.png"] = (png(96, 72, 10 + index), "image/png", KEEP)
    assets = {
        "/lib/widgets.css": (style("widgets", 800), "text/css", KEEP),
        "/lib/framework.js": (script("framework", 1500), "text/javascript", KEEP),
        "/lib/analytics.js": (script("analytics", 200), "text/javascript", KEEP),
    }
    font = next((path for path in FONTS if path.is_file()), None)
    if font:
        assets["/fonts/brand.ttf"] = (font.read_bytes(), "font/ttf", KEEP)
    for index in range(6):
        assets[f"/photos/p{index}.png"] = (png(160, 120, 20 + index), "image/png", KEEP)
    return {"app": app, "assets": assets}
