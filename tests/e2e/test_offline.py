"""When the hosted app cannot be reached, nib's error page shows what happened and retries.

One start of the program walks through the failure kinds: nothing listening (refused), a server
that drops the connection, the app coming back (found by the page's own retry), F5 reloading the
app, and a self-signed https server (no retry, no way past the certificate).
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
import stand_in
import x11

TLS_PORT = 47633
LIGHT_BACKGROUND = "#f6f6f6"  # the start page's
# The heading of a connection failure: the stand-in is on loopback, so the page says the app's
# server is not reachable rather than asking for an internet connection.
LOOPBACK_UNREACHABLE = "Server not reachable"


def self_signed_certificate(folder):
    """A certificate and key for 127.0.0.1, made now with openssl (never kept)."""
    certificate = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", certificate], check=True, capture_output=True)
    return certificate, key


class Offline(harness.E2ETestCase):
    hosted_app_up = False
    scenario = "history"

    def setUp(self):
        super().setUp()
        self.reporter = stand_in.StandIn(port=harness.REPORTER_PORT).start()
        self.addCleanup(self.reporter.stop)

    def error_page(self, count):
        return self.reporter.wait_for_report("error-page", timeout=30.0, count=count)

    def screenshot(self, window, name):
        time.sleep(1.0)  # the report leaves at DOMContentLoaded, before the first paint
        path = os.path.join(harness.artifacts_dir(), name)
        x11.screenshot(path)
        x, y, _, _ = x11.geometry(window)
        return x11.pixel(path, x + 5, y + 5)

    def test_failure_kinds_retry_and_reload(self):
        program = self.launch(**{harness.LOCAL_SCRIPT_VARIABLE: harness.error_page_report_script(
            self.reporter.origin)})
        window = program.window()

        # Nothing listens on the app's port.
        refused = self.error_page(1)
        self.assertEqual((refused["href"], refused["heading"]),
                         (harness.ERROR_PAGE_ADDRESS, LOOPBACK_UNREACHABLE))
        self.assertEqual(refused["address"], self.stand_in.origin + "/")
        self.assertIn("refused", refused["detail"].lower())
        self.assertEqual(refused["waitForServer"], "yes")
        self.assertEqual(refused["controls"], ["button:Retry"])
        self.assertEqual(self.screenshot(window, "offline-no-connection.png"), LIGHT_BACKGROUND)

        # A server that drops every connection: F5 retries and fails again.
        closing = stand_in.ClosingServer().start()
        try:
            x11.key(window, "F5")
            dropped = self.error_page(2)
            self.assertGreaterEqual(closing.accepted, 1)
        finally:
            closing.stop()
        self.assertEqual(dropped["heading"], LOOPBACK_UNREACHABLE)
        self.assertNotEqual(dropped["detail"], refused["detail"])

        # The app comes back: the error page finds it by itself, and going back from the app
        # never returns to the error page (the history page goes back once and reports).
        self.stand_in.start()
        after_back = self.stand_in.wait_for_report("after-back", timeout=30.0)
        self.assertEqual(after_back["href"], self.stand_in.origin + "/")
        self.assertEqual(len(self.reporter.reports("error-page")), 2)

        # F5 reloads the app; its page now leads to a server with a self-signed certificate.
        tls_folder = tempfile.mkdtemp(prefix="qm-tls-")
        self.addCleanup(shutil.rmtree, tls_folder, True)
        tls = stand_in.StandIn(port=TLS_PORT, tls=self_signed_certificate(tls_folder)).start()
        self.addCleanup(tls.stop)
        self.stand_in.scenario = "to-tls"
        requests_before = len(self.stand_in.records("/"))
        x11.key(window, "F5")
        self.stand_in.wait_for_request("/", count=requests_before + 1)
        insecure = self.error_page(3)
        self.assertEqual(insecure["heading"], "Secure connection failed")
        self.assertEqual(insecure["address"], tls.origin + "/")
        self.assertIn("trusted", insecure["detail"])
        self.assertEqual(insecure["waitForServer"], "no")
        self.assertEqual(insecure["controls"], ["button:Retry"])
        self.screenshot(window, "offline-secure-connection-failed.png")
        # Nothing of the https server's page was ever requested.
        time.sleep(1.0)
        self.assertEqual(tls.records(), [])


class OfflineDark(harness.E2ETestCase):
    """The error page takes the start page's dark colour when the user prefers dark."""
    hosted_app_up = False
    dark = True

    def test_error_page_in_the_dark_start_page_colour(self):
        reporter = stand_in.StandIn(port=harness.REPORTER_PORT).start()
        self.addCleanup(reporter.stop)
        program = self.launch(**{harness.LOCAL_SCRIPT_VARIABLE: harness.error_page_report_script(
            reporter.origin)})
        window = program.window()
        self.assertEqual(reporter.wait_for_report("error-page", timeout=30.0)["heading"],
                         LOOPBACK_UNREACHABLE)
        time.sleep(1.0)
        path = os.path.join(harness.artifacts_dir(), "offline-no-connection-dark.png")
        x11.screenshot(path)
        x, y, _, _ = x11.geometry(window)
        self.assertEqual(x11.pixel(path, x + 5, y + 5), "#2f2f2f")  # the start page's dark


class OfflineInGerman(harness.E2ETestCase):
    """In a German session the error page speaks German, and its page says which language."""
    hosted_app_up = False

    def test_error_page_in_the_sessions_language(self):
        reporter = stand_in.StandIn(port=harness.REPORTER_PORT).start()
        self.addCleanup(reporter.stop)
        program = self.launch(LANGUAGE="de", LANG="de_DE.UTF-8", **{
            harness.LOCAL_SCRIPT_VARIABLE: harness.error_page_report_script(reporter.origin)})
        program.window()
        page = reporter.wait_for_report("error-page", timeout=30.0)
        self.assertEqual((page["heading"], page["controls"], page["lang"]),
                         ("Server nicht erreichbar", ["button:Erneut versuchen"], "de"))
        time.sleep(1.0)
        x11.screenshot(os.path.join(harness.artifacts_dir(), "offline-no-connection-de.png"))


if __name__ == "__main__":
    unittest.main()
