#!/usr/bin/env python3
"""Writes the 3-D content of a run: weapon models (thrown and stand), the hands, the
hammer and its rock, the effects and the backdrop scenes with their track textures.

Run from the repository root: tools/world/gen_world_content.py
Outputs go under assets/ and are committed; the script is deterministic.
"""

import csv
import json
import math
import random
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

# ----------------------------------------------------------------------------- palette
NIGHT = "#161A2B"
PANEL = "#232842"
PANEL2 = "#2E3455"
OUTLINE = "#7C86F0"
GOLD = "#FFC83D"
CYAN = "#3DE0F0"
MAGENTA = "#E44FD8"
RED = "#F2405A"
GREEN = "#3CC45C"
BLUE = "#3A86F0"
WHITE = "#FFFFFF"
SKIN = "#F0C4A0"
METAL = "#C9D1E8"
DARK = "#2A2F4A"
WOOD = "#7A5234"

# The quality ladder: a player reads rarity from colour before the name.
QUALITY = {1: GREEN, 2: BLUE, 3: "#9B5CF0", 4: "#FF8A3D"}


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def alpha(h, a):
    return h[:7] + "%02X" % round(a * 255)


def write_json(rel, data):
    path = ASSETS / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    path.write_text(text + "\n", encoding="utf-8")


def r3(v):
    return [round(x, 4) for x in v]


# ----------------------------------------------------------------------------- nodes
def node(name, comps=None, children=None, pos=None, rot=None, scale=None, active=None):
    n = {"name": name}
    if pos is not None:
        n["position"] = r3(pos)
    if rot is not None:
        n["rotation"] = r3(rot)
    if scale is not None:
        n["scale"] = scale if isinstance(scale, (int, float)) else r3(scale)
    if active is not None:
        n["active"] = active
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(prim, mat, **kw):
    c = {"type": "mesh", "primitive": prim, "material": mat}
    for k, v in kw.items():
        c[k] = r3(v) if isinstance(v, (list, tuple)) and k != "outline" else v
    return c


def part(name, prim, mat, pos=(0, 0, 0), rot=None, scale=None, **kw):
    return node(name, [mesh(prim, mat, **kw)], pos=pos, rot=rot, scale=scale)


def lit(color):
    return {"color": color, "shading": "lit"}


def unlit(color):
    return {"color": color, "shading": "unlit"}


def additive(color):
    return {"color": color, "shading": "unlit", "blend": "additive"}


def particles(**kw):
    c = {"type": "particles", "playOnAwake": False, "looping": False, "material": "Spark"}
    c.update(kw)
    return c


