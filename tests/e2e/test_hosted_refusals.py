"""The hosted app, a remote page, is refused every command, granted to local pages or not."""
import json
import unittest

import harness
import keys


class HostedRefusals(harness.E2ETestCase):
    scenario = "refusals"

    def test_every_key_is_refused_with_its_text(self):
        every_key = keys.every_declared_key()
        # A granted key with one letter's case changed is no granted key either.
        every_key.append("plugin:window|Title")
        self.stand_in.extra_files["/granted-keys.json"] = (
            "application/json", json.dumps(every_key).encode())
        self.launch()
        report = self.stand_in.wait_for_report("refusals", timeout=60.0)

        self.assertEqual(report["channel"], {"present": True, "enumerable": False,
                                             "invokeIsFunction": True})
        results = {r["key"]: r for r in report["results"]}
        self.assertEqual(sorted(results), sorted(every_key))
        for key in every_key:
            with self.subTest(key=key):
                self.assertEqual(results[key], {"key": key, "ok": False,
                                                "error": "Command %s not allowed by ACL" % key})


if __name__ == "__main__":
    unittest.main()
