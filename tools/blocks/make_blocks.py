#!/usr/bin/env python3
"""Writes the block templates and their materials.

Three families, one per song theme, each with its own silhouette and a colour that stands
out on its theme's track: a rounded cube (orange, on the cyan track), an octagonal drum
(cyan, on the magenta track) and a diamond (green, on the gold-lined track). Arrow blocks carry one bold white chevron on the face
that meets the player (-z); the middle block carries a dot. Every block of a family shares
one body material ("D" for arrow blocks, "E" for middle blocks) and has a brighter,
unlit near-look twin ("a", "b") that the game swaps in when the weapon is close. To read
from the far end of the track each block has an additive glow behind it ("G") and a mark on
the track below it ("M", kept there by the block's "trackMark" component).

Run from the repository root: tools/blocks/make_blocks.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Rotation about z that turns an upward chevron to each direction, as seen by the player.
DIRECTIONS = {
    "Up": 0, "Down": 180, "Left": 90, "Right": -90,
    "LeftUp": 45, "RightUp": -45, "LeftDown": 135, "RightDown": -135,
}

# A drum's face with flat top and bottom, extruded along the track.
OCTAGON = [[round(0.3 * math.cos(math.radians(22.5 + 45 * k)), 4), round(0.3 * math.sin(math.radians(22.5 + 45 * k)), 4)]
           for k in range(8)]

# code, body mesh, front face z, colours (arrow body, middle body, near arrow, near middle)
FAMILIES = [
    ("009",
     {"type": "mesh", "primitive": "roundedBox", "size": [0.5, 0.46, 0.5], "radius": 0.08, "rings": 3},
     -0.25, ("#FF7A2E", "#E8601A", "#FF8C1A", "#FF7F0A")),
    ("007",
     {"type": "mesh", "primitive": "extrude", "outline": OCTAGON, "height": 0.48},
     -0.24, ("#1FC8E8", "#1AA6C8", "#00CFF5", "#00BDE8")),
    ("006",
     {"type": "mesh", "primitive": "box", "size": [0.44, 0.44, 0.48]},
     -0.24, ("#22A852", "#1A8442", "#22E868", "#1CD85E")),
]

# Upward chevron, arms of even thickness, centred on the origin.
CHEVRON = [[0.0, 0.165], [0.215, -0.05], [0.215, -0.185], [0.0, 0.03], [-0.215, -0.185], [-0.215, -0.05]]
ARROW = "BT_Target_Arrow"


def body_node(code, mesh, material):
    node = {"name": "Body", "components": [dict(mesh, material=material)]}
    if code == "006":
        node["rotation"] = [0, 0, 45]
    return node


def mark_node(direction, front_z):
    z = front_z - 0.02
    if direction is None:
        return {"name": "Mark", "position": [0, 0, z], "rotation": [90, 0, 0],
                "components": [{"type": "mesh", "primitive": "cylinder", "radius": 0.1, "height": 0.04,
                                "segments": 20, "material": ARROW}]}
    return {"name": "Arrow", "position": [0, 0, z], "rotation": [0, 0, DIRECTIONS[direction]],
            "components": [{"type": "mesh", "primitive": "extrude", "outline": CHEVRON, "height": 0.04,
                            "material": ARROW}]}


def mix(a, b, t):
    ra = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    rb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def readability_nodes(code, mesh, front_z):
    """What makes a block read from the far end of the track: a glow behind it, which also
    rims its silhouette, and its mark on the track below it."""
    # Two meshes more a block, no more: every mesh is a draw call, and a run frame has a
    # budget of them.
    glow = {"name": "Glow", "position": [0, 0, 0.3], "rotation": [90, 0, 0],
            "components": [{"type": "mesh", "primitive": "cylinder", "radius": 0.46, "height": 0.01,
                            "segments": 28, "material": "BT_Target_%sG" % code}]}
    # Stretched along the track: seen from the camera's low angle a round spot far away would
    # be a thin line.
    mark = {"name": "TrackMark", "scale": [1, 1, 1.8],
            "components": [{"type": "trackMark", "height": 0.38},
                           {"type": "mesh", "primitive": "cylinder", "radius": 0.32, "height": 0.005,
                            "segments": 28, "material": "BT_Target_%sM" % code}]}
    return [glow, mark]


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def main():
    write(os.path.join(ROOT, "Materials", ARROW + ".json"),
          {"name": ARROW, "color": "#FFFFFF", "shading": "unlit"})
    for code, mesh, front_z, (arrow_body, middle_body, near_arrow, near_middle) in FAMILIES:
        base = "BT_Target_" + code
        # Glow and track mark in the family's colour, additive.
        for letter, value in (("G", {"color": arrow_body + "70", "shading": "unlit", "blend": "additive"}),
                              ("M", {"color": mix(arrow_body, "#FFFFFF", 0.3) + "B0", "shading": "unlit",
                                     "blend": "additive"})):
            write(os.path.join(ROOT, "Materials", base + letter + ".json"), dict({"name": base + letter}, **value))
        for letter, colour, shading in (("D", arrow_body, "lit"), ("E", middle_body, "lit"),
                                        ("a", near_arrow, "unlit"), ("b", near_middle, "unlit")):
            write(os.path.join(ROOT, "Materials", base + letter + ".json"),
                  {"name": base + letter, "color": colour, "shading": shading})
        for name, direction in [(d, d) for d in DIRECTIONS] + [("Cube", None)]:
            material = base + ("E" if direction is None else "D")
            # The body comes first: the game takes the first renderer as the block's own.
            root = {"name": base + name,
                    "children": [body_node(code, mesh, material), mark_node(direction, front_z)]
                    + readability_nodes(code, mesh, front_z)}
            write(os.path.join(ROOT, "Prefabs", "Blocks", base + name + ".json"), root)


if __name__ == "__main__":
    main()