# ----------------------------------------------------------------------------- weapons
def weapon_parts(name, body, accent):
    """The visible parts of a weapon, in the xy plane facing the player, about 0.6 across."""
    P = []
    if name == "JingleBell":
        P += [part("Dome", "sphere", "Body", (0, 0.03, 0), radius=0.17, segments=24, rings=12),
              part("Skirt", "cone", "Body", (0, -0.07, 0), radius=0.23, height=0.2, segments=24),
              part("Rim", "torus", "Accent", (0, -0.17, 0), radius=0.22, tube=0.03, segments=24, rings=8),
              part("Loop", "torus", "Accent", (0, 0.22, 0), (90, 0, 0), radius=0.06, tube=0.02, segments=16, rings=6),
              part("Clapper", "sphere", "Gold", (0, -0.21, 0), radius=0.06, segments=12, rings=6)]
    elif name == "Bullseye":
        for i, (r, m) in enumerate([(0.28, "Accent"), (0.21, "Body"), (0.14, "Accent"), (0.07, "Red")]):
            P.append(part("Ring%d" % i, "cylinder", m, (0, 0, -0.02 * i), (90, 0, 0), radius=r, height=0.05,
                          segments=32))
    elif name == "Comet":
        P += [part("Head", "sphere", "Accent", (0, 0, 0), radius=0.15, segments=20, rings=10),
              part("Core", "sphere", "Body", (0, 0, -0.02), radius=0.12, segments=16, rings=8),
              part("Tail", "cone", "Glow", (0.16, 0.16, 0.02), (0, 0, -45), radius=0.14, height=0.42, segments=16),
              part("Tail2", "cone", "Body", (0.12, 0.12, 0.03), (0, 0, -45), radius=0.08, height=0.3, segments=12)]
    elif name == "ThrowingAxe":
        blade = [[0.0, 0.09], [0.14, 0.16], [0.26, 0.15], [0.3, 0.0], [0.26, -0.15], [0.14, -0.16], [0.0, -0.09]]
        P += [part("Handle", "box", "Wood", (0, -0.05, 0), size=[0.06, 0.52, 0.06]),
              part("Blade", "extrude", "Body", (0.02, 0.13, -0.02), outline=blade, height=0.04),
              part("Edge", "box", "Accent", (0.31, 0.13, -0.02), size=[0.03, 0.28, 0.045])]
    elif name == "Lollipop":
        P += [part("Stick", "cylinder", "White", (0, -0.2, 0.02), radius=0.025, height=0.34, segments=12),
              part("Candy", "cylinder", "Body", (0, 0.08, 0), (90, 0, 0), radius=0.2, height=0.07, segments=32),
              part("Swirl", "torus", "Pink", (0, 0.08, -0.04), (90, 0, 0), radius=0.12, tube=0.028, segments=24,
                   rings=8),
              part("Dot", "sphere", "White", (0, 0.08, -0.05), radius=0.05, segments=12, rings=6)]
    elif name == "Mjolnir":
        P += [part("Head", "roundedBox", "Metal", (0, 0.12, 0), size=[0.42, 0.24, 0.24], radius=0.04, rings=3),
              part("Band", "box", "Body", (0, 0.12, 0), size=[0.1, 0.26, 0.26]),
              part("Handle", "cylinder", "Wood", (0, -0.14, 0), radius=0.04, height=0.3, segments=12),
              part("Pommel", "sphere", "Body", (0, -0.3, 0), radius=0.055, segments=12, rings=6),
              part("Rune", "box", "Glow", (0, 0.12, -0.135), size=[0.06, 0.14, 0.01])]
    elif name == "Bullet":
        P += [part("Case", "cylinder", "Body", (0, -0.08, 0), radius=0.09, height=0.3, segments=20),
              part("Tip", "cone", "Gold", (0, 0.16, 0), radius=0.09, height=0.18, segments=20),
              part("Band", "cylinder", "Accent", (0, -0.2, 0), radius=0.1, height=0.04, segments=20)]
    elif name == "Darts":
        P += [part("Shaft", "cylinder", "Metal", (0, 0, 0), radius=0.022, height=0.36, segments=10),
              part("Tip", "cone", "Accent", (0, 0.23, 0), radius=0.03, height=0.12, segments=10),
              part("Barrel", "cylinder", "Body", (0, 0.08, 0), radius=0.04, height=0.12, segments=12),
              part("FinA", "triangularPrism", "Body", (0, -0.17, 0), (0, 0, 180), size=[0.2, 0.14, 0.01]),
              part("FinB", "triangularPrism", "Accent", (0, -0.17, 0), (0, 90, 180), size=[0.2, 0.14, 0.01])]
    elif name == "Missile":
        P += [part("Body", "cylinder", "Body", (0, -0.02, 0), radius=0.08, height=0.36, segments=20),
              part("Nose", "cone", "Accent", (0, 0.22, 0), radius=0.08, height=0.14, segments=20),
              part("FinL", "triangularPrism", "Dark", (-0.1, -0.17, 0), (0, 0, 90), size=[0.12, 0.1, 0.015]),
              part("FinR", "triangularPrism", "Dark", (0.1, -0.17, 0), (0, 0, -90), size=[0.12, 0.1, 0.015]),
              part("Flame", "cone", "Glow", (0, -0.28, 0), (180, 0, 0), radius=0.06, height=0.14, segments=12)]
    elif name == "Boomerang":
        v = [[-0.3, 0.12], [-0.22, 0.2], [0.0, -0.02], [0.22, 0.2], [0.3, 0.12], [0.02, -0.18], [-0.02, -0.18]]
        P += [part("Wing", "extrude", "Body", (0, 0, 0), outline=v, height=0.05),
              part("StripeL", "box", "Accent", (-0.13, 0.07, -0.03), (0, 0, 43), size=[0.18, 0.03, 0.01]),
              part("StripeR", "box", "Accent", (0.13, 0.07, -0.03), (0, 0, -43), size=[0.18, 0.03, 0.01])]
    elif name == "Shuriken":
        star = []
        for i in range(8):
            a = math.pi / 2 + i * math.pi / 4
            rr = 0.3 if i % 2 == 0 else 0.08
            star.append([round(rr * math.cos(a), 4), round(rr * math.sin(a), 4)])
        P += [part("Star", "extrude", "Metal", (0, 0, 0), outline=star, height=0.03),
              part("Hub", "cylinder", "Body", (0, 0, -0.005), (90, 0, 0), radius=0.07, height=0.05, segments=20),
              part("Hole", "cylinder", "Dark", (0, 0, -0.01), (90, 0, 0), radius=0.03, height=0.06, segments=12)]
    elif name == "GoldenHoop":
        P += [part("Hoop", "torus", "Gold", (0, 0, 0), (90, 0, 0), radius=0.23, tube=0.045, segments=32, rings=10),
              part("Inner", "torus", "Body", (0, 0, 0), (90, 0, 0), radius=0.17, tube=0.018, segments=32, rings=6),
              part("GemT", "sphere", "Red", (0, 0.23, -0.04), radius=0.04, segments=10, rings=6),
              part("GemB", "sphere", "Red", (0, -0.23, -0.04), radius=0.04, segments=10, rings=6)]
    elif name == "WarGlaive":
        cres = [[0.0, 0.05], [0.12, 0.18], [0.3, 0.22], [0.2, 0.12], [0.06, 0.0]]
        P += [part("BladeA", "extrude", "Metal", (0, 0, 0), outline=cres, height=0.03),
              part("BladeB", "extrude", "Metal", (0, 0, 0), (0, 0, 180), outline=cres, height=0.03),
              part("Hub", "cylinder", "Gold", (0, 0, -0.01), (90, 0, 0), radius=0.08, height=0.06, segments=20),
              part("Gem", "sphere", "Body", (0, 0, -0.045), radius=0.04, segments=10, rings=6)]
    elif name == "Excalibur":
        P += [part("Blade", "box", "Metal", (0, 0.1, 0), size=[0.07, 0.4, 0.02]),
              part("Tip", "triangularPrism", "Metal", (0, 0.34, 0), size=[0.07, 0.08, 0.02]),
              part("Fuller", "box", "Glow", (0, 0.1, -0.012), size=[0.018, 0.32, 0.005]),
              part("Guard", "roundedBox", "Gold", (0, -0.11, 0), size=[0.26, 0.045, 0.05], radius=0.015, rings=2),
              part("Grip", "cylinder", "Body", (0, -0.2, 0), radius=0.025, height=0.14, segments=12),
              part("Pommel", "sphere", "Gold", (0, -0.29, 0), radius=0.04, segments=12, rings=6)]
    elif name == "Pufferfish":
        P += [part("Body", "sphere", "Body", (0, 0, 0), radius=0.19, segments=20, rings=10),
              part("Belly", "sphere", "White", (0, -0.06, -0.03), scale=[1, 0.6, 1], radius=0.15, segments=16,
                   rings=8)]
        for i in range(8):
            a = i * 45
            x, y = 0.19 * math.cos(math.radians(a)), 0.19 * math.sin(math.radians(a))
            P.append(part("Spike%d" % i, "cone", "Accent", (x, y, 0), (0, 0, a - 90), radius=0.03, height=0.08,
                          segments=8))
        P += [part("EyeL", "sphere", "White", (-0.07, 0.06, -0.16), radius=0.04, segments=10, rings=6),
              part("EyeR", "sphere", "White", (0.07, 0.06, -0.16), radius=0.04, segments=10, rings=6),
              part("PupilL", "sphere", "Dark", (-0.07, 0.06, -0.19), radius=0.018, segments=8, rings=4),
              part("PupilR", "sphere", "Dark", (0.07, 0.06, -0.19), radius=0.018, segments=8, rings=4)]
    elif name == "DeathScythe":
        blade = [[0.0, 0.0], [0.1, 0.08], [0.26, 0.1], [0.36, 0.04], [0.22, 0.05], [0.08, 0.01]]
        P += [part("Shaft", "cylinder", "Wood", (0, -0.02, 0), radius=0.03, height=0.6, segments=10),
              part("Blade", "extrude", "Metal", (-0.02, 0.24, 0), (0, 0, 10), scale=[1.3, 1.6, 1], outline=blade,
                   height=0.025),
              part("BladeEdge", "extrude", "Body", (-0.02, 0.235, -0.015), (0, 0, 10), scale=[1.3, 0.7, 1],
                   outline=blade, height=0.01),
              part("Collar", "cylinder", "Body", (0, 0.25, 0), radius=0.035, height=0.05, segments=12),
              part("Gem", "sphere", "Glow", (0, -0.32, 0), radius=0.04, segments=10, rings=6)]
    elif name == "InfiniteGloves":
        P += [part("Fist", "roundedBox", "Gold", (0, 0.04, 0), size=[0.3, 0.24, 0.2], radius=0.06, rings=3),
              part("Cuff", "cylinder", "Body", (0, -0.14, 0), radius=0.12, height=0.12, segments=20)]
        gems = [RED, BLUE, GREEN, "#9B5CF0", GOLD, CYAN]
        for i, g in enumerate(gems[:4]):
            P.append(part("Gem%d" % i, "sphere", "Gem%d" % i, (-0.105 + 0.07 * i, 0.1, -0.1), radius=0.025,
                          segments=10, rings=6))
        P.append(part("Gem4", "sphere", "Gem4", (0, 0.0, -0.11), radius=0.035, segments=10, rings=6))
    elif name == "PirateHook":
        hook = [[0.0, -0.02], [0.0, 0.2], [0.06, 0.26], [0.14, 0.24], [0.16, 0.16], [0.12, 0.15], [0.11, 0.2],
                [0.07, 0.21], [0.045, 0.18], [0.045, -0.02]]
        P += [part("Hook", "extrude", "Metal", (-0.06, 0.0, 0), outline=hook, height=0.035),
              part("Cuff", "cylinder", "Body", (-0.04, -0.1, 0), radius=0.1, height=0.16, segments=20),
              part("Ring", "torus", "Gold", (-0.04, -0.02, 0), radius=0.1, tube=0.02, segments=20, rings=6)]
    elif name == "YellowDuck":
        P += [part("Body", "sphere", "Yellow", (0, -0.06, 0), scale=[1.25, 0.9, 1], radius=0.17, segments=20,
                   rings=10),
              part("Head", "sphere", "Yellow", (0.05, 0.13, 0), radius=0.11, segments=16, rings=8),
              part("Beak", "cone", "Orange", (0.17, 0.12, 0), (0, 0, -90), radius=0.04, height=0.09, segments=10),
              part("Eye", "sphere", "Dark", (0.09, 0.17, -0.09), radius=0.02, segments=8, rings=4),
              part("Bow", "torus", "Body", (0.0, 0.04, 0), (0, 0, 90), radius=0.05, tube=0.02, segments=12, rings=6)]
    elif name == "ToyShark":
        P += [part("Body", "sphere", "SharkBlue", (0, 0, 0), scale=[1.7, 0.8, 0.8], radius=0.15, segments=20,
                   rings=10),
              part("Belly", "sphere", "White", (0.02, -0.04, -0.02), scale=[1.5, 0.5, 0.7], radius=0.13, segments=16,
                   rings=8),
              part("Fin", "triangularPrism", "SharkBlue", (-0.02, 0.14, 0), size=[0.12, 0.12, 0.03]),
              part("Tail", "triangularPrism", "SharkBlue", (-0.27, 0.02, 0), (0, 0, 90), size=[0.16, 0.1, 0.03]),
              part("Eye", "sphere", "Dark", (0.15, 0.03, -0.1), radius=0.018, segments=8, rings=4),
              part("Scarf", "torus", "Body", (0.06, 0, 0), (0, 0, 90), radius=0.11, tube=0.02, segments=16,
                   rings=6)]
    elif name == "MoonShip":
        moon = []
        for i in range(13):
            a = math.radians(-150 + i * 25)
            moon.append([round(0.24 * math.cos(a), 4), round(0.24 * math.sin(a) * 0.5 - 0.05, 4)])
        for i in range(11, -1, -1):
            a = math.radians(-140 + i * 23.3)
            moon.append([round(0.17 * math.cos(a), 4), round(0.17 * math.sin(a) * 0.3 - 0.02, 4)])
        P += [part("Hull", "extrude", "Gold", (0, -0.05, 0), (0, 0, 180), outline=moon, height=0.06),
              part("Mast", "cylinder", "Wood", (0, 0.08, 0), radius=0.012, height=0.3, segments=8),
              part("Sail", "triangularPrism", "Body", (0.06, 0.1, -0.01), size=[0.16, 0.22, 0.01]),
              part("Star", "sphere", "Glow", (0, 0.25, 0), radius=0.035, segments=10, rings=6)]
    elif name == "PrismStar":
        # A five-pointed star cut as a prism, a gem at its heart.
        star = []
        for i in range(10):
            a = math.radians(90 + i * 36)
            r = 0.28 if i % 2 == 0 else 0.12
            star.append([round(r * math.cos(a), 4), round(r * math.sin(a), 4)])
        P += [part("Star", "extrude", "Body", (0, 0, -0.03), outline=star, height=0.06),
              part("Facet", "extrude", "Accent", (0, 0, -0.08), scale=[0.55, 0.55, 1], outline=star, height=0.02),
              part("Heart", "sphere", "Glow", (0, 0, -0.1), radius=0.05, segments=12, rings=6)]
    else:
        P.append(part("Core", "sphere", "Body", (0, 0, 0), radius=0.2))
    return P


