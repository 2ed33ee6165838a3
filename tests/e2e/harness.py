"""Runs the real quillmere executable for the end-to-end tests.

Every test gets a Sandbox: a fresh HOME and XDG tree, a private D-Bus session bus without any
activatable service, and a default URL handler that only records the addresses it is given. A
Program is one run of the executable in a sandbox, watched through the X display. The hosted
application is the loopback StandIn (stand_in.py).

Environment: QUILLMERE_BIN (the executable, from CMake), DISPLAY (an X server, see
scripts/e2e-services.sh), QM_E2E_ARTIFACTS (where screenshots go; optional).
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import stand_in  # noqa: E402
import x11  # noqa: E402

# The environment variable through which a test build adds one more page script, after those of
# the services, to the pages of its web views; run_in_start_page() makes it act only in the
# local start page. The stand-in answers the redirect with "204 No Content" meanwhile, so the
# start page stays.
LOCAL_SCRIPT_VARIABLE = "QUILLMERE_TEST_PAGE_SCRIPT"
LOCAL_ORIGIN = "nib://localhost"
FAIL_VARIABLE = "QUILLMERE_TEST_FAIL"
IDENTIFIER = "com.quillmere.app"
URL_HANDLER_ID = "qm-recording-url-handler.desktop"
HANDLED_SCHEMES = ("http", "https", "mailto", "tel", "ftp")
SYSTEM_PYTHON_CANDIDATES = ("/usr/bin/python3", sys.executable)

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
BUS_CONFIG_TEMPLATE = os.path.join(HERE, "..", "..", "scripts", "private-session-bus.conf")


ERROR_PAGE_ADDRESS = LOCAL_ORIGIN + "/.nib/error"
# The port of a second stand-in that collects reports while the hosted app's port is down.
REPORTER_PORT = 47632


def error_page_report_script(reporter_origin):
    """A page script that makes nib's error page report what it shows to `reporter_origin`."""
    return (
        "addEventListener('DOMContentLoaded', () => {\n"
        "  if (document.body.dataset.waitForServer === undefined) return;\n"
        "  const text = (id) => document.getElementById(id).textContent;\n"
        "  navigator.sendBeacon(%s, new Blob([JSON.stringify({kind: 'error-page',\n"
        "    href: location.href, origin: location.origin, heading: document.querySelector('h1').textContent, address: text('address'),\n"
        "    detail: text('detail'), waitForServer: document.body.dataset.waitForServer,\n"
        "    historyLength: history.length, lang: document.documentElement.lang,\n"
        "    controls: [...document.querySelectorAll('a, form, button, input')]\n"
        "      .map((e) => e.localName + ':' + e.textContent)})], {type: 'text/plain'}));\n"
        "});\n" % json.dumps(reporter_origin + "/report"))


def system_python(module="gi"):
    """A python3 that can import `module` (the GLib bindings are the system's), or None."""
    return next((p for p in SYSTEM_PYTHON_CANDIDATES if subprocess.run(
        [p, "-c", "import " + module], capture_output=True).returncode == 0), None)


def executable():
    path = os.environ.get("QUILLMERE_BIN")
    if not path or not os.access(path, os.X_OK):
        raise unittest.SkipTest("QUILLMERE_BIN does not name the quillmere executable")
    return path


def artifacts_dir():
    path = os.environ.get("QM_E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(),
                                                              "quillmere-e2e")
    os.makedirs(path, exist_ok=True)
    return path


def wait_until(condition, timeout, what, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (
                timeout, what() if callable(what) else what))
        time.sleep(interval)


