#!/usr/bin/python3
"""Draws soak.json (bench/soak/soak.py) as a PNG: PSS, private dirty memory, descriptors and threads
of the UI, web and network processes against the step. Needs Debian's python3-matplotlib
(bench/soak/install-deps.sh).

    /usr/bin/python3 bench/soak/plot.py soak.json soak.png
"""

import json
import sys

try:
    import matplotlib
except ImportError:
    sys.exit("plot.py: matplotlib is missing; run bench/soak/install-deps.sh")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

KINDS = ("ui", "web", "network")
NAMES = {"navigate": "navigations", "reload": "reloads", "download": "downloads",
         "app-window": "app windows"}
PANELS = (("pss_kib", "PSS (MiB)", 1 / 1024), ("dirty_kib", "private dirty (MiB)", 1 / 1024),
          ("fds", "open descriptors", 1), ("threads", "threads", 1))


def main():
    source, target = sys.argv[1:3]
    result = json.loads(open(source).read())
    samples = result["samples"]
    steps = [row["step"] for row in samples]
    figure, axes = plt.subplots(1, len(PANELS), figsize=(20, 4.5))
    for axis, (key, label, factor) in zip(axes, PANELS):
        for kind in KINDS:
            axis.plot(steps, [row[kind][key] * factor for row in samples], marker=".",
                      label=f"{kind} process" + ("es" if kind == "web" else ""))
        axis.set_xlabel("step")
        axis.set_title(label)
        axis.grid(alpha=0.3)
    axes[0].legend()
    mix = ", ".join(f"{count} {NAMES[step]}" for step, count in result["mix"].items())
    figure.suptitle(f"soak: {result['done']} steps ({mix}) in {result['seconds']:.0f} s")
    figure.tight_layout()
    figure.savefig(target, dpi=100)


if __name__ == "__main__":
    main()