def weapon_materials(body, accent):
    return {
        "Body": lit(body),
        "Accent": lit(accent),
        "Gold": lit(GOLD),
        "Metal": lit(METAL),
        "Dark": lit(DARK),
        "Wood": lit(WOOD),
        "White": lit("#F4F6FF"),
        "Red": lit(RED),
        "Pink": lit("#FF9AD5"),
        "Yellow": lit("#FFD93D"),
        "Orange": lit("#FF8A3D"),
        "SharkBlue": lit("#6F8FC8"),
        "Gem0": lit(RED), "Gem1": lit(BLUE), "Gem2": lit(GREEN), "Gem3": lit("#9B5CF0"), "Gem4": lit(GOLD),
        "Glow": additive(alpha(body, 0.8)),
        "Halo": additive(alpha(body, 0.07)),
        "Spark": additive(WHITE),
    }


def hit_particles(body):
    """Five hit bursts, one per swing, under the weapon's effect node."""
    hi = mix(body, WHITE, 0.55)
    kinds = [
        ("Hit1", {"kind": "sphere", "radius": 0.05}, 16, [1.2, 2.0]),
        ("Hit2", {"kind": "circle", "radius": 0.08}, 20, [1.4, 1.8]),
        ("Hit3", {"kind": "cone", "angle": 35, "radius": 0.03}, 14, [1.5, 2.4]),
        ("Hit4", {"kind": "hemisphere", "radius": 0.05}, 12, [1.0, 1.8]),
        ("Hit5", {"kind": "sphere", "radius": 0.1, "shell": True}, 24, [0.8, 1.4]),
    ]
    out = []
    for name, shape, count, speed in kinds:
        out.append(node(name, [particles(
            duration=0.3, startLifetime=[0.15, 0.28], startSpeed=speed, startSize=[0.04, 0.09],
            startColor={"min": WHITE, "max": hi}, space="world", drag=2.5, rate=0,
            bursts=[{"time": 0, "count": count}], shape=shape, maxParticles=64,
            sizeOverLifetime=[[0, 1], [1, 0.2]],
            colorOverLifetime=[[0, alpha(WHITE, 1)], [0.5, alpha(body, 0.9)], [1, alpha(body, 0)]])],
            rot=(-90, 0, 0) if shape["kind"] in ("cone", "hemisphere") else None))
    return out


