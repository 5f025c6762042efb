#!/usr/bin/env python3
"""Writes the shipped levels Level_03..Level_20 from the layouts below and lists Level_01..20.

Each level is a row of tiles (10 long, tile k at z = 10k); on a tile stand coins, blocks and
gate pairs, placed through the spawner templates. After writing, run

    build/dev/tools/jetline-level spawn    # places the spawners' objects, writes the saved form
    build/dev/tools/jetline-level balance  # every level against every strategy

(`make_levels.py DIR` writes into another assets folder, to try a change on a copy.)

The curve: Level_01 and Level_02 (laid out by hand) are won by holding the finger down;
from Level_03 on every level has walls in the middle of the track that the starting jet cannot
wear down in time, so a runner who stays in the middle loses and the win needs the damage
gates on the side the level asks for, while the other side holds a wrong gate or a block.

Coordinates (see README, Level design): lanes x = -1, 0, +1; a side block at x = +-1.4 stops
its own lane only; a wall at x = 0 stops every lane; gates stand at x = +-1.25, three quarters
wide, so the runner touches one only by steering to its side. Standard library only.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

SIDE = 1.4
GATE_X = 1.25
GATE_SCALE = [0.75, 1, 1]
COIN_Y = 0.8
WALL_HP = 50
DARK_FLOOR = [0.58, 0.6, 0.66, 1]
# Level_01 and Level_02 are laid out by hand (holding wins them); the script writes the rest.
FIRST_SKILL_LEVEL_RANGE = range(3, 21)


def coin(x, z):
    return ("coin", x, z)


def coins(x, zs=(-4, -2, 0, 2)):
    return [coin(x, z) for z in zs]


def block(x, z, hp):
    return ("block", x, z, hp)


def gate(x, z, kind, value=0):
    return ("gate", x, z, kind, value)


def spawner(item, name):
    kind = item[0]
    if kind == "coin":
        _, x, z = item
        return {"name": name, "template": "templates/CoinSpawner", "position": [x, COIN_Y, z]}
    if kind == "block":
        _, x, z, hp = item
        return {"name": name, "template": "templates/ObstacleSpawner", "position": [x, 0, z],
                "overrides": {"TileObjectsSpawner._hp": hp}}
    _, x, z, door, value = item
    overrides = {"TileObjectsSpawner._doorType": door}
    if door == "DAMAGE":
        overrides["TileObjectsSpawner._damage"] = value
    elif door == "DISTANCE":
        overrides["TileObjectsSpawner._damage"] = 0
        overrides["TileObjectsSpawner._distance"] = value
    else:
        overrides["TileObjectsSpawner._damage"] = 0
    return {"name": name, "template": "templates/DoorSpawner", "position": [x, 0, z], "scale": GATE_SCALE,
            "overrides": overrides}


def label(item):
    kind = item[0]
    if kind == "coin":
        return "Coin"
    if kind == "block":
        return "Block %g" % item[3]
    door, value = item[3], item[4]
    if door == "PEOPLE":
        return "Gate People"
    return "Gate %s %+d" % (door.capitalize(), value)


def level_document(tiles, finish_tile):
    """tiles: a list of item lists, one per tile; the last tile gets the winning row."""
    track = []
    for index, items in enumerate(tiles):
        tile = {"name": "Tile %02d" % index, "template": "templates/Tile"}
        if index:
            tile["position"] = [0, 0, 10 * index]
        if index % 2:
            tile["overrides"] = {"Floor:MeshRenderer.color": DARK_FLOOR}
        children = []
        seen = {}
        for item in items:
            name = label(item)
            seen[name] = seen.get(name, 0) + 1
            children.append(spawner(item, name if seen[name] == 1 else "%s (%d)" % (name, seen[name])))
        if index == finish_tile:
            children.append({"template": "templates/FinishLine"})
        if index == len(tiles) - 1:
            for n, x in enumerate((-SIDE, 0, SIDE), 1):
                children.append(spawner(block(x, -4, WALL_HP), "Wall %d" % n))
        if children:
            tile["children"] = children
        track.append(tile)
    return {"objects": [{"name": "Track", "children": track}]}


def other(side):
    return -side


def skill_level(n):
    """A row of sections; each asks for one side's damage gate before a wall in the middle."""
    sections = 2 + (n - 3) // 3           # 2 at Level_03, 7 at Level_18..20
    gain = 1 + (n - 3) // 4               # the good gate's damage: 1 at Level_03, 5 at Level_19
    # Two coins more in each level of a group of three, so the best run pays more every level.
    tiles = [[], coins(0), coins(0, (-4, -2, 0, 2)[:2 * ((n - 3) % 3)])]
    dps = 1
    for s in range(sections):
        good = -1 if (n + s) % 2 else 1   # the side of the wanted gate changes every section
        bad = other(good)
        choice = [gate(good * GATE_X, 0, "DAMAGE", gain)] + coins(good, (-4, -2))
        # The wrong side: a block too strong to wear down early, a losing gate later on.
        if n < 8 or dps == 1:
            choice.append(block(bad * SIDE, 0, 30 + n))
        else:
            choice.append(gate(bad * GATE_X, 0, "DAMAGE", -gain))
        tiles.append(choice)
        dps += gain
        # A coin run that pays for going back to the middle, and one on the far side later on.
        run = coins(0)
        if n >= 6:
            run += coins(bad, (-4, -2, 0))
        tiles.append(run)
        # The wall: worn down in the ~2.4 s the jet has on it only with every gate so far.
        contact = 2.3
        hp = max(4, int(dps * contact - 1))
        wall = [block(0, 0, hp)] + coins(good, (-4,))
        if n >= 10 and s % 2:
            wall += [block(good * SIDE, 2, max(2, int(gain * 1.5)))]
        tiles.append(wall)
    tiles.append(coins(0) + coins(-1, (-4, -2)) + coins(1, (-4, -2)))
    finish = len(tiles)
    tiles.append(coins(0, (-2, 0, 2)))
    tiles.append(coins(0, (-4, -2)))
    tiles.append([])
    return tiles, finish


def layout(n):
    return skill_level(n)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else ASSETS
    sys.path.insert(0, HERE)
    from json_text import format_json  # the engine's saved form, so the tool has little to redo

    for n in FIRST_SKILL_LEVEL_RANGE:
        tiles, finish = layout(n)
        path = os.path.join(assets, "scenes", "Level_%02d.scene" % n)
        with open(path, "w") as out:
            out.write(format_json(level_document(tiles, finish)))
    scenes_path = os.path.join(assets, "scenes.json")
    with open(scenes_path) as f:
        scenes = json.load(f)["scenes"]
    others = [s for s in scenes if not os.path.basename(s).startswith("Level_")]
    levels = ["scenes/Level_%02d.scene" % n for n in range(1, 21)]
    with open(scenes_path, "w") as f:
        f.write(json.dumps({"scenes": others[:1] + levels + others[1:]}, indent=2) + "\n")


if __name__ == "__main__":
    main()
