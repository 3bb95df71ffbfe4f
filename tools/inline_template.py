#!/usr/bin/env python3
"""Copies a device template into a level as an ordinary object tree.

Level files hold whole object trees, so a device placed in a level is a copy of its template
(assets/Devices/...). This writes that copy: the template's root renamed and placed, its
references ({"ref": "Spikes"}, relative to the template's root) rewritten to be relative to
the level's root, and chosen component fields overridden:

    tools/inline_template.py "Devices/Bomb" "Bomb 1" --at 1.5 12 --parent "" \
        --set Explodable.holeRadiusRatio=5

prints the node as JSON. As a module, inline(...) returns it as a dict.
"""
import argparse
import copy
import json
import os
import sys

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def _rewrite_refs(value, prefix):
    if isinstance(value, dict):
        if set(value.keys()) <= {"ref", "index"} and isinstance(value.get("ref"), str):
            out = dict(value)
            out["ref"] = prefix if value["ref"] == "" else prefix + "/" + value["ref"]
            return out
        return {k: _rewrite_refs(v, prefix) for k, v in value.items()}
    if isinstance(value, list):
        return [_rewrite_refs(v, prefix) for v in value]
    return value


def _rewrite_node(node, prefix):
    for comp in node.get("components", []):
        for key in list(comp.keys()):
            # An animator's inline definition names objects by path below itself, not references.
            if key not in ("type", "definition"):
                comp[key] = _rewrite_refs(comp[key], prefix)
    for child in node.get("children", []):
        _rewrite_node(child, prefix)


def inline(template, name, parent_path="", at=None, rotation=None, scale=None, overrides=None):
    """The template's tree as a node named `name` under the object at `parent_path`."""
    with open(os.path.join(ASSETS, template + ".json")) as f:
        root = copy.deepcopy(json.load(f)["root"])
    root["name"] = name
    if at is not None:
        root["position"] = list(at) if len(at) == 3 else [at[0], at[1], 0]
    if rotation is not None:
        root["rotation"] = [0, 0, rotation] if isinstance(rotation, (int, float)) else list(rotation)
    if scale is not None:
        root["scale"] = [scale, scale, scale] if isinstance(scale, (int, float)) else list(scale)
    prefix = name if parent_path == "" else parent_path + "/" + name
    _rewrite_node(root, prefix)
    for key, value in (overrides or {}).items():
        ctype, field = key.split(".", 1)
        comps = [c for c in root.get("components", []) if c["type"] == ctype]
        if not comps:
            raise SystemExit(f"{template}: no {ctype} on the root")
        comps[0][field] = value
    return root


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("template")
    p.add_argument("name")
    p.add_argument("--at", nargs=2, type=float)
    p.add_argument("--rotation", type=float)
    p.add_argument("--scale", type=float)
    p.add_argument("--parent", default="")
    p.add_argument("--set", action="append", default=[], help="Component.field=JSON value")
    a = p.parse_args()
    overrides = {}
    for s in a.set:
        k, v = s.split("=", 1)
        overrides[k] = json.loads(v)
    print(json.dumps(inline(a.template, a.name, a.parent, a.at, a.rotation, a.scale, overrides), indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