def weapon_tree(name, root_name, body, accent, stand):
    effects_children = [node("Hits", children=hit_particles(body))]
    if stand:
        effects_children.append(node("Sparkle", [particles(
            playOnAwake=True, looping=True, duration=1.0, startLifetime=[0.6, 1.0], startSpeed=[0.05, 0.15],
            startSize=[0.02, 0.05], startColor={"min": WHITE, "max": mix(body, WHITE, 0.5)}, rate=14,
            shape={"kind": "sphere", "radius": 0.32, "shell": True}, maxParticles=40,
            colorOverLifetime=[[0, alpha(WHITE, 0)], [0.3, alpha(WHITE, 1)], [1, alpha(body, 0)]])]))
    else:
        # The cursor's tail: left behind in the world as the weapon moves.
        effects_children.append(node("Trail", [particles(
            playOnAwake=True, looping=True, duration=1.0, startLifetime=0.22, startSpeed=0, startSize=[0.12, 0.18],
            startColor=alpha(body, 0.7), rate=70, space="world", shape={"kind": "sphere", "radius": 0.04},
            maxParticles=40, sizeOverLifetime=[[0, 1], [1, 0]],
            colorOverLifetime=[[0, alpha(mix(body, WHITE, 0.4), 0.8)], [1, alpha(body, 0)]])]))
    model = node("Model", children=weapon_parts(name, body, accent) + [
        part("Halo", "sphere", "Halo", (0, 0, 0.05), radius=0.3, segments=20, rings=10)])
    if stand:
        # The stand turns the record to (16, -90, -90) and spins it about its own z: these
        # turns undo that, so the weapon faces the viewer, lying along the spin axis (up and
        # to the right), and rolls about its length.
        for name_, rot in (("StandD", (0, 0, -74)), ("StandC", (0, 90, 0)), ("StandB", (-16, 0, 0)),
                           ("StandA", (0, 0, 90))):
            model = node(name_, rot=rot, children=[model])
    grand = node("BulletGrandson", children=[node("Effects", children=effects_children), model])
    return {"materials": weapon_materials(body, accent),
            "root": node(root_name, children=[node("BulletChild", children=[grand])])}


# ----------------------------------------------------------------------------- hands
def rot_curve(path, keys):
    return {"path": path, "property": "rotation", "keys": [[t, r3(v)] for t, v in keys]}


SWINGS = {
    1: [(0, (0, 0, 0)), (0.08, (-38, 0, 0)), (0.26, (0, 0, 0))],
    2: [(0, (0, 0, 0)), (0.08, (-20, 0, 32)), (0.26, (0, 0, 0))],
    3: [(0, (0, 0, 0)), (0.08, (-20, 0, -32)), (0.26, (0, 0, 0))],
    4: [(0, (0, 0, 0)), (0.07, (-30, 25, 12)), (0.26, (0, 0, 0))],
    5: [(0, (0, 0, 0)), (0.09, (-12, -40, 0)), (0.26, (0, 0, 0))],
}


def hand_animator():
    clips = {"Idle": {"length": 1.6, "loop": True, "curves": [
        {"path": "BT_HandPoint_001", "property": "position",
         "keys": [[0, [0.05, -0.1, 0.0]], [0.8, [0.05, -0.104, 0.0]], [1.6, [0.05, -0.1, 0.0]]]}]}}
    states = [{"name": "Idle", "clip": "Idle"}]
    transitions = []
    for i, keys in SWINGS.items():
        clips["Attack%d" % i] = {"length": 0.26, "curves": [rot_curve("BT_HandPoint_001/Bone002", keys)]}
        states.append({"name": "Attack%d" % i, "clip": "Attack%d" % i})
        transitions.append({"from": "any", "to": "Attack%d" % i,
                            "conditions": [{"param": "attack", "mode": "equals", "value": i}]})
        transitions.append({"from": "Attack%d" % i, "to": "Idle",
                            "conditions": [{"param": "attack", "mode": "equals", "value": 0}]})
    return {"type": "animator", "parameters": [{"name": "attack", "kind": "int", "default": 0},
                                                {"name": "long", "kind": "bool", "default": False}],
            "clips": clips, "states": states, "defaultState": "Idle", "transitions": transitions}


def hand_tree(wid, weapon, body, accent):
    fingers = []
    for i in range(4):
        x = -0.027 + 0.018 * i
        length = [0.038, 0.044, 0.042, 0.034][i]
        fingers.append(node("Finger%d" % i, [mesh("cylinder", "Skin", radius=0.0085, height=length, segments=10)],
                            pos=(x, 0.045 + length / 2 - 0.01, -0.004), rot=(-18, 0, 0)))
    thumb = node("Thumb", [mesh("cylinder", "Skin", radius=0.01, height=0.04, segments=10)],
                 pos=(-0.043, 0.012, -0.01), rot=(-10, 0, 38))
    palm = node("Palm", [mesh("roundedBox", "Skin", size=[0.075, 0.07, 0.032], radius=0.012, rings=2)],
                pos=(0, 0.012, 0))
    weapon_point = node("BT_WeaponPoint_001", pos=(0, 0.1, 0), children=[
        node("BT_EF_WeaponTrail_001", [particles(
            duration=0.25, startLifetime=[0.12, 0.22], startSpeed=[0.15, 0.35], startSize=[0.008, 0.018],
            startColor={"min": WHITE, "max": mix(body, WHITE, 0.5)}, rate=0, bursts=[{"time": 0, "count": 10}],
            space="world", shape={"kind": "sphere", "radius": 0.01}, maxParticles=24,
            colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(body, 0)]])]),
        node("BT_Weapon", children=[node("EFPoint", pos=(0, 0.0, 0))]),
        node("Trail", [{"type": "trailRenderer", "time": 0.1, "minVertexDistance": 0.004, "width": 0.008,
                        "widthCurve": [[0, 1], [1, 0]],
                        "color": [[0, alpha(mix(body, WHITE, 0.5), 0.9)], [1, alpha(body, 0)]],
                        "emitting": True, "material": "Trail"}])])
    bone3 = node("Bone003", children=[palm, thumb] + fingers + [weapon_point])
    sleeve = node("Sleeve", [mesh("cylinder", "Body", radius=0.034, height=0.16, segments=16)],
                  pos=(0.022, -0.09, 0.01), rot=(0, 0, 14))
    cuff = node("Cuff", [mesh("torus", "Accent", radius=0.034, tube=0.009, segments=16, rings=6)],
                pos=(0.011, -0.02, 0.005), rot=(0, 0, 14))
    # The weapon itself, small, worn on the front of the sleeve: hands of one rarity share the
    # sleeve's colour, so this is what tells them apart at a glance.
    badge = node("WristWeapon", children=[
        part("Backing", "cylinder", "Dark", (0, 0, 0.03), (90, 0, 0), radius=0.36, height=0.04, segments=24),
        part("Rim", "torus", "Accent", (0, 0, 0.01), (90, 0, 0), radius=0.36, tube=0.035, segments=24, rings=6)]
        + weapon_parts(weapon, body, accent), pos=(0.016, -0.075, -0.03), rot=(0, 0, 14), scale=0.15)
    bone2 = node("Bone002", pos=(0, 0, 0), children=[node("Wrist", [mesh("cylinder", "Skin", radius=0.025,
                                                                           height=0.04, segments=12)],
                                                            pos=(0.004, -0.02, 0.004)), sleeve, cuff, badge, bone3])
    # Right of and below the point it follows, so the weapon stays in view above the fingers.
    hp = node("BT_HandPoint_001", pos=(0.05, -0.1, 0), rot=(0, 0, -12), scale=0.6, children=[bone2])
    mats = weapon_materials(body, accent)
    mats.update({"Skin": lit(SKIN), "Trail": additive(WHITE), "Spark": additive(WHITE)})
    # The hand sits a little right of and below the point it follows, so the weapon stays in view.
    root = node("BT_RightHand_%03d" % wid, [hand_animator()], children=[hp])
    return {"materials": mats, "root": root}


