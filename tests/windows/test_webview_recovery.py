"""What the Windows web view does when a page cannot be shown, through the stand-in engine:
the program's own error page for failed loads and refused certificates (none for a load the
engine aborted for a download or a new-window request), and each kind of failed process
answered as it calls for: a reload, a new web view, or nothing."""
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

    def test_without_the_certificate_event_the_failed_navigation_still_shows_the_page(self):
        run = stand_in_run.run(["certificate-error:5", "navigation-failed:5"],
                               env={"QM_STAND_IN_WITHOUT": "ICoreWebView2_14"})
        self.assertEqual(run.status, 0, run.stderr)
        # Nothing listens for the event: its action stays the engine's default.
        self.assertEqual(run.details("certificate-error"), ["status=5 action=default"])
        self.assertEqual(run.details("page-heading"), [SECURE_CONNECTION_FAILED])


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
        self.assertEqual(reactions[:5], [[], [], [], ["reload"], ["reload"]])
        # A new environment and web view in the same window, loading where the user was.
        self.assertEqual(reactions[5], ["controller-closed", "navigate " + HOSTED_APP])
        self.assertEqual(run.names().count("create-controller"), 2)
        self.assertEqual(len(run.details("environment-user-data-folder")), 2)

    def test_the_third_page_process_end_within_a_minute_shows_the_error_page(self):
        run = stand_in_run.run(["process-failed:1"] * 3)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual([reaction(events) for _, events in run.after_steps()],
                         [["reload"], ["reload"], ["error page: The page stopped working"]])


if __name__ == "__main__":
    wine.main()
