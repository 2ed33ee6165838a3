"""quillmere.exe under Wine with the recording stand-in engine, living in a folder whose name is
not ASCII: a local page's calls decode PNG and ICO files (PNG- and BMP-coded pictures) from that
folder, resolve the base directories to the known folders, follow the Windows path rules and
reveal the file in the file manager. Every path goes through UTF-16; a narrow (ANSI code page)
path would not reach these files."""
import json
import os
import shutil
import struct
import tempfile
import unittest

import stand_in_run
import wine

IDENTIFIER = "com.quillmere.app"
FOLDER_NAME = "Zo\u00eb \u00c5ngstr\u00f6m \u6587\u4ef6"
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WINDOWS_FOLDERS = {  # base directory -> the end of its known folder's path under Wine
    "appLocalData": "\\AppData\\Local\\" + IDENTIFIER,
    "appData": "\\AppData\\Roaming\\" + IDENTIFIER,
    "appLog": "\\AppData\\Local\\" + IDENTIFIER + "\\logs",
    "download": "\\Downloads",
    "document": "\\Documents",
    "font": "\\windows\\Fonts",
}


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + path.replace("/", "\\")


def bitmap_icon(ico_path, side, out_path):
    """An ICO file holding only the `side`-pixel BMP-coded picture of the given icon."""
    with open(ico_path, "rb") as f:
        data = f.read()
    for i in range(struct.unpack_from("<H", data, 4)[0]):
        fields = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        size, offset = fields[6], fields[7]
        if fields[0] == side and data[offset:offset + 4] != b"\x89PNG":
            entry = struct.pack("<BBBBHHII", *fields[:7], 22)
            with open(out_path, "wb") as f:
                f.write(struct.pack("<HHH", 0, 1, 1) + entry + data[offset:offset + size])
            return
    raise AssertionError("no %d-pixel bitmap in %s" % (side, ico_path))


def key(command):
    return command.replace(":", "%3A").replace("|", "%7C")


class FilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.top = tempfile.mkdtemp(prefix="qm-files-")
        cls.folder = os.path.join(cls.top, FOLDER_NAME)
        os.makedirs(cls.folder)
        exe = os.path.join(cls.folder, "quillmere.exe")
        shutil.copyfile(os.environ["QM_WINDOWS_EXE"], exe)
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(cls.folder, "WebView2Loader.dll"))
        png = os.path.join(cls.folder, "\u56fe\u6807 32.png")
        shutil.copyfile(os.path.join(SOURCE_DIR, "icons", "32x32.png"), png)
        ico = os.path.join(cls.folder, "ic\u00f4ne.ico")
        shutil.copyfile(os.path.join(SOURCE_DIR, "icons", "icon.ico"), ico)
        bitmap = os.path.join(cls.folder, "bitmap \u00e9.ico")
        bitmap_icon(ico, 32, bitmap)
        cls.png, cls.ico = windows_path(png), windows_path(ico)

        calls = [
            ("png", "image|from_path", {"path": cls.png}),
            ("ico", "image|from_path", {"path": cls.ico}),
            ("png-size", "image|size", {"rid": 1}),
            ("ico-size", "image|size", {"rid": 2}),
            ("bitmap", "image|from_path", {"path": windows_path(bitmap)}),
            ("bitmap-size", "image|size", {"rid": 3}),
            ("missing", "image|from_path", {"path": cls.png + ".gone"}),
            ("reveal", "opener|reveal_item_in_dir", {"path": cls.png}),
            ("reveal-missing", "opener|reveal_item_in_dir", {"path": cls.png + ".gone"}),
            ("resource", "path|resolve_directory", {"directory": "resource"}),
            ("join", "path|join", {"paths": ["C:/a", "b\\c", "..", "d.png"]}),
            ("dirname", "path|dirname", {"path": "\\\\server\\share\\dir\\f.png"}),
            ("is-absolute", "path|is_absolute", {"path": "D:\\x"}),
            ("drive-relative", "path|is_absolute", {"path": "D:x"}),
            ("basename", "path|basename", {"path": "C:\\a\\B.PNG", "ext": ".png"}),
        ] + [("dir-" + name, "path|resolve_directory", {"directory": name})
             for name in WINDOWS_FOLDERS]
        calls_path = os.path.join(cls.top, "calls.txt")
        with open(calls_path, "w", encoding="utf-8") as f:
            for name, command, body in calls:
                f.write("%s\t%s\t%s\n" % (name, key("plugin:" + command),
                                          json.dumps(body, ensure_ascii=False)))
        record_path = os.path.join(cls.top, "engine-record.txt")
        program = wine.Program(exe, {"QM_STAND_IN_RECORD": windows_path(record_path),
                                     "QM_STAND_IN_CALLS": windows_path(calls_path)})
        try:
            cls.status = program.wait(90)
            cls.stderr = program.stderr()
        finally:
            program.stop()
        with open(record_path, encoding="utf-8") as f:
            cls.events = [line.rstrip("\n").split("\t", 1) for line in f]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.top, ignore_errors=True)

    def answer(self, name):
        """(succeeded, body) of the call recorded under `name`."""
        [reply] = [detail for what, detail in self.events if what == name]
        status = reply.split(" ", 1)[0]
        self.assertIn(status, ("200", "400"), reply)
        return status == "200", reply.rsplit("\\n\\n", 1)[1]

    def value(self, name):
        ok, body = self.answer(name)
        self.assertTrue(ok, "%s failed: %s" % (name, body))
        return json.loads(body)

    def error(self, name):
        ok, body = self.answer(name)
        self.assertFalse(ok, "%s succeeded: %s" % (name, body))
        return body

    def test_the_program_ran_and_ended_normally(self):
        self.assertEqual(self.status, 0, self.stderr)

    def test_png_and_ico_files_are_opened_and_decoded(self):
        self.assertEqual(self.value("png"), 1)
        self.assertEqual(self.value("ico"), 2)
        self.assertEqual(self.value("png-size"), {"width": 32, "height": 32})
        # The ICO's largest PNG-coded picture.
        self.assertEqual(self.value("ico-size"), {"width": 256, "height": 256})
        # An icon of BMP-coded pictures only.
        self.assertEqual(self.value("bitmap"), 3)
        self.assertEqual(self.value("bitmap-size"), {"width": 32, "height": 32})
        self.assertTrue(self.error("missing").startswith("cannot read %s.gone: " % self.png),
                        self.error("missing"))

    def test_a_file_is_revealed(self):
        self.assertIsNone(self.value("reveal"))
        self.assertTrue(self.error("reveal-missing"))

    def test_base_directories_are_the_known_folders(self):
        [data_folder] = [d for what, d in self.events if what == "environment-user-data-folder"]
        self.assertEqual(self.value("dir-appLocalData"), data_folder)
        for name, end in WINDOWS_FOLDERS.items():
            path = self.value("dir-" + name)
            self.assertTrue(path.lower().endswith(end.lower()), "%s: %s" % (name, path))
            self.assertRegex(path, r"^[A-Za-z]:\\")
        self.assertEqual(self.value("resource").lower(), windows_path(self.folder).lower())

    def test_path_commands_follow_the_windows_rules(self):
        self.assertEqual(self.value("join"), "C:\\a\\b\\d.png")
        self.assertEqual(self.value("dirname"), "\\\\server\\share\\dir")
        self.assertIs(self.value("is-absolute"), True)
        self.assertIs(self.value("drive-relative"), False)
        self.assertEqual(self.value("basename"), "B")

    def test_the_program_called_only_what_the_stand_in_plays(self):
        stand_in_run.check_implemented(self.events)


if __name__ == "__main__":
    wine.main()
