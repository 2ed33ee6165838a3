"""Calls from the local start page: admitted ones answer for real, the opener reaches the
recording URL handler and file manager, and the page script takes over the right clicks."""
import json
import os
import unittest
import urllib.parse

import harness

CALLS = """
(async () => {
  const calls = %s;
  const results = [];
  for (const [key, args] of calls) results.push({ key, ...(await qm.invoke(key, args)) });
  qm.report("local", { results });
})();
"""

# The page script's cases: how a link is clicked, and whether the script must take it over.
CLICKS = """
(() => {
  const cases = [
    ["blank-https", { target: "_blank", href: "HTTPS://Example.TEST/Blank" }, {}, true],
    ["ctrl-plain", { href: "https://example.test/ctrl" }, { ctrlKey: true }, true],
    ["shift-mailto", { href: "mailto:someone@example.test" }, { shiftKey: true }, true],
    ["plain", { href: "https://example.test/plain" }, {}, false],
    ["middle-button", { target: "_blank", href: "https://example.test/middle" },
     { button: 1 }, false],
    ["alt", { target: "_blank", href: "https://example.test/alt" }, { altKey: true }, false],
    ["meta", { target: "_blank", href: "https://example.test/meta" }, { metaKey: true }, false],
    ["own-origin", { target: "_blank", href: "/elsewhere.html" }, {}, false],
    ["ftp", { target: "_blank", href: "ftp://example.test/file" }, {}, false],
    ["no-address", { target: "_blank" }, {}, false],
  ];
  const outcome = {};
  let current = null;
  // Registered after the page script's own listener, so it sees that script's decision; it then
  // cancels every click itself so that the start page stays.
  addEventListener("click", (e) => {
    outcome[current] = e.defaultPrevented;
    e.preventDefault();
  });
  for (const [name, attributes, init] of cases) {
    const a = document.createElement("a");
    for (const [k, v] of Object.entries(attributes)) a.setAttribute(k, v);
    const span = document.createElement("span");
    a.append(span);
    document.body.append(a);
    current = name;
    span.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, ...init }));
    a.remove();
  }
  qm.report("clicks", { outcome, expected: Object.fromEntries(cases.map((c) => [c[0], c[3]])) });
})();
"""


class LocalPage(harness.E2ETestCase):
    def _run_calls(self, calls):
        self.run_in_start_page(CALLS % json.dumps(calls))
        report = self.stand_in.wait_for_report("local", timeout=30.0)
        return [(r["key"], r.get("value") if r["ok"] else r["error"], r["ok"])
                for r in report["results"]]

    def test_admitted_calls_answer_and_others_fail_with_their_texts(self):
        results = self._run_calls([
            ["plugin:app|name", {}],
            ["plugin:app|version", {}],
            ["plugin:app|identifier", {}],
            ["plugin:window|title", {}],
            ["plugin:window|is_visible", {}],
            ["plugin:window|inner_size", {}],
            ["plugin:webview|get_all_webviews", {}],
            ["plugin:window|set_title", {"title": "x"}],
            ["plugin:opener|open_path", {"path": "/"}],
            ["plugin:window|Title", {}],
            ["plugin:tray|new", {}],
        ])
        self.assertEqual(results[:5], [
            ("plugin:app|name", "quillmere", True),
            ("plugin:app|version", "0.1.0", True),
            ("plugin:app|identifier", "com.quillmere.app", True),
            ("plugin:window|title", "quillmere", True),
            ("plugin:window|is_visible", True, True),
        ])
        key, size, ok = results[5]
        self.assertTrue(ok, size)
        self.assertEqual((size["width"], size["height"]), (1200, 800))
        self.assertTrue(results[6][2], results[6])
        self.assertIn("main", json.dumps(results[6][1]))
        self.assertEqual(results[7:], [
            ("plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL",
             False),
            ("plugin:opener|open_path", "Command plugin:opener|open_path not allowed by ACL",
             False),
            ("plugin:window|Title", "Command plugin:window|Title not allowed by ACL", False),
            ("plugin:tray|new", "plugin tray not found", False),
        ])

    def test_opener_reaches_the_url_handler_and_the_file_manager(self):
        self.sandbox.start_file_manager()
        item = os.path.join(self.sandbox.root, "folder", "an item.txt")
        os.makedirs(os.path.dirname(item))
        with open(item, "w") as f:
            f.write("x\n")
        missing = os.path.join(self.sandbox.root, "missing.txt")
        results = self._run_calls([
            ["plugin:opener|open_url", {"url": "https://example.test/from-local?q=1"}],
            ["plugin:opener|open_url", {"url": "https://example.test/with",
                                        "with": "/usr/bin/true"}],
            ["plugin:opener|open_url", {"url": "file:///etc/hostname"}],
            ["plugin:opener|open_url", {}],
            ["plugin:opener|reveal_item_in_dir",
             {"path": os.path.join(self.sandbox.root, "folder", ".", "an item.txt")}],
            ["plugin:opener|reveal_item_in_dir", {"path": missing}],
        ])
        self.assertEqual(results[:3], [
            ("plugin:opener|open_url", None, True),
            ("plugin:opener|open_url",
             "Not allowed to open url https://example.test/with with /usr/bin/true", False),
            ("plugin:opener|open_url", "Not allowed to open url file:///etc/hostname", False),
        ])
        self.assertFalse(results[3][2])
        self.assertIn("url", results[3][1])
        self.assertEqual(results[4], ("plugin:opener|reveal_item_in_dir", None, True))
        self.assertFalse(results[5][2])
        self.assertIn("No such file or directory", results[5][1])

        self.assertEqual(self.sandbox.wait_for_handled_urls(1),
                         ["https://example.test/from-local?q=1"])
        calls = harness.wait_until(self.sandbox.file_manager_calls, 15.0, "a file manager call")
        self.assertEqual(len(calls), 1)
        self.assertEqual(calls[0]["method"], "ShowItems")
        self.assertEqual([urllib.parse.unquote(u) for u in calls[0]["uris"]],
                         ["file://" + os.path.realpath(item)])

    def test_page_script_takes_over_only_the_clicks_it_should(self):
        self.run_in_start_page(CLICKS)
        report = self.stand_in.wait_for_report("clicks", timeout=30.0)
        self.assertEqual(report["outcome"], report["expected"])
        self.assertEqual(sorted(self.sandbox.wait_for_handled_urls(3)), [
            "https://example.test/Blank", "https://example.test/ctrl",
            "mailto:someone@example.test"])


if __name__ == "__main__":
    unittest.main()
