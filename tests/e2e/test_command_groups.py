"""The path, event, image, resources and menu groups from the local start page, in one program
start: answers, an emit reaching the page, an image round trip, a window menu whose item is
activated from the keyboard, window and file-drop events, and listeners after a reload."""
import json
import os
import subprocess
import time
import unittest

import harness
import x11

HERE = os.path.dirname(os.path.abspath(__file__))
ICON = os.path.join(HERE, "..", "..", "icons", "icon.ico")

SCRIPT = """
(async () => {
  const channel = window.__nibChannel;
  const call = async (key, args) => {
    const r = await qm.invoke(key, args);
    if (!r.ok) throw new Error(key + ": " + r.error);
    return r.value;
  };
  if (sessionStorage.getItem("phase") === "reloaded") {
    let count = 0;
    await channel.listen("stale", () => { count++; });
    await call("plugin:event|emit", { event: "stale" });
    await new Promise((resolve) => setTimeout(resolve, 500));
    qm.report("after-reload", { count });
    return;
  }
  const results = {};
  try {
    results.appData = await call("plugin:path|resolve_directory",
                                 { directory: "appData", path: "db/./x.sqlite" });
    results.join = await call("plugin:path|join", { paths: ["a", "..", "b", "c.txt"] });
    results.extError = (await qm.invoke("plugin:path|extname", { path: ".bashrc" })).error;

    const heard = [];
    const id = await channel.listen("greet", (e) => heard.push(e));
    await call("plugin:event|emit", { event: "greet", payload: { n: 1 } });
    for (let i = 0; i < 50 && heard.length === 0; i++) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    results.heard = heard;
    results.eventId = id;
    await channel.unlisten("greet", id);
    await channel.listen("stale", () => {});

    const image = await call("plugin:image|new",
                             { rgba: [255, 0, 0, 255, 0, 0, 255, 128], width: 2, height: 1 });
    results.rgba = await call("plugin:image|rgba", { rid: image });
    results.size = await call("plugin:image|size", { rid: image });
    const icon = await call("plugin:image|from_path", { path: %(icon)s });
    results.iconSize = await call("plugin:image|size", { rid: icon });
    await call("plugin:resources|close", { rid: image });
    results.closed = (await qm.invoke("plugin:image|size", { rid: image })).error;

    const shout = await call("plugin:menu|new", { kind: "MenuItem",
      options: { id: "shout", text: "Shout", accelerator: "CmdOrCtrl+Shift+K" } });
    const again = await call("plugin:menu|new", { kind: "MenuItem",
      options: { id: "again", text: "Again", accelerator: "CmdOrCtrl+Shift+L" } });
    const tools = await call("plugin:menu|new", { kind: "Submenu",
      options: { text: "Tools", items: [shout.rid, again.rid] } });
    const bar = await call("plugin:menu|new", { kind: "Menu", options: { items: [tools.rid] } });
    results.previousMenu = await call("plugin:menu|set_as_window_menu", { rid: bar.rid });
    results.badAccelerator = (await qm.invoke("plugin:menu|set_accelerator",
      { rid: shout.rid, accelerator: "Ctrl+Nope" })).error;

    for (const name of ["nib://menu", "nib://resize", "nib://drag-enter", "nib://drag-drop",
                        "nib://drag-leave", "nib://focus"]) {
      await channel.listen(name, (e) => {
        qm.report("event", { name: e.event, payload: e.payload });
        if (e.event === "nib://menu" && e.payload === "again") {
          sessionStorage.setItem("phase", "reloaded");
          location.reload();
        }
      });
    }
  } catch (e) {
    results.failure = String(e && e.message || e);
  }
  qm.report("ready", { results });
})();
"""


class CommandGroups(harness.E2ETestCase):
    def _event(self, name, timeout=15.0):
        def found():
            for report in self.stand_in.reports("event"):
                if report["name"] == name:
                    return report
            return None
        return harness.wait_until(found, timeout, "the host event " + name)

    def test_groups_answer_local_page_and_host_events_reach_it(self):
        program = self.run_in_start_page(SCRIPT % {"icon": json.dumps(os.path.realpath(ICON))})
        results = self.stand_in.wait_for_report("ready", timeout=30.0)["results"]
        self.assertNotIn("failure", results)
        self.assertEqual(results["appData"], os.path.join(
            self.sandbox.data_home, "com.quillmere.app", "db", "x.sqlite"))
        self.assertEqual(results["join"], "b/c.txt")
        self.assertEqual(results["extError"], "the path .bashrc has no extension")
        self.assertEqual(results["heard"], [
            {"event": "greet", "id": results["eventId"], "payload": {"n": 1}}])
        self.assertEqual(results["rgba"], [255, 0, 0, 255, 0, 0, 255, 128])
        self.assertEqual(results["size"], {"width": 2, "height": 1})
        self.assertEqual(results["iconSize"], {"width": 256, "height": 256})
        self.assertRegex(results["closed"], r"^resource id \d+ not found$")
        self.assertIsNone(results["previousMenu"])
        self.assertEqual(results["badAccelerator"],
                         'invalid accelerator "Ctrl+Nope": "Nope" is not a key')

        window = program.window()
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+shift+k"], check=True)
        self.assertEqual(self._event("nib://menu")["payload"], "shout")

        subprocess.run(["xdotool", "windowsize", str(window), "900", "640"], check=True)
        harness.wait_until(
            lambda: any(r["name"] == "nib://resize" and r["payload"]["width"] == 900
                        for r in self.stand_in.reports("event")), 15.0, "a resize to 900")

        self._drop_a_file(window)

        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+shift+l"], check=True)
        after = self.stand_in.wait_for_report("after-reload", timeout=30.0)
        self.assertEqual(after["count"], 1)

    def _drop_a_file(self, window):
        dropped = os.path.join(self.sandbox.root, "dropped file.txt")
        with open(dropped, "w") as f:
            f.write("x\n")
        self.drag_file_onto(window, dropped)
        entered = self._event("nib://drag-enter")
        self.assertEqual(entered["payload"]["paths"], [dropped])
        drop = self._event("nib://drag-drop")
        self.assertEqual(drop["payload"]["paths"], [dropped])
        self.assertGreater(drop["payload"]["position"]["x"], 0)
        # The engine did not open the file as a page: the start page is still there.
        self.assertFalse(any(r["name"] == "nib://drag-leave"
                             for r in self.stand_in.reports("event")))


if __name__ == "__main__":
    unittest.main()
