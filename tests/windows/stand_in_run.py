"""One run of quillmere.exe under Wine with the recording stand-in engine, for the tests that
play a scenario through it (tests/windows/stand_in_engine/scenarios.h)."""
import os
import shutil
import tempfile

import wine

IDENTIFIER = "com.quillmere.app"


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + path.replace("/", "\\")


class NotImplementedCalls(AssertionError):
    """The program called methods the stand-in does not play: what the test saw is not what a
    real engine would have done, so the test fails whatever else it checks."""


def check_implemented(events):
    missing = sorted({detail for name, detail in events if name == "not-implemented"})
    if missing:
        raise NotImplementedCalls("the program called methods the stand-in engine does not "
                                  "implement: %s" % ", ".join(missing))


class Run:
    """The program's exit status, standard error, and the stand-in's record as (name, detail).
    Made only from a record without calls of methods the stand-in does not implement."""

    def __init__(self, status, stderr, events):
        check_implemented(events)
        self.status, self.stderr, self.events = status, stderr, events

    def names(self):
        return [name for name, _ in self.events]

    def details(self, what):
        return [detail for name, detail in self.events if name == what]

    def after_steps(self):
        """The events from each scenario step up to the next (the last one up to the window's
        close): [(step, [(name, detail)...])]."""
        parts = []
        for name, detail in self.events:
            if name == "close-sent":
                break
            if name == "step":
                parts.append((detail, []))
            elif parts:
                parts[-1][1].append((name, detail))
        return parts


def run(scenario=None, env=None, loader=True, prepare=None, during=None, timeout=90):
    """Runs the program with the stand-in loader beside it (or, with loader=False, none) and the
    scenario's steps, and returns a Run. `prepare(folder)` may add files first; `during()` runs
    while the program does."""
    wine.require_display()
    folder = tempfile.mkdtemp(prefix="qm-stand-in-")
    try:
        exe = os.path.join(folder, "quillmere.exe")
        shutil.copyfile(os.environ["QM_WINDOWS_EXE"], exe)
        if loader:
            shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                            os.path.join(folder, "WebView2Loader.dll"))
        if prepare:
            prepare(folder)
        shutil.rmtree(os.path.join(wine.local_app_data(), IDENTIFIER), ignore_errors=True)
        record = os.path.join(folder, "engine-record.txt")
        extra = {"QM_STAND_IN_RECORD": windows_path(record)}
        if scenario:
            extra["QM_STAND_IN_SCENARIO"] = ";".join(scenario)
        # A fatal error's dialog is answered, so the program ends (dialog_watch.h).
        extra["QM_STAND_IN_DIALOG_BUTTON"] = "OK"
        extra.update(env or {})
        program = wine.Program(exe, extra)
        try:
            if during:
                during()
            status = program.wait(timeout)
            stderr = program.stderr()
        finally:
            program.stop()
        events = []
        if os.path.exists(record):
            with open(record, encoding="utf-8") as f:
                events = [tuple(line.rstrip("\n").partition("\t")[::2]) for line in f]
        return Run(status, stderr, events)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
