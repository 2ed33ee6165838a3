"""The start-up users of the installer run: no loader DLL beside the program (the installer ships
none by default), the runtime found through the registry, and the environment created through
the engine DLL's own entry. The stand-in engine, copied into a runtime folder as the engine DLL,
plays the engine, and the program goes through the same start-up as with the loader."""
import os
import shutil
import unittest

import stand_in_run
import wine

VERSION = "121.0.2277.83"
STABLE_CLIENT_STATE = (r"HKLM\SOFTWARE\Microsoft\EdgeUpdate\ClientState"
                       r"\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}")
START_ADDRESS = "http://nib.localhost/index.html"


class LoaderlessStartTest(unittest.TestCase):
    def test_the_engine_dll_found_through_the_registry_runs_the_window(self):
        wine.require_display()
        runtime = os.path.join(wine.prefix(), "drive_c", "qm-runtime", VERSION)
        engine = os.path.join(runtime, "EBWebView", "x64")
        os.makedirs(engine, exist_ok=True)
        self.addCleanup(shutil.rmtree, os.path.dirname(runtime), True)
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(engine, "EmbeddedBrowserWebView.dll"))
        key = [STABLE_CLIENT_STATE, "/v", "EBWebView", "/t", "REG_SZ",
               "/d", "C:\\qm-runtime\\" + VERSION, "/f", "/reg:32"]
        wine.run("reg", ["add", *key])
        self.addCleanup(wine.run, "reg", ["delete", STABLE_CLIENT_STATE, "/f", "/reg:32"])

        def no_loader_beside(folder):
            self.assertFalse(os.path.exists(os.path.join(folder, "WebView2Loader.dll")))

        run = stand_in_run.run(["navigation-failed:12"], loader=False, prepare=no_loader_beside)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("engine-entry"),
                         ["check_running_instance=1 runtime_type=0"])
        [folder] = run.details("environment-user-data-folder")
        self.assertTrue(folder.endswith("\\AppData\\Local\\" + stand_in_run.IDENTIFIER), folder)
        self.assertEqual(run.details("environment-browser-arguments")[0].split()[0],
                         "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection")
        # The same start-up as with the loader: filters, scripts, start page, error page.
        self.assertEqual(len(run.details("filter")), 2)
        self.assertEqual(len(run.details("add-script")), 2)
        self.assertEqual(run.details("navigate"), [START_ADDRESS, "about:blank"])  # then the close
        self.assertTrue(run.details("served")[0].startswith("200 OK"))
        # The hosted app is on loopback: its server is not reachable.
        self.assertEqual(run.details("page-heading"), ["Server not reachable"])


if __name__ == "__main__":
    wine.main()