def stop_process(process, grace=5.0):
    """Ends a process this harness started (by its id) and reaps it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Sandbox:
    """A fresh user: HOME and XDG folders, a private session bus, a recording URL handler."""

    def __init__(self, dark=False):
        self.root = tempfile.mkdtemp(prefix="qm-e2e-")
        self.home = self._dir("home")
        self.config_home = self._dir("home/.config")
        self.data_home = self._dir("home/.local/share")
        self.cache_home = self._dir("home/.cache")
        self.state_home = self._dir("home/.local/state")
        self.runtime_dir = self._dir("runtime")
        os.chmod(self.runtime_dir, 0o700)
        self.handler_log = os.path.join(self.root, "handled-urls.log")
        self.file_manager_log = os.path.join(self.root, "file-manager-calls.log")
        self.overrides = {}
        self._bus = None
        self.notification_log = os.path.join(self.root, "notifications.log")
        self.launcher_log = os.path.join(self.root, "launcher.log")
        self.tray_log = os.path.join(self.root, "tray.log")
        self._recorders = []
        self._install_url_handler()
        if dark:
            self._prefer_dark()
        self._start_bus()

    def _dir(self, relative):
        path = os.path.join(self.root, relative)
        os.makedirs(path, exist_ok=True)
        return path

    def _install_url_handler(self):
        script = os.path.join(self.root, "record-url")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.handler_log)
        os.chmod(script, 0o755)
        applications = self._dir("home/.local/share/applications")
        with open(os.path.join(applications, URL_HANDLER_ID), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recording URL handler\n"
                    "Exec=%s %%u\nNoDisplay=true\nMimeType=%s\n" % (
                        script, "".join("x-scheme-handler/%s;" % s for s in HANDLED_SCHEMES)
                        + "inode/directory;"))
        with open(os.path.join(self.config_home, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            f.write("inode/directory=%s\n" % URL_HANDLER_ID)  # folders opened as themselves
            for scheme in HANDLED_SCHEMES:
                f.write("x-scheme-handler/%s=%s\n" % (scheme, URL_HANDLER_ID))

    def _prefer_dark(self):
        gtk = self._dir("home/.config/gtk-3.0")
        with open(os.path.join(gtk, "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-application-prefer-dark-theme=1\n")
        self.overrides["GTK_THEME"] = "Adwaita:dark"

    def _start_bus(self):
        socket = os.path.join(self.runtime_dir, "bus")
        config = os.path.join(self.root, "bus.conf")
        with open(config, "w") as f:
            with open(BUS_CONFIG_TEMPLATE) as template:
                f.write(template.read().replace("SOCKET_PATH", socket))
        self._bus = subprocess.Popen(["dbus-daemon", "--nofork", "--config-file=" + config,
                                      "--print-address=1"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        self.bus_address = self._bus.stdout.readline().strip()
        if not self.bus_address:
            raise RuntimeError("the private dbus-daemon printed no address")

    def _start_recorder(self, script, log):
        python = next((p for p in SYSTEM_PYTHON_CANDIDATES if subprocess.run(
            [p, "-c", "import gi"], capture_output=True).returncode == 0), None)
        if python is None:
            raise unittest.SkipTest("no python3 with the GLib bindings (python3-gi)")
        recorder = subprocess.Popen([python, os.path.join(HERE, script), log], env=self.env(),
                                    stdout=subprocess.PIPE, text=True)
        self._recorders.append(recorder)
        if recorder.stdout.readline().strip() != "ready":
            raise RuntimeError("%s did not start" % script)

    def start_file_manager(self):
        """A recording org.freedesktop.FileManager1 on the sandbox's bus."""
        self._start_recorder("file_manager_recorder.py", self.file_manager_log)

    def start_notification_server(self):
        """A recording org.freedesktop.Notifications on the sandbox's bus."""
        self._start_recorder("notification_recorder.py", self.notification_log)

    def start_accessibility_bus(self):
        """The desktop's accessibility bus (AT-SPI) for the sandbox's session; programs started
        after it expose their accessibility tree there (accessibility_tree())."""
        if not os.path.exists(AT_SPI_BUS_LAUNCHER) or system_python("gi.repository.Atspi") is None:
            raise unittest.SkipTest("no AT-SPI bus launcher or bindings (at-spi2-core, "
                                    "gir1.2-atspi-2.0)")
        self.overrides["NO_AT_BRIDGE"] = "0"
        launcher = subprocess.Popen([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                    env=self.env(), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self._recorders.append(launcher)
        wait_until(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env(), capture_output=True).returncode == 0,
            10.0, "the accessibility bus")

    def accessibility_tree(self, pid):
        """The accessibility tree of process `pid`: dicts of depth, role, name, showing."""
        out = subprocess.run([system_python("gi.repository.Atspi"),
                              os.path.join(HERE, "accessibility_tree.py"), str(pid)],
                             env=self.env(), check=True, capture_output=True, text=True,
                             timeout=60).stdout
        return [json.loads(line) for line in out.splitlines()]

    def start_launcher_listener(self):
        """A recording listener for the launcher's count on the sandbox's bus."""
        self._start_recorder("launcher_recorder.py", self.launcher_log)

    def launcher_updates(self):
        try:
            with open(self.launcher_log) as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []

    def start_tray_watcher(self):
        """A recording org.kde.StatusNotifierWatcher (a desktop's tray) on the sandbox's bus."""
        self._start_recorder("tray_watcher_recorder.py", self.tray_log)

    def tray_records(self):
        try:
            with open(self.tray_log) as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []

    def start_clipboard_owner(self, text):
        """Another program holding `text` on the display's clipboard."""
        self._start_recorder("clipboard_owner.py", text)

    def env(self, **extra):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": os.environ["DISPLAY"],
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CACHE_HOME": self.cache_home,
            "XDG_STATE_HOME": self.state_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "GDK_BACKEND": "x11",
        }
        env.update(self.overrides)
        env.update({k: v for k, v in extra.items() if v is not None})
        return env

    def data_folder(self):
        return os.path.join(self.data_home, IDENTIFIER)

    def handled_urls(self):
        try:
            with open(self.handler_log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_for_handled_urls(self, count, timeout=15.0):
        return wait_until(lambda: len(self.handled_urls()) >= count and self.handled_urls(),
                          timeout, lambda: "%d address(es) at the recording URL handler; it has "
                          "%s" % (count, self.handled_urls()))

    def file_manager_calls(self):
        try:
            with open(self.file_manager_log) as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []

    def notification_calls(self):
        try:
            with open(self.notification_log) as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []

    def notifications(self):
        """The notifications shown, in order."""
        return [c for c in self.notification_calls() if "summary" in c]

    def withdrawn_notifications(self):
        """The ids of the notifications the program withdrew."""
        return [c["closed"] for c in self.notification_calls() if "closed" in c]

    def play_notification_user(self, method, *arguments):
        """Calls the recording server's own interface (notification_recorder.py): "Invoke" (id,
        action, token) or "Dismiss" (id)."""
        typed = ["%s:%s" % ("uint32" if isinstance(a, int) else "string", a) for a in arguments]
        subprocess.run(["dbus-send", "--session", "--print-reply",
                        "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                        "org.quillmere.NotificationRecorder." + method, *typed],
                       env=self.env(), check=True, capture_output=True)

    def close(self):
        for recorder in self._recorders:
            stop_process(recorder)
        stop_process(self._bus)
        shutil.rmtree(self.root, ignore_errors=True)


class Program:
    """One run of the quillmere executable (or of `binary`) in a sandbox."""

    def __init__(self, sandbox, binary=None, args=(), **env):
        self.sandbox = sandbox
        self.binary = binary
        self.args = list(args)
        self.extra_env = env
        self.process = None
        self.stdout_path = os.path.join(sandbox.root, "quillmere-%d.out" % id(self))
        self.stderr_path = os.path.join(sandbox.root, "quillmere-%d.err" % id(self))

    def start(self):
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([self.binary or executable()] + self.args,
                                            env=self.sandbox.env(**self.extra_env),
                                            cwd=self.sandbox.home, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err)
        return self

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def window(self, timeout=30.0):
        return x11.wait_for_window(self.pid, timeout, alive=self.running)

    def close_window(self, timeout=20.0):
        """Closes the main window as its close button would and returns the exit status."""
        x11.request_close(self.window())
        return self.wait(timeout)

    def wait(self, timeout=30.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("quillmere was still running after %.0f s" % timeout)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        stop_process(self.process)


class MapWatcher(x11.RootEvents):
    """Counts the windows that any client maps on the display while it is open."""

    _MAP_NOTIFY = 19

    def mapped_count(self):
        return sum(1 for event in self.pending() if event.client.type == self._MAP_NOTIFY)


class E2ETestCase(unittest.TestCase):
    """A fresh sandbox and a running stand-in for each test; everything stopped afterwards."""

    scenario = "plain"
    dark = False
    hosted_app_up = True  # False: the stand-in is made but not started (the app is offline)

    def setUp(self):
        executable()
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY: run under scripts/test.sh or scripts/e2e-services.sh")
        self.sandbox = Sandbox(dark=self.dark)
        self.addCleanup(self.sandbox.close)
        self.stand_in = stand_in.StandIn()
        if self.hosted_app_up:
            self.stand_in.start()
        self.addCleanup(self.stand_in.stop)
        self.stand_in.scenario = self.scenario
        self._programs = []

    def launch(self, args=(), **env):
        program = Program(self.sandbox, args=args, **env).start()
        self._programs.append(program)
        self.addCleanup(self._finish, program)
        return program

    def _finish(self, program):
        program.stop()
        failed = not getattr(self._outcome, "success", True)
        if failed or os.environ.get("QM_E2E_VERBOSE"):
            sys.stderr.write("--- quillmere stderr (pid %d) ---\n%s\n" % (
                program.pid, program.stderr()))

    def drag_file_onto(self, window, path, offer="uri-list", more=()):
        """Drags the file `path` (and the files `more`) from a small GTK drag source
        (drag_source.py, offering what `offer` names) into the middle of the window and drops it
        there, as a person would with the mouse."""
        python = next(p for p in SYSTEM_PYTHON_CANDIDATES if subprocess.run(
            [p, "-c", "import gi"], capture_output=True).returncode == 0)
        source = subprocess.Popen([python, os.path.join(HERE, "drag_source.py"), offer,
                                   path, *more],
                                  env=self.sandbox.env(), stdout=subprocess.PIPE, text=True)
        self.addCleanup(stop_process, source)
        line = source.stdout.readline().split()
        self.assertEqual(line[0], "ready")
        source_window = line[1]
        subprocess.run(["xdotool", "windowmove", str(window), "300", "200"], check=True)
        time.sleep(0.3)
        # Press on the source, move in steps (the toolkit starts a drag after a few pixels), then
        # across into the web view and release.
        subprocess.run(["xdotool", "mousemove", "--window", source_window, "60", "60",
                        "mousedown", "1"], check=True)
        for x, y in [(70, 70), (90, 90), (150, 150), (400, 350), (500, 400), (510, 410)]:
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
            time.sleep(0.15)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)

    def launch_loaded(self, **env):
        """Starts the program and waits until the hosted app has loaded in its window."""
        program = self.launch(**env)
        self.stand_in.wait_for_report("load", timeout=30.0)
        return program

    def run_in_start_page(self, script, **env):
        """Starts the program with `script` run in its local start page, which stays because the
        hosted app answers the redirect with "no content". Returns the program."""
        self.stand_in.keep_start_page()
        with open(os.path.join(HERE, "pages", "common.js")) as f:
            helpers = f.read()
        # Loads from the page (channel calls included) fail while the redirect's navigation is
        # under way, so the script starts once the stand-in has ended that navigation and an
        # admitted call answers. It waits for the end of parsing (readyState "interactive"), not
        # for DOMContentLoaded: that event also waits for the start page's own module script,
        # and the redirect's navigation cancels that script's load when it starts before the
        # script has arrived, so then the event never comes.
        page_script = (
            "if (location.origin === %s) {\n"
            "  const run = async () => {\n%s\n"
            "    const pause = () => new Promise((resolve) => setTimeout(resolve, 100));\n"
            "    const answered = async () => {\n"
            "      try {\n"
            "        return (await (await fetch('%s/root-answers')).json()) > 0;\n"
            "      } catch {\n"
            "        return false;\n"
            "      }\n"
            "    };\n"
            "    for (let i = 0; i < 200 && !(await answered()); i++) await pause();\n"
            "    for (let i = 0; i < 100 && !(await qm.invoke('plugin:app|name')).ok; i++) {\n"
            "      await pause();\n"
            "    }\n%s\n  };\n"
            "  if (document.readyState !== 'loading') run();\n"
            "  else document.addEventListener('readystatechange', run, { once: true });\n"
            "}\n" % (json.dumps(LOCAL_ORIGIN), helpers, self.stand_in.origin, script))
        return self.launch(**{LOCAL_SCRIPT_VARIABLE: page_script}, **env)
