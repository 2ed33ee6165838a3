"""The project's WebView2 declarations against the reference tables (webview2_abi_tables.md): every
interface id, and the vtable slot of every declared method, as the compiler laid them out
(printed by webview2_slots.exe under Wine).

Environment: QM_WEBVIEW2_SLOTS (the probe), QM_WEBVIEW2_ABI (the tables, a Markdown file)."""
import os
import re
import unittest

import wine

# Declared without a reference table (none at present).
UNREFERENCED = set()


def reference_tables(text):
    """(ids, slots): interface -> id, and (interface, method) -> slot, from the tables."""
    ids, slots = {}, {}
    current = None
    for line in text.splitlines():
        heading = re.match(r"^#+ (ICoreWebView2\w*)", line)
        if heading:
            current = heading.group(1)
            continue
        bold = re.match(r"^\*\*(ICoreWebView2\w+)\*\*, IID `([0-9a-f-]{36})`", line)
        if bold:
            current = bold.group(1)
            ids[current] = bold.group(2)
            continue
        iid = re.match(r"^IID `([0-9a-f-]{36})`", line)
        if iid and current:
            ids[current] = iid.group(1)
            continue
        row = [cell.strip() for cell in line.strip().strip("|").split("|")] if line.startswith("|") else []
        if len(row) >= 3 and re.fullmatch(r"\d+", row[0]) and current:
            slots[(current, row[1])] = int(row[0])
        elif len(row) >= 5 and re.fullmatch(r"\d+", row[2].strip("*")):
            # Derived settings: "| Settings2 : Settings | `id` | 21 | get_UserAgent | ... |"
            if row[0]:
                current_derived = "ICoreWebView2" + row[0].replace("*", "").split(" :")[0]
                ids[current_derived] = row[1].strip("`")
                reference_tables.derived = current_derived
            slots[(reference_tables.derived, row[3])] = int(row[2].strip("*"))
        elif len(row) >= 2 and re.fullmatch(r"`[0-9a-f-]{36}`", row[1]):
            name = row[0] if row[0].startswith("ICoreWebView2") else "ICoreWebView2" + row[0]
            ids.setdefault(name, row[1].strip("`"))
            # "Each handler is IUnknown (slots 0-2) plus slot 3 Invoke".
            if name.endswith("Handler"):
                slots.setdefault((name, "Invoke"), 3)
    # The event-args section's second interface is described in prose.
    for name, iid in re.findall(r"`(ICoreWebView2\w+)` \(IID `([0-9a-f-]{36})`", text):
        ids.setdefault(name, iid)
    return ids, slots


class Webview2DeclarationsTest(unittest.TestCase):
    def test_ids_and_slots_match_the_reference(self):
        wine.require_display()
        with open(os.environ["QM_WEBVIEW2_ABI"], encoding="utf-8") as f:
            ids, slots = reference_tables(f.read())
        status, out, err = wine.run(os.environ["QM_WEBVIEW2_SLOTS"])
        self.assertEqual(status, 0, err)
        declared_ids, declared_slots = {}, {}
        for line in out.splitlines():
            kind, *fields = line.split()
            if kind == "iid":
                declared_ids[fields[0]] = fields[1]
            else:
                declared_slots[(fields[0], fields[1])] = int(fields[2])
        self.assertGreater(len(declared_slots), 150)
        for name, iid in declared_ids.items():
            if name in UNREFERENCED:
                continue
            with self.subTest(interface=name):
                self.assertTrue(name in ids, "no reference id for %s" % name)
                self.assertEqual(iid, ids[name].lower())
        for (name, method), slot in declared_slots.items():
            if name in UNREFERENCED:
                continue
            with self.subTest(interface=name, method=method):
                self.assertTrue((name, method) in slots,
                                "%s.%s has no reference slot" % (name, method))
                self.assertEqual(slot, slots[(name, method)])
        # Seams where a dropped or doubled method would shift everything after it.
        for seam in [("ICoreWebView2", "AddWebResourceRequestedFilter", 57),
                     ("ICoreWebView2Settings3", "put_AreBrowserAcceleratorKeysEnabled", 24),
                     ("ICoreWebView2Settings6", "put_IsSwipeNavigationEnabled", 32),
                     ("ICoreWebView2NewWindowRequestedEventArgs", "put_Handled", 6),
                     ("ICoreWebView2Controller", "get_CoreWebView2", 25),
                     ("ICoreWebView2_14", "ClearServerCertificateErrorActions", 108),
                     ("ICoreWebView2AcceleratorKeyPressedEventArgs", "put_Handled", 8),
                     ("ICoreWebView2AcceleratorKeyPressedEventArgs2",
                      "put_IsBrowserAcceleratorKeyEnabled", 10),
                     ("ICoreWebView2PermissionRequestedEventArgs", "put_State", 7),
                     ("ICoreWebView2NavigationCompletedEventArgs2", "get_HttpStatusCode", 6)]:
            self.assertEqual(declared_slots[seam[:2]], seam[2], seam)


if __name__ == "__main__":
    wine.main()
