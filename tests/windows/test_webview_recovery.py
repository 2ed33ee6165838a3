"""What the Windows web view does when a page cannot be shown, through the stand-in engine:
the program's own error page for failed loads and refused certificates (none for a load the
engine aborted for a download or a new-window request), and each kind of failed process
answered as it calls for: a reload, a new web view, or nothing; a hanging page is asked about,
never reloaded by itself; a fatal error after the window showed is told, logged and ends the
program with 101; a minimised window's page is hidden."""
import os
import re
import unittest

import stand_in_run
import wine

# The stand-in's hosted app is on loopback: its connection failures say so.
NO_CONNECTION = "Server not reachable"
SECURE_CONNECTION_FAILED = "Secure connection failed"
HOSTED_APP = "http://127.0.0.1:47631/"  # where the stand-in says the page is


def reaction(events):
    """What the program did in answer to one step, in short."""
    shown = []
    for name, detail in events:
        if name == "page-heading":
            shown.append("error page: " + detail)
        elif name in ("reload", "controller-closed", "navigate", "certificate-error"):
            shown.append((name + " " + detail).strip())
    return shown


class FailedLoadsTest(unittest.TestCase):
    def test_failed_loads_show_the_error_page_where_they_call_for_it(self):
        run = stand_in_run.run([
            "navigation-failed:12",      # cannot connect: refused
            "navigation-completed",      # the error page's own load
            "navigation-failed:9",       # aborted: a download or a handled new-window request
            "navigation-failed:0:404",   # the server answered with its own page
            "navigation-failed:14",      # cancelled by a newer navigation
            "navigation-failed:13",      # host name not resolved
            "navigation-completed",
            "certificate-error:2",       # the engine asks first ...
            "navigation-failed:2",       # ... and the navigation fails: expired certificate
        ])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertIn("put_IsBuiltInErrorPageEnabled=0", run.details("setting"))
        reactions = [(step, reaction(events)) for step, events in run.after_steps()]
        self.assertEqual(reactions, [
            ("navigation-failed", ["error page: " + NO_CONNECTION]),
            ("navigation-completed", []),
            ("navigation-failed", []),
            ("navigation-failed", []),
            ("navigation-failed", []),
            ("navigation-failed", ["error page: " + NO_CONNECTION]),  # not found, on loopback
            ("navigation-completed", []),
            ("certificate-error", ["certificate-error status=2 action=cancel"]),
            ("navigation-failed", ["error page: " + SECURE_CONNECTION_FAILED]),
        ])

    def test_a_runtime_without_the_certificate_event_is_not_accepted(self):
        # It is older than the oldest runtime whose request filters cover every frame and worker.
        run = stand_in_run.run(["certificate-error:5", "navigation-failed:5"],
                               env={"QM_STAND_IN_WITHOUT": "ICoreWebView2_14"})
        self.assertEqual(run.status, 101, run.stderr)
        self.assertIn("the WebView2 runtime is too old", run.stderr)
        self.assertEqual(run.details("certificate-error"), [])