# ----------------------------------------------------------------------------- hammer and rock
def hammer_tree():
    strike = {"length": 0.6, "curves": [rot_curve("Arm", [(0, (0, 0, 0)), (0.2, (-55, 0, 0)), (0.34, (32, 0, 0)),
                                                          (0.6, (0, 0, 0))])]}
    idle = {"length": 1.4, "loop": True, "curves": [rot_curve("Arm", [(0, (0, 0, 0)), (0.7, (-4, 0, 0)),
                                                                      (1.4, (0, 0, 0))])]}
    animator = {"type": "animator", "parameters": [{"name": "aniState", "kind": "int", "default": 0}],
                "clips": {"Idle": idle, "Strike": strike},
                "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Strike", "clip": "Strike"}],
                "defaultState": "Idle",
                "transitions": [{"from": "any", "to": "Strike",
                                 "conditions": [{"param": "aniState", "mode": "equals", "value": 1}]},
                                {"from": "Strike", "to": "Idle",
                                 "conditions": [{"param": "aniState", "mode": "equals", "value": 0}]}]}
    arm = node("Arm", pos=(0.25, -0.2, 0.6), children=[
        part("Sleeve", "cylinder", "Sleeve", (0.08, -0.25, 0), (0, 0, 20), radius=0.09, height=0.45, segments=16),
        part("Fist", "roundedBox", "Skin", (0, 0.02, 0), size=[0.16, 0.16, 0.14], radius=0.04, rings=2),
        part("Handle", "cylinder", "Wood", (0, 0.2, 0.0), radius=0.035, height=0.6, segments=12),
        part("Head", "roundedBox", "Metal", (0, 0.5, 0.05), size=[0.42, 0.2, 0.22], radius=0.04, rings=3),
        part("Band", "box", "Gold", (0, 0.5, 0.05), size=[0.08, 0.22, 0.24])])
    return {"materials": {"Skin": lit(SKIN), "Sleeve": lit(BLUE), "Wood": lit(WOOD), "Metal": lit(METAL),
                          "Gold": lit(GOLD)},
            "root": node("BT_RightHand_Hammer1", [animator], children=[arm])}


def rock_tree():
    rnd = random.Random(7)
    crystals = []
    for i in range(7):
        a = i * 360 / 7 + rnd.uniform(-15, 15)
        x, y = math.cos(math.radians(a)) * 0.75, math.sin(math.radians(a)) * 0.55 + 0.1
        # Pointing out of the face the player looks at (−z), leaning away from the centre.
        lean = (-90 + y * 25, 0, -x * 25)
        surface = -1.3 * math.sqrt(max(0.0, 1 - (x / 1.6) ** 2 - (y / 1.2) ** 2)) * 0.9
        crystals.append(part("Crystal%d" % i, "cone", "Crystal" if i % 2 else "Gem", (x, y, surface - 0.25), lean,
                             radius=0.13 + 0.04 * (i % 3), height=0.6 + 0.1 * (i % 2), segments=6))
    return {"materials": {"Rock": lit("#5A5F86"), "RockDark": lit("#3E4366"), "Crystal": lit(CYAN),
                          "Gem": lit(GOLD)},
            "root": node("BT_Diggings_001", children=[
                part("Rock", "sphere", "Rock", (0, 0, 0), scale=[1.6, 1.2, 1.3], radius=1.0, segments=7, rings=5),
                part("Ledge", "sphere", "RockDark", (0.5, -0.5, -0.2), scale=[1, 0.6, 1], radius=0.8, segments=6,
                     rings=4)] + crystals)}


# ----------------------------------------------------------------------------- effects
def fx_root(name, comp, children=None, mats=None):
    m = {"Spark": additive(WHITE)}
    if mats:
        m.update(mats)
    return {"materials": m, "root": node(name, [comp], children=children)}


def flash(color, size=0.7):
    return node("Flash", [particles(duration=0.15, startLifetime=0.12, startSpeed=0, startSize=size,
                                    startColor=alpha(color, 0.8), rate=0, bursts=[{"time": 0, "count": 1}],
                                    shape={"kind": "point"}, maxParticles=2, sizeOverLifetime=[[0, 0.6], [1, 1.2]],
                                    colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(color, 0)]])])


def hit_effect(name, variant, color):
    hi = mix(color, WHITE, 0.6)
    grad = [[0, alpha(WHITE, 1)], [0.4, alpha(color, 0.95)], [1, alpha(color, 0)]]
    common = dict(duration=0.35, rate=0, maxParticles=64, drag=2.0, startColor={"min": WHITE, "max": hi},
                  colorOverLifetime=grad)
    if variant == "a":
        comp = particles(startLifetime=[0.18, 0.3], startSpeed=[1.4, 2.2], startSize=[0.08, 0.16],
                         bursts=[{"time": 0, "count": 26}], shape={"kind": "sphere", "radius": 0.06},
                         sizeOverLifetime=[[0, 1], [1, 0.1]], **common)
        kids = [flash(color, 1.0)]
    elif variant == "b":
        comp = particles(startLifetime=[0.2, 0.26], startSpeed=[1.6, 1.9], startSize=[0.08, 0.12],
                         bursts=[{"time": 0, "count": 26}], shape={"kind": "circle", "radius": 0.12, "shell": True},
                         sizeOverLifetime=[[0, 1], [1, 0.2]], **common)
        kids = [flash(color, 0.8),
                node("Ring", [particles(duration=0.3, startLifetime=0.22, startSpeed=0, startSize=1.2,
                                        startColor=alpha(color, 0.5), rate=0, bursts=[{"time": 0, "count": 1}],
                                        shape={"kind": "point"}, maxParticles=2,
                                        sizeOverLifetime=[[0, 0.3], [1, 1.0]],
                                        colorOverLifetime=[[0, alpha(color, 0.8)], [1, alpha(color, 0)]])])]
    elif variant == "c":
        # Shards thrown upwards: the cone points along +z, so its node is turned up. The
        # instance's own rotation is set on every play, hence a child.
        comp = particles(duration=0.15, startLifetime=0.12, startSpeed=0, startSize=0.9,
                         startColor=alpha(color, 0.8), rate=0, bursts=[{"time": 0, "count": 1}],
                         shape={"kind": "point"}, maxParticles=2, sizeOverLifetime=[[0, 0.6], [1, 1.2]],
                         colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(color, 0)]])
        kids = [node("Shards", [particles(startLifetime=[0.22, 0.34], startSpeed=[1.6, 2.6], startSize=[0.09, 0.16],
                                          startRotation=[0, 360], angularVelocity=[-400, 400], gravity=0.8,
                                          bursts=[{"time": 0, "count": 16}],
                                          shape={"kind": "cone", "angle": 40, "radius": 0.05},
                                          sizeOverLifetime=[[0, 1], [1, 0.3]], **common)], rot=(-90, 0, 0))]
    else:
        comp = particles(startLifetime=[0.16, 0.24], startSpeed=[0.3, 0.6], startSize=[0.28, 0.42],
                         startRotation=[0, 360], bursts=[{"time": 0, "count": 6}],
                         shape={"kind": "sphere", "radius": 0.08}, sizeOverLifetime=[[0, 1.2], [1, 0]], **common)
        kids = [flash(color, 1.0),
                node("Sparks", [particles(startLifetime=[0.15, 0.28], startSpeed=[1.8, 2.4], startSize=[0.05, 0.09],
                                          bursts=[{"time": 0, "count": 14}], shape={"kind": "sphere", "radius": 0.05},
                                          **common)])]
    return fx_root(name, comp, kids)


