"""Frames in the Windows web view, through the stand-in engine: under the hosted app (a remote
top document) a frame may not load a page of the private origin or the command channel, so no
private-origin document framed by a remote page can send a call; remote frames load as usual,
and a frame of another scheme goes nowhere."""
import unittest

import stand_in_run
import wine


class FramesTest(unittest.TestCase):
    def test_remote_pages_cannot_frame_the_private_origin(self):
        run = stand_in_run.run(["frame-navigation:%d" % n for n in range(4)])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("frame-navigation"), [
            "http://nib.localhost/index.html cancelled",
            "http://nib-ipc.localhost/plugin%3Aapp%7Cversion cancelled",
            "https://example.com/embedded allowed",
            "ms-settings:privacy cancelled",  # never the engine's external-launch prompt
        ])


if __name__ == "__main__":
    wine.main()
