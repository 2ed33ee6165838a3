"""Command keys read from the permission declarations in capabilities/permissions/."""
import glob
import json
import os

PERMISSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                           "capabilities", "permissions")


def every_declared_key():
    """"plugin:<short name>|<command>" for every command of every declared namespace, a superset
    of the granted keys. The hosted app must be refused each one."""
    keys = []
    for path in sorted(glob.glob(os.path.join(PERMISSIONS, "*.json"))):
        with open(path) as f:
            declaration = json.load(f)
        short_name = declaration["namespace"].split(":", 1)[-1]
        keys += ["plugin:%s|%s" % (short_name, command) for command in declaration["commands"]]
    return sorted(keys)