def coin_effect(name, i):
    colors = [GOLD, "#FFE58A", "#FFB020", "#FFF2C0"]
    shapes = [{"kind": "sphere", "radius": 0.06}, {"kind": "circle", "radius": 0.1, "shell": True},
              {"kind": "cone", "angle": 35, "radius": 0.04}, {"kind": "hemisphere", "radius": 0.06}]
    c = colors[i]
    comp = particles(duration=0.35, startLifetime=[0.18, 0.3], startSpeed=[1.3, 2.0], startSize=[0.05, 0.1],
                     startColor={"min": WHITE, "max": c}, rate=0, bursts=[{"time": 0, "count": 18}],
                     shape=shapes[i], drag=2.0, maxParticles=48, sizeOverLifetime=[[0, 1], [1, 0.2]],
                     colorOverLifetime=[[0, alpha(WHITE, 1)], [0.5, alpha(c, 0.9)], [1, alpha(GOLD, 0)]])
    return fx_root(name, comp, [flash(GOLD, 0.6)])


def money_effect():
    coins = particles(duration=0.5, startLifetime=[0.5, 0.8], startSpeed=[1.2, 2.0], startSize=[0.08, 0.13],
                      startColor={"min": GOLD, "max": "#FFE58A"}, gravity=0.6, rate=0,
                      bursts=[{"time": 0, "count": 10}], shape={"kind": "cone", "angle": 30, "radius": 0.05},
                      startRotation=[0, 360], angularVelocity=[-300, 300], maxParticles=24, drag=0.8,
                      colorOverLifetime=[[0, alpha(GOLD, 1)], [0.7, alpha(GOLD, 1)], [1, alpha(GOLD, 0)]],
                      material="Coin")
    glint = particles(duration=0.3, startLifetime=[0.15, 0.25], startSpeed=[0.8, 1.4], startSize=[0.03, 0.06],
                      startColor={"min": WHITE, "max": GOLD}, rate=0, bursts=[{"time": 0, "count": 12}],
                      shape={"kind": "sphere", "radius": 0.05}, maxParticles=24, drag=2.0,
                      colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(GOLD, 0)]])
    return {"materials": {"Spark": additive(WHITE), "Coin": {"color": WHITE, "shading": "unlit",
                                                             "blend": "transparent"}},
            "root": node("BS_Effect_Money_001", [glint], children=[node("Coins", [coins], rot=(-90, 0, 0))])}


def conversion_effect():
    comp = particles(duration=1.0, startLifetime=[0.4, 0.7], startSpeed=[0.2, 0.6], startSize=[0.06, 0.14],
                     startColor={"min": GOLD, "max": WHITE}, rate=50, shape={"kind": "circle", "radius": 0.6,
                                                                                "shell": True},
                     maxParticles=80, colorOverLifetime=[[0, alpha(WHITE, 0)], [0.2, alpha(GOLD, 1)],
                                                         [1, alpha(GOLD, 0)]])
    return fx_root("BT_UIEF_Conversion_001", comp, [flash(GOLD, 1.4)])


def fireworks_effect(name, a, b, delay):
    shell = particles(looping=True, duration=1.4, startDelay=delay, startLifetime=[0.8, 1.2],
                      startSpeed=[1.8, 2.6], startSize=[0.06, 0.12], startColor={"min": a, "max": b},
                      gravity=0.25, drag=1.2, rate=0, bursts=[{"time": 0, "count": 48}],
                      shape={"kind": "sphere", "radius": 0.1}, maxParticles=160,
                      colorOverLifetime=[[0, alpha(WHITE, 1)], [0.3, alpha(a, 1)], [1, alpha(b, 0)]])
    second = node("Second", [particles(looping=True, duration=1.4, startDelay=delay + 0.7, startLifetime=[0.7, 1.0],
                                       startSpeed=[1.4, 2.0], startSize=[0.05, 0.1], startColor={"min": b, "max": WHITE},
                                       gravity=0.25, drag=1.2, rate=0, bursts=[{"time": 0, "count": 36}],
                                       shape={"kind": "sphere", "radius": 0.1}, maxParticles=120,
                                       colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(b, 0)]])],
                  pos=(1.2, 0.6, 0))
    return fx_root(name, shell, [second])


def diamond_effect():
    comp = particles(duration=0.35, startLifetime=[0.2, 0.35], startSpeed=[1.8, 3.0], startSize=[0.08, 0.16],
                     startColor={"min": CYAN, "max": WHITE}, startRotation=[0, 360], angularVelocity=[-500, 500],
                     gravity=0.8, rate=0, bursts=[{"time": 0, "count": 18}],
                     shape={"kind": "hemisphere", "radius": 0.15}, maxParticles=40, drag=1.5,
                     colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(CYAN, 0)]])
    return fx_root("BT_UIEF_Diamond_001", comp, [flash(CYAN, 1.0)])


def bar_effect():
    comp = particles(looping=True, duration=1.0, startLifetime=[0.4, 0.7], startSpeed=[0.05, 0.2],
                     startSize=[0.05, 0.1], startColor={"min": GOLD, "max": WHITE}, rate=36,
                     shape={"kind": "box", "box": [3.0, 0.05, 0.05]}, maxParticles=60,
                     colorOverLifetime=[[0, alpha(WHITE, 0)], [0.3, alpha(GOLD, 1)], [1, alpha(GOLD, 0)]])
    return fx_root("BT_UIEF_Bar_006", comp)


