#!/usr/bin/env python3
"""Runs one end-to-end test module for ctest: exit 77 (skipped) without an X display."""
import os
import sys
import unittest

SKIPPED = 77

if __name__ == "__main__":
    if not os.environ.get("DISPLAY"):
        print("skipped: no DISPLAY (scripts/test.sh and scripts/e2e-services.sh start one)")
        sys.exit(SKIPPED)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
