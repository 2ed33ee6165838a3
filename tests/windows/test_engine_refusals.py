"""quillmere.exe under Wine with the stand-in engine refusing things after start-up: an error
page for an address of 230 KB stays far within the engine's 2 MB page limit, and a refused error
page or a refused answer to a request leaves the program running, the refusal in the log. The
same refusal during start-up still ends it with status 101."""
import os
import unittest

import stand_in_run
import wine

HOSTED_APP = "http://127.0.0.1:47631/"  # where the stand-in says the page is
# What the stand-in's NavigateToString takes at most (UTF-16 bytes).
ENGINE_PAGE_LIMIT = 2 * 1024 * 1024


def logged():
    path = os.path.join(wine.local_app_data(), stand_in_run.IDENTIFIER, "logs", "fatal.log")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class EngineRefusalsTest(unittest.TestCase):
    def test_the_error_page_of_a_huge_address_fits_and_names_its_start(self):
        run = stand_in_run.run(["long-address-failed", "wait:200"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("refused"), [])
        self.assertEqual(run.details("page-heading"), ["Server not reachable"])
        [size] = [int(n) for n in run.details("navigate-to-string-bytes")]
        # About 2 KB of the address, escaped, in a page of a few kilobytes.
        self.assertLess(size, 64 * 1024)
        self.assertLess(size, ENGINE_PAGE_LIMIT)
        # One web view throughout: nothing had to be rebuilt.
        self.assertEqual(len(run.details("create-controller")), 1)

    def test_refusals_after_start_up_are_logged_and_the_program_goes_on(self):
        cases = {
            "NavigateToString": (["navigation-failed:12", "wait:200"],
                                 "web view: could not show the error page"),
            "put_Response": (["request:3", "wait:200"],
                             "web view: could not answer a request: "),
        }
        for method, (steps, message) in cases.items():
            with self.subTest(method=method):
                run = stand_in_run.run(steps, env={"QM_STAND_IN_REFUSE_LATER": method})
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.details("refused"), [method])
                self.assertIn(message, run.stderr)
                self.assertIn(message, logged())
                # The window stayed until it was closed, with the web view it had.
                self.assertIn("close-sent", run.names())
                self.assertEqual(len(run.details("create-controller")), 1)
                if method == "put_Response":
                    # The unanswered request does not go to the network: the loads stop.
                    self.assertIn("stop", run.names())

    def test_a_new_web_view_whose_error_page_is_refused_loads_the_address(self):
        # The third browser-process end within a minute: the new web view was to show the error
        # page.
        run = stand_in_run.run(["process-failed:0", "wait:400"] * 3,
                               env={"QM_STAND_IN_REFUSE_LATER": "NavigateToString"})
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("refused").count("NavigateToString"), 1)
        self.assertIn("web view: could not show the error page", run.stderr)
        self.assertEqual(run.names().count("create-controller"), 4)
        # Each new web view loads where the user was, the third one too.
        self.assertEqual(run.details("navigate").count(HOSTED_APP), 3, run.details("navigate"))

    def test_a_refused_answer_during_start_up_still_ends_it_with_101(self):
        run = stand_in_run.run(env={"QM_STAND_IN_REFUSE": "put_Response"})
        self.assertEqual(run.status, 101, run.stderr)
        self.assertIn("Failed to setup app: could not answer a request: ", run.stderr)
        self.assertIn("stop", run.names())


if __name__ == "__main__":
    wine.main()
