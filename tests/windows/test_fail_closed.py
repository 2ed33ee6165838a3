"""Start-up fails closed, through the stand-in engine: when the engine refuses to register a
request filter, a handler or a page script, the program ends with status 101 and says what
failed, before any page is loaded (the private origin and the command channel would otherwise go
to the network)."""
import os
import unittest

import stand_in_run
import wine

PREFIX = "Failed to setup app: "


def other_copies():
    """The quillmere.exe processes running now in the tests' Wine prefix: a copy left running
    there would take a start's hand-over, and the start would end with 0."""
    prefix = ("WINEPREFIX=" + wine.prefix()).encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                line = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
            with open("/proc/%s/environ" % pid, "rb") as f:
                ours = prefix in f.read().split(b"\0")
        except OSError:
            continue
        if ours and "quillmere.exe" in line:
            found.append("%s: %s" % (pid, line))
    return found


class FailClosedTest(unittest.TestCase):
    def test_each_refused_registration_ends_start_up_with_101(self):
        cases = {
            "add_WebResourceRequested": "could not listen for web resource requests: ",
            "AddWebResourceRequestedFilterWithRequestSourceKinds":
                "could not add the request filter *nib.localhost*: ",
            "add_NavigationStarting": "could not guard the top document's navigations: ",
            "add_NavigationCompleted": "could not listen for completed navigations: ",
            "add_ContentLoading": "could not listen for window events: ",
            "add_ContainsFullScreenElementChanged": "could not listen for window events: ",
            "add_NewWindowRequested": "could not listen for new-window requests: ",
            "add_FrameNavigationStarting": "could not guard the frames: ",
            "add_PermissionRequested": "could not listen for permission requests: ",
            "add_ProcessFailed": "could not listen for failed processes: ",
            "add_ServerCertificateErrorDetected": "could not listen for certificate errors: ",
            "add_AcceleratorKeyPressed": "could not listen for keys: ",
            "add_WebMessageReceived": "could not listen for keys: ",
            "add_WindowCloseRequested": "could not listen for the page's close: ",
            # The first document script is the one that reports keys the page left alone.
            "AddScriptToExecuteOnDocumentCreated": "could not listen for keys: ",
        }
        for method, message in cases.items():
            message, env = message if isinstance(message, tuple) else (message, {})
            with self.subTest(method=method):
                run = stand_in_run.run(env=dict(env, QM_STAND_IN_REFUSE=method))
                self.assertEqual(run.status, 101, "stderr %r, engine record %r, copies running "
                                 "after it: %r" % (run.stderr, run.events, other_copies()))
                self.assertTrue(run.stderr.startswith(PREFIX + message), run.stderr)
                self.assertEqual(run.details("refused"), [method])
                self.assertNotIn("navigate", run.names())


if __name__ == "__main__":
    wine.main()
