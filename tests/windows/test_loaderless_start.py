"""The start-up users of the installer run: no loader DLL beside the program (the installer ships
none by default), the runtime found through the registry, and the environment created through
the engine DLL's own entry. The stand-in engine, copied into a runtime folder as the engine DLL,
plays the engine, and the program goes through the same start-up as with the loader. What the
loader would take from the environment and from an administrator's policy values is taken
without it too."""
import os
import shutil
import unittest

import stand_in_run
import wine

VERSION = "121.0.2277.83"
STABLE_CLIENT_STATE = (r"HKLM\SOFTWARE\Microsoft\EdgeUpdate\ClientState"
                       r"\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}")
START_ADDRESS = "http://nib.localhost/index.html"
POLICIES = r"Software\Policies\Microsoft\Edge\WebView2"
EXE = "quillmere.exe"


class LoaderlessStartTest(unittest.TestCase):
    def install_runtime(self, top, registered):
        """The stand-in as the engine DLL of a runtime folder C:\\<top>\\<version>, entered in the
        stable channel's registry key when `registered`."""
        wine.require_display()
        runtime = os.path.join(wine.prefix(), "drive_c", top, VERSION)
        engine = os.path.join(runtime, "EBWebView", "x64")
        os.makedirs(engine, exist_ok=True)
        self.addCleanup(shutil.rmtree, os.path.dirname(runtime), True)
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(engine, "EmbeddedBrowserWebView.dll"))
        if registered:
            key = [STABLE_CLIENT_STATE, "/v", "EBWebView", "/t", "REG_SZ",
                   "/d", "C:\\%s\\%s" % (top, VERSION), "/f", "/reg:32"]
            wine.run("reg", ["add", *key])
            self.addCleanup(wine.run, "reg", ["delete", STABLE_CLIENT_STATE, "/f", "/reg:32"])
        return "C:\\%s\\%s" % (top, VERSION)

    def policy(self, root, setting, name, value):
        key = "%s\\%s\\%s" % (root, POLICIES, setting)
        status, _, err = wine.run("reg", ["add", key, "/v", name, "/t", "REG_SZ", "/d", value,
                                          "/f"])
        self.assertEqual(status, 0, err)
        self.addCleanup(wine.run, "reg", ["delete", key, "/f"])

    def test_the_engine_dll_found_through_the_registry_runs_the_window(self):
        self.install_runtime("qm-runtime", registered=True)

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
        self.assertEqual(len(run.details("add-script")), 3)
        self.assertEqual(run.details("navigate"), [START_ADDRESS, "about:blank"])  # then the close
        self.assertTrue(run.details("served")[0].startswith("200 OK"))
        # The hosted app is on loopback: its server is not reachable.
        self.assertEqual(run.details("page-heading"), ["Server not reachable"])

    def test_a_policy_moves_the_data_folder_and_a_variable_adds_browser_arguments(self):
        self.install_runtime("qm-runtime", registered=True)
        self.policy("HKCU", "UserDataFolder", EXE, "C:\\qm-policy-data")
        self.policy("HKCU", "UserDataFolder", "*", "C:\\qm-not-this-one")
        run = stand_in_run.run(["navigation-failed:12"], loader=False, env={
            "WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS": "--lang=de --qm-from-variable"})
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("environment-user-data-folder"), ["C:\\qm-policy-data"])
        # The program's own arguments stay, the variable's come after them.
        [arguments] = run.details("environment-browser-arguments")
        self.assertTrue(arguments.startswith("--disable-features=msWebOOUI,msPdfOOUI,"
                                             "msSmartScreenProtection --autoplay-policy="
                                             "no-user-gesture-required"), arguments)
        self.assertTrue(arguments.endswith(" --lang=de --qm-from-variable"), arguments)
        # The program's own files stay in its own folder.
        self.assertTrue(os.path.isdir(os.path.join(wine.local_app_data(),
                                                   stand_in_run.IDENTIFIER)))

    def test_a_browser_folder_given_by_policy_is_started_as_a_fixed_version_runtime(self):
        # No channel's registry entry: only the policy names a runtime.
        folder = self.install_runtime("qm-fixed-runtime", registered=False)
        self.policy("HKLM", "BrowserExecutableFolder", EXE, folder)
        run = stand_in_run.run(["navigation-failed:12"], loader=False)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("engine-entry"),
                         ["check_running_instance=1 runtime_type=1"])
        self.assertEqual(run.details("navigate"), [START_ADDRESS, "about:blank"])


if __name__ == "__main__":
    wine.main()
