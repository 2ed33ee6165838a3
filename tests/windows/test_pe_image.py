"""Checks the built quillmere.exe byte for byte: machine, subsystem, stack, imports, every
resource, and the package-kind marker section with its base relocation.

Environment: QM_WINDOWS_EXE (the executable), QM_ICON_RESOURCE_FILE (the one-image icon file
the icon generator wrote), QM_MANIFEST (icons/quillmere.manifest). Run with Debian's python3,
which has pefile.
"""
import os
import struct
import unittest

import pefile

SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll", "ws2_32.dll",
    "bcrypt.dll", "crypt32.dll", "uxtheme.dll", "dwmapi.dll", "shcore.dll", "winhttp.dll",
}
LANG_EN_US = 1033
ICON_IMAGE_SIZE = 67624
VERSION_SIZE = 476
MANIFEST_SIZE = 334
MARKER_SECTION = b".nibpkg"
UNPACKAGED_TEXT = b"___"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class PeImageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = os.environ["QM_WINDOWS_EXE"]
        cls.pe = pefile.PE(cls.path)
        cls.resources = {}
        for type_entry in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for id_entry in type_entry.directory.entries:
                for lang_entry in id_entry.directory.entries:
                    data = lang_entry.data.struct
                    cls.resources.setdefault((type_entry.id, id_entry.id), []).append(
                        (lang_entry.id, cls.pe.get_data(data.OffsetToData, data.Size)))

    def resource(self, type_id, resource_id):
        entries = self.resources[(type_id, resource_id)]
        self.assertEqual([lang for lang, _ in entries], [LANG_EN_US])
        return entries[0][1]

    def test_headers(self):
        header = self.pe.FILE_HEADER
        optional = self.pe.OPTIONAL_HEADER
        self.assertEqual(header.Machine, 0x8664)
        self.assertEqual(optional.Magic, 0x20B)  # PE32+
        self.assertEqual(optional.Subsystem, 2)  # Windows GUI: no console window
        self.assertEqual(optional.SizeOfStackReserve, 1048576)

    def test_imports_only_system_dlls(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertTrue(imported, "no imports read")
        self.assertLessEqual(imported, SYSTEM_DLLS, "not a system DLL: %s" % (imported - SYSTEM_DLLS))

    def test_resource_section_holds_exactly_the_four_resources(self):
        self.assertEqual(sorted(self.resources), [
            (pefile.RESOURCE_TYPE["RT_ICON"], 1),
            (pefile.RESOURCE_TYPE["RT_GROUP_ICON"], 32512),
            (pefile.RESOURCE_TYPE["RT_VERSION"], 1),
            (pefile.RESOURCE_TYPE["RT_MANIFEST"], 1),
        ])

    def test_icon_group_and_image(self):
        group = self.resource(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], 32512)
        self.assertEqual(group, struct.pack("<HHH", 0, 1, 1) +
                         struct.pack("<BBBBHHIH", 128, 128, 0, 0, 1, 32, ICON_IMAGE_SIZE, 1))
        image = self.resource(pefile.RESOURCE_TYPE["RT_ICON"], 1)
        self.assertEqual(len(image), ICON_IMAGE_SIZE)
        header = struct.unpack("<IiiHHIIiiII", image[:40])
        self.assertEqual(header, (40, 128, 256, 1, 32, 0, 65536, 2835, 2835, 0, 0))
        # Equal to the generator's picture: the icon file is a 6-byte header, one 16-byte entry,
        # then the image.
        generated = read(os.environ["QM_ICON_RESOURCE_FILE"])
        self.assertEqual(image, generated[22:])
        # A mask bit is set exactly where the pixel is fully transparent (rows bottom first).
        pixels, mask = image[40:40 + 65536], image[40 + 65536:]
        self.assertEqual(len(mask), 2048)
        for row in range(128):
            for column in range(128):
                alpha = pixels[(row * 128 + column) * 4 + 3]
                bit = (mask[row * 16 + column // 8] >> (7 - column % 8)) & 1
                self.assertEqual(bit, 1 if alpha == 0 else 0, (row, column))

    def test_version_record(self):
        record = self.resource(pefile.RESOURCE_TYPE["RT_VERSION"], 1)
        self.assertEqual(len(record), VERSION_SIZE)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.Signature, fixed.StrucVersion), (0xFEEF04BD, 0x10000))
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00000001, 0))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00000001, 0))
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags), (0x3F, 0))
        self.assertEqual((fixed.FileOS, fixed.FileType, fixed.FileSubtype), (0x40004, 1, 0))
        self.assertEqual((fixed.FileDateMS, fixed.FileDateLS), (0, 0))
        tables = [table for info in self.pe.FileInfo[0] if info.Key == b"StringFileInfo"
                  for table in info.StringTable]
        self.assertEqual([t.LangID for t in tables], [b"000004b0"])
        self.assertEqual(list(tables[0].entries.items()), [
            (b"FileVersion", b"0.1.0"), (b"ProductVersion", b"0.1.0"),
            (b"ProductName", b"quillmere"), (b"FileDescription", b"quillmere"),
            (b"CompanyName", b"quillmere")])
        translations = [var.entry for info in self.pe.FileInfo[0] if info.Key == b"VarFileInfo"
                        for var in info.Var]
        self.assertEqual(translations, [{b"Translation": "0x0000 0x04b0"}])

    def test_manifest(self):
        manifest = self.resource(pefile.RESOURCE_TYPE["RT_MANIFEST"], 1)
        self.assertEqual(len(manifest), MANIFEST_SIZE)
        self.assertEqual(manifest, read(os.environ["QM_MANIFEST"]))
        text = manifest.decode()
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', text)
        for absent in ("requestedExecutionLevel", "compatibility", "dpiAware", "dpiAwareness"):
            self.assertNotIn(absent, text)

    def test_package_marker_section_and_relocation(self):
        sections = [s for s in self.pe.sections if s.Name.rstrip(b"\0") == MARKER_SECTION]
        self.assertEqual(len(sections), 1)
        section = sections[0]
        flags = pefile.SECTION_CHARACTERISTICS
        for flag in ("IMAGE_SCN_CNT_INITIALIZED_DATA", "IMAGE_SCN_MEM_READ", "IMAGE_SCN_MEM_WRITE"):
            self.assertTrue(section.Characteristics & flags[flag], flag)
        self.assertEqual(section.Misc_VirtualSize, 16)
        address, length = struct.unpack("<QQ", section.get_data()[:16])
        self.assertEqual(length, 3)
        image_base = self.pe.OPTIONAL_HEADER.ImageBase
        text = self.pe.get_data(address - image_base, 3)
        self.assertEqual(text, UNPACKAGED_TEXT)
        relocated = {entry.rva for block in self.pe.DIRECTORY_ENTRY_BASERELOC
                     for entry in block.entries if entry.type != 0}
        self.assertIn(section.VirtualAddress, relocated)
        # The text itself is read-only data.
        text_section = self.pe.get_section_by_rva(address - image_base)
        self.assertFalse(text_section.Characteristics &
                         pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"])


if __name__ == "__main__":
    unittest.main()
