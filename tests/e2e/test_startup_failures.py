"""Each start-up failure ends the process with status 101 and a message, before any window."""
import os
import unittest

import harness

# Test builds force each failure path through QUILLMERE_TEST_FAIL; the message each one ends
# with, and whether a window may have been shown before it.
SEAMS = [
    # (seam, text in the message, window may have appeared)
    ("thread", "unable to create thread with 8MiB stack: ", False),
    ("context", "the generated application context failed during its creation", False),
    # a failure that is no std::exception still ends in 101, with the thread's own message
    ("context-foreign", "thread 'app-context' failed: an exception of unknown type", False),
    ("build", "error while running the application: ", False),
    ("window", "Failed to setup app: ", False),
    ("hook", "Failed to setup app: ", True),
]


class StartupFailures(harness.E2ETestCase):
    def _run_to_end(self, **env):
        watcher = harness.MapWatcher()
        self.addCleanup(watcher.close)
        program = self.launch(**env)
        status = program.wait(30.0)
        return status, program.stderr(), watcher.mapped_count()

    def test_each_forced_failure_ends_with_101_and_its_message(self):
        for seam, message, window_allowed in SEAMS:
            with self.subTest(seam=seam):
                status, stderr, mapped = self._run_to_end(**{harness.FAIL_VARIABLE: seam})
                self.assertEqual(status, 101, stderr)
                self.assertIn(message, stderr)
                if not window_allowed:
                    self.assertEqual(mapped, 0, "a window was shown before the failure")
        self.assertEqual(self.stand_in.records("/"), [], "the hosted app was requested")

    def test_data_folder_that_cannot_be_created_ends_with_101(self):
        blocker = os.path.join(self.sandbox.root, "a-regular-file")
        with open(blocker, "w") as f:
            f.write("not a folder\n")
        status, stderr, mapped = self._run_to_end(XDG_DATA_HOME=os.path.join(blocker, "data"))
        self.assertEqual(status, 101, stderr)
        self.assertIn("Failed to setup app: ", stderr)
        self.assertIn("Not a directory", stderr)
        self.assertEqual(self.stand_in.records("/"), [])


if __name__ == "__main__":
    unittest.main()
