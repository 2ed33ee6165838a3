"""A web content process that ends is replaced: the page reloads in a fresh one, and when it
keeps ending the error page shows instead of a loop."""
import os
import signal
import unittest

import harness
import x11


def web_processes(pid):
    """Ids of the engine's web content processes among the program's children."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        if parent == pid and name.startswith("WebKitWebProces"):
            found.append(int(entry))
    return found


class WebProcess(harness.E2ETestCase):

    def kill_web_process(self, program):
        victims = harness.wait_until(lambda: web_processes(program.pid), 20.0,
                                     "a web content process of the program")
        for victim in victims:
            os.kill(victim, signal.SIGKILL)  # a child of the program this test started
        harness.wait_until(lambda: not set(victims) & set(web_processes(program.pid)), 10.0,
                           "the killed web process to be gone")

    def test_reload_after_an_end_and_error_page_after_three(self):
        program = self.launch(**{harness.LOCAL_SCRIPT_VARIABLE: harness.error_page_report_script(
            self.stand_in.origin)})
        self.stand_in.wait_for_report("load", timeout=30.0)
        window = program.window()

        for loads in (2, 3):
            self.kill_web_process(program)
            self.stand_in.wait_for_report("load", timeout=30.0, count=loads)
            self.assertEqual(len(self.stand_in.records("/")), loads)

        self.kill_web_process(program)
        page = self.stand_in.wait_for_report("error-page", timeout=30.0)
        self.assertEqual((page["href"], page["heading"], page["address"]),
                         (harness.ERROR_PAGE_ADDRESS, "The page stopped working",
                          self.stand_in.origin + "/"))
        self.assertEqual(len(self.stand_in.records("/")), 3, "the page was loaded into a loop")

        x11.key(window, "F5")  # Retry
        self.stand_in.wait_for_report("load", timeout=30.0, count=4)
        self.assertTrue(program.running())

    def test_a_hanging_page_is_asked_about_and_the_question_goes_when_it_responds(self):
        program = self.launch(**{harness.LOCAL_SCRIPT_VARIABLE: harness.error_page_report_script(
            self.stand_in.origin)})
        self.stand_in.wait_for_report("load", timeout=30.0)
        window = program.window()
        hung = harness.wait_until(lambda: web_processes(program.pid), 20.0,
                                  "a web content process of the program")
        for process in hung:
            os.kill(process, signal.SIGSTOP)  # a child of the program this test started
        try:
            x11.key(window, "a")  # the engine waits for the page's answer to a key
            question = harness.wait_until(
                lambda: [w for w in x11.visible_top_level_windows(program.pid) if w != window],
                30.0, "the question whether to wait")
            self.assertEqual(x11.title(question[0]), "quillmere")
        finally:
            for process in hung:
                os.kill(process, signal.SIGCONT)
        harness.wait_until(
            lambda: x11.visible_top_level_windows(program.pid) == [window], 20.0,
            "the question to go away")
        self.assertEqual(len(self.stand_in.records("/")), 1, "a hanging page was reloaded")
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