class FailedProcessesTest(unittest.TestCase):
    def test_each_kind_of_process_failure_gets_its_answer(self):
        run = stand_in_run.run([
            "process-failed:6",  # GPU
            "process-failed:4",  # utility
            "process-failed:3",  # a frame's own renderer
            "process-failed:1",  # the page's renderer exited
            "process-failed:2",  # ... hangs
            "process-failed:0",  # the browser process
        ])
        self.assertEqual(run.status, 0, run.stderr)
        reactions = [reaction(events) for _, events in run.after_steps()]
        # A hanging page is not reloaded: the user is asked once it has hung for a while.
        self.assertEqual(reactions[:5], [[], [], [], ["reload"], []])
        # A new environment and web view in the same window, loading where the user was.
        self.assertEqual(reactions[5], ["controller-closed", "navigate " + HOSTED_APP])
        self.assertEqual(run.names().count("create-controller"), 2)
        self.assertEqual(len(run.details("environment-user-data-folder")), 2)

    def test_the_third_page_process_end_within_a_minute_shows_the_error_page(self):
        run = stand_in_run.run(["process-failed:1"] * 3)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual([reaction(events) for _, events in run.after_steps()],
                         [["reload"], ["reload"], ["error page: The page stopped working"]])


    def test_browser_process_ends_come_back_where_the_user_was_then_show_the_error_page(self):
        # The closed web view cannot say where it was (the stand-in refuses get_Source then).
        run = stand_in_run.run(["process-failed:0", "wait:400"] * 3)
        self.assertEqual(run.status, 0, run.stderr)
        steps = run.after_steps()  # each end, then the wait for the new web view
        reactions = [reaction(steps[i][1] + steps[i + 1][1]) for i in range(0, len(steps), 2)]
        self.assertEqual(reactions, [
            ["controller-closed", "navigate " + HOSTED_APP],
            ["controller-closed", "navigate " + HOSTED_APP],
            ["controller-closed", "error page: The page stopped working"],
        ])
        self.assertIn("get_Source", run.details("refused"))
        self.assertEqual(run.names().count("create-controller"), 4)
        # Each old web view's handlers were taken off before it closed.
        for event in ("NavigationCompleted", "ProcessFailed", "WebResourceRequested",
                      "NewWindowRequested"):
            self.assertEqual(run.details("removed").count(event), 3, event)
        # (the fourth closes with the window, still listening)
        self.assertEqual(run.details("closed-holding")[:3], ["", "", ""])


class UnresponsivePageTest(unittest.TestCase):
    """The engine repeats its report every few seconds while the page hangs."""

    HANGS = ["process-failed:2", "wait:2000"] * 3

    def test_a_hanging_page_is_asked_about_and_reloaded_only_on_the_answer(self):
        run = stand_in_run.run(self.HANGS + ["wait:3000"],
                               env={"QM_STAND_IN_DIALOG_BUTTON": "Reload"})
        self.assertEqual(run.status, 0, run.stderr)
        names = run.names()
        self.assertNotIn("page-heading", names)
        self.assertEqual(names.count("reload"), 1, run.events)
        self.assertLess(names.index("dialog-shown"), names.index("reload"))
        question = run.details("dialog-shown")[0].split("|")
        self.assertEqual(question[0], "quillmere")
        for text in ("quillmere is not responding", "Wait", "Reload"):
            self.assertIn(text, question)

    def test_the_question_goes_away_when_the_page_responds(self):
        run = stand_in_run.run(["process-failed:2", "wait:6000", "page-responds", "wait:800"],
                               env={"QM_STAND_IN_DIALOG_BUTTON": ""})
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(len(run.details("dialog-shown")), 1, run.events)
        self.assertIn("dialog-withdrawn", run.names())
        self.assertNotIn("reload", run.names())


class FatalErrorsTest(unittest.TestCase):
    def test_a_failure_after_the_window_showed_is_told_logged_and_ends_with_101(self):
        cases = {
            "put_AreDevToolsEnabled": "could not set the developer tools: ",
            "put_IsScriptEnabled": "could not set scripts: ",
            "put_AllowExternalDrop": "could not listen for window events: ",
            "put_Response": "could not answer a request: ",
        }
        log = os.path.join(wine.local_app_data(), stand_in_run.IDENTIFIER, "logs", "fatal.log")
        for method, message in cases.items():
            with self.subTest(method=method):
                run = stand_in_run.run(env={"QM_STAND_IN_REFUSE": method})
                self.assertEqual(run.status, 101, run.stderr)
                line = run.stderr.strip()
                self.assertTrue(line.startswith("Failed to setup app: " + message), line)
                dialogs = [text.split("|") for text in run.details("dialog-shown")]
                self.assertEqual(len(dialogs), 1, run.events)
                self.assertEqual(dialogs[0][0], "quillmere")
                self.assertIn(line, dialogs[0])
                with open(log, encoding="utf-8") as f:
                    logged = f.read().splitlines()
                self.assertEqual(len(logged), 1, logged)
                self.assertRegex(logged[0], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ ")
                self.assertEqual(logged[0][21:], line)


class MinimisedWindowTest(unittest.TestCase):
    def test_a_minimised_window_hides_its_page_until_restored(self):
        run = stand_in_run.run(["minimise", "wait:300", "restore", "wait:300"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("visible"), ["1", "0", "1"])


if __name__ == "__main__":
    wine.main()