def weapon_flash_effect():
    comp = particles(playOnAwake=True, looping=True, duration=1.0, startLifetime=[0.1, 0.18],
                     startSpeed=[0.05, 0.15], startSize=[0.015, 0.04], startColor={"min": WHITE, "max": MAGENTA},
                     rate=30, shape={"kind": "sphere", "radius": 0.01}, maxParticles=16,
                     colorOverLifetime=[[0, alpha(WHITE, 1)], [1, alpha(MAGENTA, 0)]])
    arc = node("Arc", [{"type": "lineRenderer", "width": [0.006, 0.0], "color": [[0, alpha(WHITE, 0.9)],
                                                                               [1, alpha(MAGENTA, 0)]],
                        "material": "Spark"},
                       {"type": "lineRebdererAni", "lengthOfLineRenderer": 8, "DingDian": [0, 0.06, 0],
                        "SuiJi": [0.004, 0.004, 0.004], "PingPong": [0.006, 0, 0], "GenSuiSpeed": 12,
                        "RaoDongSpeed": 9, "Follow": True, "DingDianJuli": 0.06}], rot=(-90, 0, 0))
    return fx_root("BT_EF_WeaponFlash_001", comp, [arc])


# ----------------------------------------------------------------------------- textures
def write_png(rel, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(pixel(x, y)))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path = ASSETS / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


TRACK_W = 4.0  # world units across, x 23..27
LANE_LINES = [23.95, 24.65, 25.35, 26.05]


def track_texture(rel, base, line, glow):
    w, h = 128, 64
    b, l, g = hexrgb(base), hexrgb(line), hexrgb(glow)

    def px(x, y):
        u = (x + 0.5) / w
        v = (y + 0.5) / h
        wx = 23.0 + u * TRACK_W
        c = list(b)
        # A soft sheen towards the centre keeps the lanes readable.
        sheen = 1.0 - min(1.0, abs(wx - 25.0) / 2.0) ** 2
        c = [min(255, int(ch + 18 * sheen)) for ch in c]
        d = min(abs(wx - lx) for lx in LANE_LINES)
        if d < 0.03:
            t = 1.0 - d / 0.03
            c = [int(c[i] + (l[i] - c[i]) * 0.75 * t) for i in range(3)]
        edge = min(wx - 23.0, 27.0 - wx)
        if edge < 0.12:
            t = 1.0 - edge / 0.12
            c = [int(c[i] + (g[i] - c[i]) * t) for i in range(3)]
        # One beat bar per repeat: the motion reads even at the far end.
        if v < 0.08:
            t = 1.0 - abs(v - 0.04) / 0.04
            c = [int(c[i] + (l[i] - c[i]) * 0.55 * t) for i in range(3)]
        return (c[0], c[1], c[2], 255)

    write_png(rel, w, h, px)


def sky_texture(rel, top, bottom):
    w, h = 4, 128
    t_, b_ = hexrgb(top), hexrgb(bottom)

    def px(x, y):
        # The picture's first row lands on the quad's lower edge.
        t = 1.0 - y / (h - 1)
        return tuple(int(t_[i] + (b_[i] - t_[i]) * t) for i in range(3)) + (255,)

    write_png(rel, w, h, px)


# ----------------------------------------------------------------------------- scenes
TRACK_LEN = 150.0
TRACK_TILES = 30


def stars(rnd, color_a, color_b):
    groups = []
    for g in range(3):
        kids = []
        for i in range(36):
            x = rnd.uniform(-70, 70)
            y = rnd.uniform(10, 70)
            z = rnd.uniform(0, 40)
            s = rnd.uniform(0.12, 0.3)
            kids.append(node("Star%d" % i, [mesh("sphere", "StarA" if i % 3 else "StarB", radius=1.0, segments=6,
                                                 rings=4)], pos=(x, y, z), scale=s))
        groups.append(node("StarGroup%d" % g, children=kids))
    return node("Stars", children=groups)


def ridges(rnd, kind, mats):
    out = []
    for i in range(8):
        kids = []
        for side in (-1, 1):
            for k in range(2):
                x = side * rnd.uniform(11, 24)
                hgt = rnd.uniform(4, 11) if kind != "city" else rnd.uniform(5, 16)
                wid = rnd.uniform(3, 6)
                z = rnd.uniform(-6, 6)
                m = mats[(i + k) % len(mats)]
                if kind == "city":
                    kids.append(node("Tower%d%d" % (side + 1, k), [mesh("box", m, size=[1, 1, 1])],
                                     pos=(x, hgt / 2 - 0.5, z), scale=[wid * 0.6, hgt, wid * 0.6]))
                    kids.append(node("Light%d%d" % (side + 1, k), [mesh("box", "Window", size=[1, 1, 1])],
                                     pos=(x - side * wid * 0.3, hgt * 0.6, z), scale=[0.08, hgt * 0.6, 0.5]))
                else:
                    kids.append(node("Peak%d%d" % (side + 1, k), [mesh("cone", m, radius=1.0, height=1.0, segments=5)],
                                     pos=(x, hgt / 2 - 0.6, z), scale=[wid, hgt, wid]))
        out.append(node("Ridge%d" % i, children=kids))
    return node("Mountains", children=out)


def scene(name, theme):
    rnd = random.Random(name)
    track_tex = "Textures/Track_%s" % theme["key"]
    sky_tex = "Textures/Sky_%s" % theme["key"]
    mats = {
        "Track": {"color": WHITE, "shading": "unlit", "texture": track_tex, "tiling": [1, TRACK_TILES]},
        "Rail": unlit(theme["rail"]),
        "RailGlow": additive(alpha(theme["rail"], 0.35)),
        "Ground": lit(theme["ground"]),
        "Sky": {"color": WHITE, "shading": "unlit", "texture": sky_tex},
        "StarA": unlit(theme["starA"]),
        "StarB": unlit(theme["starB"]),
        "Far1": lit(theme["far"][0]),
        "Far2": lit(theme["far"][1]),
        "Window": unlit(theme["window"]),
        "Planet": lit(theme["planet"]),
        "PlanetRing": unlit(theme["planetRing"]),
        "Glow": additive(alpha(theme["rail"], 0.12)),
    }
    cc_children = [
        node("ScriptMove", [{"type": "sceneMove", "material": "Track", "starParent": "Stars",
                             "moveTrans": "Mountains", "rate": 0.5, "speed": 8,
                             "tileLength": TRACK_LEN / TRACK_TILES}]),
        node("Track", [mesh("quad", "Track", size=[TRACK_W, TRACK_LEN, 1])], pos=(0, 0.35, TRACK_LEN / 2 - 6),
             rot=(90, 0, 180)),
        node("RailL", [mesh("box", "Rail", size=[0.05, 0.05, TRACK_LEN])], pos=(-2.03, 0.37, TRACK_LEN / 2 - 6)),
        node("RailR", [mesh("box", "Rail", size=[0.05, 0.05, TRACK_LEN])], pos=(2.03, 0.37, TRACK_LEN / 2 - 6)),
        node("RailGlowL", [mesh("box", "RailGlow", size=[0.3, 0.02, TRACK_LEN])], pos=(-2.03, 0.36,
                                                                                     TRACK_LEN / 2 - 6)),
        node("RailGlowR", [mesh("box", "RailGlow", size=[0.3, 0.02, TRACK_LEN])], pos=(2.03, 0.36,
                                                                                     TRACK_LEN / 2 - 6)),
        stars(rnd, theme["starA"], theme["starB"]),
        ridges(rnd, theme["ridge"], ["Far1", "Far2"]),
    ]
    root_children = [
        node("Sky", [mesh("quad", "Sky", size=[700, 260, 1])], pos=(25, 60, 230)),
        node("Ground", [mesh("quad", "Ground", size=[400, 400, 1])], pos=(25, 0, 150), rot=(90, 0, 180)),
        node("Planet", [mesh("sphere", "Planet", radius=1.0, segments=32, rings=16)], pos=theme["planetPos"],
             scale=theme["planetSize"], children=[
                 node("Ring", [mesh("torus", "PlanetRing", radius=1.6, tube=0.05, segments=48, rings=6)],
                      rot=(70, 0, 18), active=theme["ringed"])]),
        node("ColorChange", pos=(25, 0, 0), children=cc_children),
    ]
    write_json("Scenes/%s.json" % name, {"materials": mats, "root": node(name, children=root_children)})
    track_texture(track_tex + ".png", theme["trackBase"], theme["line"], theme["rail"])
    sky_texture(sky_tex + ".png", theme["skyTop"], theme["skyBottom"])


