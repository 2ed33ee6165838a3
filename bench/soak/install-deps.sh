#!/bin/sh
# What the soak benchmark needs beyond the build's own packages: matplotlib for its plot.
set -eu
apt-get install -y --no-install-recommends python3-matplotlib
