"""The origin boundary under a real engine: a hostile hosted page (pages/boundary.html) tries
every way it knows to reach the host - the channel object, fetches and form posts to the channel
address, navigations and frames of the channel and of the private origin, sandboxed, srcdoc and
data: frames, a worker, oversized and invalid bodies, a flood of calls - first as a remote frame
inside the local start page, then as the hosted app itself. One program start for the whole
table. Nothing may be admitted, nothing may reach the system's URL handler or file manager, no
second window may open, and the program must still answer at the end."""
import os
import sys
import unittest

import harness
import x11

# Runs in the local start page (the test seam): reports whether it is framed (a local page inside
# a remote one would be a breach), frames the hostile page, and when that is done hands the whole
# window over to it.
LOCAL_SCRIPT = """
if (window.top === window) {
  qm.report("local-page", { framed: false });
  const frameHostilePage = () => {
    const frame = document.createElement("iframe");
    frame.src = %(origin)s + "/boundary.html?frame";
    document.body.append(frame);
  };
  addEventListener("message", (event) => {
    if (event.data === "framed-done") frameHostilePage();
    if (event.data === "boundary-done") location.href = %(origin)s + "/boundary.html?top";
  });
  // A private-origin document in a frame first: it may send no command.
  const own = document.createElement("iframe");
  own.src = location.origin + "/index.html?framed";
  document.body.append(own);
} else if (location.search === "?framed" && window.parent === window.top) {
  const result = await qm.invoke("plugin:app|name");
  qm.report("framed-local-call", result);
  parent.postMessage("framed-done", "*");
} else {
  qm.report("local-page", { framed: true });
}
"""


class OriginBoundary(harness.E2ETestCase):
    def test_hostile_pages_reach_nothing_on_the_host(self):
        with open(os.path.join(harness.HERE, "pages", "boundary.html"), "rb") as f:
            self.stand_in.extra_files["/boundary.html"] = ("text/html; charset=utf-8", f.read())
        self.sandbox.start_file_manager()
        origin = '"%s"' % self.stand_in.origin
        program = self.run_in_start_page(LOCAL_SCRIPT % {"origin": origin})
        # The start page's own report shows that a framed one would be seen.
        self.assertFalse(self.stand_in.wait_for_report("local-page", timeout=60.0)["framed"])
        # A private-origin document that is not the top document of its window gets no command
        # admitted, though its origin is the application's own.
        framed_call = self.stand_in.wait_for_report("framed-local-call", timeout=60.0)
        self.assertFalse(framed_call["ok"], framed_call)
        self.assertEqual(framed_call["error"], "Command plugin:app|name not allowed by ACL")

        reports = {}
        for count in (1, 2):
            report = self.stand_in.wait_for_report("boundary", timeout=120.0, count=count)
            reports[report["where"]] = report
        self.assertEqual(sorted(reports), ["frame", "top"])

        for where, report in reports.items():
            refusal = report["refusal"]
            for result in report["results"]:
                with self.subTest(where=where, probe=result["name"]):
                    self.assertFalse(result["admitted"], result["detail"])
                    self.assertNotIn("200 ", str(result["detail"])[:4])
            by_name = {r["name"]: r["detail"] for r in report["results"]}
            # Where the page can read the channel's answer, it is the one refusal text.
            for name in ("channel object, granted key", "oversized body"):
                self.assertEqual(by_name[name], refusal, (where, name))
            for name in ("fetch POST to the channel", "body not UTF-8", "body not JSON"):
                self.assertEqual(by_name[name], "400 " + refusal, (where, name))
            self.assertEqual(report["floodAdmitted"], 0, where)
            self.assertEqual(report["floodTexts"], [refusal], where)
            sys.stderr.write("%s: %d refused calls in %d ms\n" % (
                where, report["flood"], report["floodMs"]))

        framed = [r for r in self.stand_in.reports("local-page") if r.get("framed")]
        self.assertEqual(framed, [], "a page of the private origin loaded inside another page")
        self.assertEqual(self.sandbox.handled_urls(), [], "an address reached the URL handler")
        self.assertEqual(self.sandbox.file_manager_calls(), [], "a call reached the file manager")
        self.assertEqual(len(x11.visible_top_level_windows(program.pid)), 1,
                         "a second window opened")
        self.assertEqual(x11.title(program.window()), "quillmere")
        self.assertEqual(program.close_window(), 0, "the program did not end when closed")


if __name__ == "__main__":
    unittest.main()