THEMES = {
    # Effect types 1 and 4: a city of towers under a cyan track.
    "BT_Scene_BgLine_003": dict(key="003", trackBase="#1E2A52", line=CYAN, rail="#7FF4FF", ground="#0E1122",
                                starA="#8E97C8", starB="#5FC8E0", far=["#1C2140", "#232A4E"], window="#3A86F0",
                                ridge="city", planet="#2E3A6E", planetRing="#4C5A9A", planetPos=(-10, 48, 190),
                                planetSize=14, ringed=False, skyTop="#070914", skyBottom="#1C2250"),
    # Effect type 2: a ringed planet over a magenta track.
    "BT_Scene_BgLine_004": dict(key="004", trackBase="#35204E", line=MAGENTA, rail="#FF8CF0", ground="#120E22",
                                starA="#B49AD8", starB="#E08FD8", far=["#231A3A", "#2C2148"], window=MAGENTA,
                                ridge="peaks", planet="#5A3C8C", planetRing="#C07CE0", planetPos=(48, 40, 170),
                                planetSize=22, ringed=True, skyTop="#0A0716", skyBottom="#2C1A48"),
    # Effect type 3: mountains at dusk over a gold track.
    "BT_Scene_BgLine_005": dict(key="005", trackBase="#2E2A3A", line=GOLD, rail="#FFE08A", ground="#11131E",
                                starA="#A8AEC8", starB="#FFD98A", far=["#1E2232", "#272C40"], window=GOLD,
                                ridge="peaks", planet="#C8A25A", planetRing="#FFE08A", planetPos=(-30, 26, 200),
                                planetSize=10, ringed=False, skyTop="#080A14", skyBottom="#3A2A3E"),
}


def empty_scene():
    rnd = random.Random("EmptyScene")
    kids = []
    for i in range(60):
        kids.append(node("Star%d" % i, [mesh("sphere", "Star", radius=1.0, segments=6, rings=4)],
                         pos=(25 + rnd.uniform(-60, 60), rnd.uniform(-20, 70), rnd.uniform(60, 120)),
                         scale=rnd.uniform(0.15, 0.35)))
    mats = {"Sky": {"color": WHITE, "shading": "unlit", "texture": "Textures/Sky_Menu"}, "Star": unlit("#7C86F0")}
    write_json("Scenes/EmptyScene.json", {"materials": mats, "root": node("EmptyScene", children=[
        node("Sky", [mesh("quad", "Sky", size=[700, 300, 1])], pos=(25, 30, 230)), node("Stars", children=kids)])})
    sky_texture("Textures/Sky_Menu.png", "#0B0E1C", NIGHT)


# ----------------------------------------------------------------------------- main
def weapon_rows():
    with open(ASSETS / "csv" / "equip_list.csv", newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def main():
    for row in weapon_rows():
        wid = int(row["id"])
        quality = int(row["quality"])
        body = QUALITY.get(quality, GREEN)
        # Legendary weapons carry gold; the rest a lighter tint of their own colour.
        accent = GOLD if row["type"] == "2" else mix(body, WHITE, 0.55)
        base = row["name"][:-2] if row["name"].endswith("01") else row["name"]
        write_json("Prefabs/Equips/%s.json" % row["name"], weapon_tree(base, row["name"], body, accent, False))
        write_json("Prefabs/Equips/%s.json" % row["showName"], weapon_tree(base, row["showName"], body, accent, True))
        write_json("Prefabs/Equips/BT_RightHand_%03d.json" % wid, hand_tree(wid, base, body, accent))
    # Weapons that only the legendary table names (a theme's own thrown model) need one too.
    written = {row["name"] for row in weapon_rows()}
    with open(ASSETS / "csv" / "legendweapon_list.csv", newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            full = row["fullName"]
            if full in written:
                continue
            base = full[:-2] if full.endswith("01") else full
            write_json("Prefabs/Equips/%s.json" % full, weapon_tree(base, full, QUALITY[4], GOLD, False))
    write_json("Prefabs/Equips/BT_RightHand_Hammer1.json", hammer_tree())
    write_json("Prefabs/Models/BT_Diggings_001.json", rock_tree())

    # Each theme's bursts contrast with its track: 005 (theme 1) and 010 (theme 4) play on
    # the cyan track, 004 (theme 2) on the magenta one, 003 (theme 3) on the gold one.
    families = {"005": MAGENTA, "004": CYAN, "003": "#5CF0C0", "010": GOLD}
    for fam, color in families.items():
        for v in "abcd":
            name = "BT_EF_Target_%s%s" % (fam, v)
            write_json("Prefabs/Effects/3DEffect/%s.json" % name, hit_effect(name, v, color))
    for i in range(4):
        name = "BT_EF_TargetGold_%03d" % (i + 1)
        write_json("Prefabs/Effects/3DEffect/%s.json" % name, coin_effect(name, i))
    write_json("Prefabs/Effects/3DEffect/BS_Effect_Money_001.json", money_effect())
    write_json("Prefabs/Effects/3DEffect/BT_UIEF_Conversion_001.json", conversion_effect())
    write_json("Prefabs/Effects/3DEffect/BS_UIEffect_Fireworks_001.json",
               fireworks_effect("BS_UIEffect_Fireworks_001", MAGENTA, GOLD, 0.0))
    write_json("Prefabs/Effects/3DEffect/BS_UIEffect_Fireworks_002.json",
               fireworks_effect("BS_UIEffect_Fireworks_002", CYAN, GREEN, 0.35))
    write_json("Prefabs/Effects/3DEffect/BT_UIEF_Diamond_001.json", diamond_effect())
    write_json("Prefabs/Effects/3DEffect/BT_UIEF_Bar_006.json", bar_effect())
    write_json("Prefabs/Effects/3DEffect/BT_EF_WeaponFlash_001.json", weapon_flash_effect())

    for name, theme in THEMES.items():
        scene(name, theme)
    empty_scene()


if __name__ == "__main__":
    main()
