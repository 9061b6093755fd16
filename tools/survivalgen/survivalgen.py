#!/usr/bin/env python3
"""Writes the survival wave groups GameResources/Survival/<n>.plist, one file per group, in the
order a survival run plays them, and prints what each group sends.

    python3 tools/survivalgen/survivalgen.py [--print-only]

Each group draws "WavesCount" templates from one of its alternative lists ("Waves", "Waves1", ...)
and then plays all of its "BossWaves"; a template's "Duration" is the wait before the next wave.
The groups rise in strength and bring the bestiary in the order the campaign teaches it.
"""
import argparse
import os
import plistlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "GameResources", "Survival")
UNITS = os.path.join(ROOT, "GameResources", "Units")

# Spawn-entry keys in the files' own words.
KEYS = {"delay": "Delay", "line": "Line", "inside": "Inside", "bar": "StatusBar", "keep": "KeepLine",
        "start": "StartDelay", "min_delay": "MinDelay", "max_delay": "MaxDelay", "inter": "InterDelay",
        "lines": "ForcedLines"}
REAL_KEYS = {"Delay", "StartDelay", "MinDelay", "MaxDelay", "InterDelay"}
LINES = 6


def _entry(kind, keys):
    unit_type, _, skin = kind.rpartition("/")
    entry = {"Type": unit_type or "Monsters", "Skin": skin}
    for name, value in keys.items():
        key = KEYS[name]
        entry[key] = round(float(value), 3) if key in REAL_KEYS else value
    return entry


def one(kind, delay, line, **keys):
    """One monster, `delay` seconds into the wave, on logical line `line`."""
    assert 0 <= line < LINES, (kind, line)
    return _entry(kind, {"delay": delay, "line": line, **keys})


def pack(kind, low, high, max_delay, **keys):
    """`low`..`high` monsters, each within `max_delay` seconds of the wave's start (plus "start")."""
    assert 1 <= low <= high, (kind, low, high)
    # No other key of a group reaches its monsters.
    assert set(keys) <= {"start", "min_delay", "inter", "lines"}, (kind, keys)
    for line in str(keys.get("lines", "0")).split(","):
        assert 0 <= int(line) < LINES, (kind, keys["lines"])
    entry = _entry(kind, {"max_delay": max_delay, **keys})
    entry["MinCount"] = low
    entry["MaxCount"] = high
    return entry


def rush(kind, count, start, spacing, line):
    """`count` monsters one after another down physical line `line` (a group cannot keep its line)."""
    return [one(kind, start + i * spacing, line, keep=True) for i in range(count)]


def wave(duration, *entries):
    return {"ArrayEnemy": list(entries), "Duration": float(duration)}


GIANT = "Bosses/StoneGiant"

# Group 0: the first walkers (zombies, ghouls, spiderlings, one brood) and the first spitter.
GROUP_0 = {
    "Waves": [
        wave(12, pack("Zombie", 2, 3, 3)),
        wave(14, pack("Zombie", 3, 4, 4), one("Ghoul", 3, 2)),
        wave(12, pack("Spiderling", 3, 5, 3)),
        wave(15, one("Zombie", 0.5, 1), one("Zombie", 1.5, 3), one("Zombie", 2.5, 5), one("Ghoul", 4, 0)),
        wave(16, pack("Zombie", 2, 4, 3, lines="0,2,4"), one("Spiderling", 2, 1, inside=True)),
        wave(18, one("Brood", 1, 2, bar=True), pack("Spiderling", 1, 2, 2)),
        wave(14, pack("Ghoul", 2, 3, 4, inter=1)),
        wave(15, one("Spitter", 1, 3), pack("Zombie", 2, 3, 3)),
    ],
    "Waves1": [
        wave(20, pack("Zombie", 4, 6, 5, start=1, inter=1.5)),
        wave(18, pack("Spiderling", 4, 6, 4, lines="1,3,5")),
        wave(20, one("Guard", 1, 2), pack("Zombie", 2, 3, 3)),
        wave(18, pack("Ghoul", 2, 3, 3, inter=1), one("Spiderling", 2, 4, inside=True)),
        wave(16, one("Spitter", 1, 1), one("Spitter", 3, 4), pack("Zombie", 1, 2, 2)),
    ],
    "WavesCount": 4,
}

# Group 1: troops of guards, broods and their spiderlings, spitters behind the walkers; an ogre
# leads the boss wave.
GROUP_1 = {
    "Waves": [
        wave(20, pack("Ghoul", 3, 4, 5), one("Brood", 2, 3, bar=True)),
        wave(22, one("Guard", 1, 1), one("Guard", 2, 4), pack("Spiderling", 3, 5, 4)),
        wave(20, pack("Zombie", 5, 7, 6, inter=0.5), one("Ghoul", 5, 0)),
        wave(24, one("Brood", 1, 1, bar=True), one("Brood", 3, 5, bar=True)),
        wave(22, pack("Guard", 2, 3, 4), pack("Zombie", 2, 3, 3, lines="0,5")),
        wave(20, pack("Spitter", 2, 3, 3), pack("Zombie", 3, 4, 3, start=1)),
    ],
    "Waves1": [
        wave(22, pack("Guard", 3, 3, 2, lines="1,2,3"), pack("Spitter", 1, 2, 3, start=2)),
        wave(20, pack("Spitter", 2, 3, 3, lines="0,4"), pack("Ghoul", 2, 3, 4), one("Zombie", 1, 2)),
        wave(24, one("Brood", 1, 2, bar=True), pack("Zombie", 4, 5, 4), one("Spitter", 4, 5)),
        wave(20, pack("Spiderling", 5, 7, 4, inter=0.5), one("Guard", 2, 3)),
        wave(22, pack("Zombie", 5, 6, 5), pack("Ghoul", 1, 2, 3, start=3)),
    ],
    "WavesCount": 5,
    "BossWaves": [
        wave(30, one("Brood", 1, 2, inside=True, bar=True), one("Guard", 2, 3, bar=True),
             pack("Spiderling", 4, 6, 5), one("Ogre", 6, 1, bar=True)),
    ],
}

# Group 2: teleporting blinkers and wisps that cast on the move among spitters and walkers.
GROUP_2 = {
    "Waves": [
        wave(20, one("Blinker", 1, 3), one("Blinker", 4, 1), pack("Zombie", 3, 4, 3)),
        wave(20, one("Wisp", 1, 2), pack("Spitter", 2, 3, 3), pack("Zombie", 2, 3, 3, start=2)),
        wave(22, pack("Blinker", 2, 3, 3), pack("Spiderling", 3, 4, 3, start=2), pack("Zombie", 2, 3, 3)),
        wave(22, one("Wisp", 1, 4), one("Wisp", 3, 1), pack("Ghoul", 3, 4, 4)),
        wave(24, one("Ogre", 1, 2, bar=True), pack("Blinker", 1, 2, 3, start=3), pack("Zombie", 3, 4, 3)),
        wave(20, pack("Guard", 3, 3, 2, lines="2,3,4"), one("Wisp", 2, 0), pack("Spitter", 1, 2, 2)),
    ],
    "Waves1": [
        wave(22, pack("Blinker", 3, 4, 4, inter=0.5), pack("Zombie", 3, 4, 3)),
        wave(22, pack("Wisp", 2, 3, 3), pack("Spitter", 2, 3, 3, start=1), pack("Ghoul", 2, 2, 3)),
        wave(24, one("Ogre", 1, 4, bar=True), pack("Wisp", 1, 2, 3), pack("Ghoul", 2, 3, 3)),
        wave(20, pack("Spitter", 3, 4, 3, lines="0,2,5"), pack("Blinker", 1, 2, 3, start=2), pack("Zombie", 2, 3, 3)),
        wave(24, one("Brood", 1, 1, bar=True), one("Brood", 2, 4, bar=True), pack("Blinker", 2, 2, 3)),
    ],
    "WavesCount": 5,
    "BossWaves": [
        wave(30, one("Ogre", 1, 1, bar=True), one("Ogre", 4, 4, bar=True), pack("Blinker", 3, 4, 4, start=2),
             pack("Wisp", 2, 2, 3, start=5)),
    ],
}

# Group 3: bombers that burst at the wall, with ogres and guards to hold the fire.
GROUP_3 = {
    "Waves": [
        wave(20, pack("Bomber", 2, 3, 3), pack("Zombie", 4, 5, 4)),
        wave(22, one("Ogre", 1, 2, bar=True), pack("Bomber", 3, 4, 3, start=2)),
        wave(22, pack("Guard", 3, 3, 2, lines="0,1,2"), pack("Bomber", 2, 3, 3, start=3, lines="3,4,5")),
        wave(22, pack("Bomber", 4, 5, 4, inter=0.5), pack("Spitter", 2, 3, 3)),
        wave(24, pack("Blinker", 2, 3, 3), pack("Bomber", 2, 3, 3, start=2), one("Ogre", 4, 3, bar=True)),
        wave(22, pack("Wisp", 2, 2, 3), pack("Bomber", 3, 4, 3), pack("Ghoul", 2, 3, 3)),
    ],
    "Waves1": [
        wave(22, pack("Bomber", 5, 6, 4, lines="0,1,2,3,4,5"), one("Spitter", 2, 2)),
        wave(24, one("Ogre", 1, 1, bar=True), one("Ogre", 3, 4, bar=True), pack("Zombie", 4, 5, 4)),
        wave(22, pack("Spitter", 3, 4, 3), pack("Bomber", 3, 4, 3, start=2)),
        wave(24, one("Brood", 1, 2, bar=True), pack("Bomber", 3, 4, 3), pack("Blinker", 2, 2, 3)),
        wave(22, pack("Guard", 3, 3, 2, lines="3,4,5"), pack("Spiderling", 5, 6, 4), pack("Bomber", 2, 2, 2)),
    ],
    "WavesCount": 5,
    "BossWaves": [
        wave(32, one("Ogre", 1, 1, bar=True), one("Ogre", 3, 4, bar=True), pack("Bomber", 5, 6, 4, start=3),
             pack("Spitter", 2, 3, 3)),
    ],
}

# Group 4: shamans who ward the others and brood mothers who call up spiderlings.
GROUP_4 = {
    "Waves": [
        wave(22, one("Shaman", 1, 3, bar=True), pack("Zombie", 5, 6, 4), pack("Spitter", 1, 2, 2)),
        wave(24, one("BroodMother", 1, 2, bar=True), pack("Bomber", 3, 4, 3, start=2)),
        wave(24, one("Shaman", 1, 1), one("Ogre", 2, 3, bar=True), pack("Ghoul", 3, 4, 3)),
        wave(24, one("BroodMother", 1, 4, bar=True), pack("Spitter", 2, 3, 3), pack("Blinker", 2, 2, 3)),
        wave(22, one("Shaman", 1, 4), pack("Guard", 3, 3, 2, lines="1,2,3"), pack("Bomber", 2, 3, 3, start=3)),
        wave(24, pack("Wisp", 2, 3, 3), one("Shaman", 2, 0), pack("Zombie", 5, 6, 4)),
    ],
    "Waves1": [
        wave(24, one("Shaman", 1, 2), one("Shaman", 3, 4), pack("Bomber", 4, 5, 4)),
        wave(26, one("BroodMother", 1, 1, bar=True), one("BroodMother", 4, 4, bar=True)),
        wave(24, one("Ogre", 1, 2, bar=True), one("Shaman", 2, 3), pack("Spitter", 3, 4, 3)),
        wave(24, one("BroodMother", 1, 3, bar=True), pack("Zombie", 5, 6, 4), pack("Wisp", 1, 2, 3)),
        wave(22, pack("Blinker", 3, 4, 3), one("Shaman", 2, 5), pack("Bomber", 3, 3, 3, start=2)),
    ],
    "WavesCount": 5,
    "BossWaves": [
        wave(34, one("BroodMother", 1, 1, bar=True), one("BroodMother", 3, 4, bar=True), one("Shaman", 2, 2),
             one("Ogre", 5, 3, bar=True), pack("Bomber", 3, 4, 3, start=6), pack("Ghoul", 3, 4, 3, start=8)),
    ],
}

# Group 5: the stone giant and everything the bestiary has. Its boss waves are built to break the
# wall: giants and files of bombers go for one wall part (lines 0 and 1), faster than it can be
# repaired, so a run ends there in defeat unless the hero holds them all off.
GROUP_5 = {
    "Waves": [
        wave(24, pack("Ogre", 2, 2, 3), pack("Bomber", 4, 5, 4), one("Shaman", 1, 3)),
        wave(24, one("BroodMother", 1, 2, bar=True), pack("Blinker", 3, 4, 3), pack("Spitter", 3, 4, 3)),
        wave(24, pack("Guard", 3, 3, 2, lines="0,1,2"), pack("Guard", 3, 3, 2, start=4, lines="3,4,5"),
             one("Shaman", 2, 2)),
        wave(26, pack("Wisp", 3, 4, 3), pack("Zombie", 6, 8, 5), one("Ogre", 3, 1, bar=True)),
        wave(24, pack("Bomber", 6, 7, 4, inter=0.3), pack("Spitter", 2, 3, 2), one("Brood", 1, 4, bar=True)),
    ],
    "Waves1": [
        wave(26, pack("Ogre", 2, 3, 4), pack("Ghoul", 4, 5, 4), one("Shaman", 2, 2)),
        wave(24, one("BroodMother", 1, 1, bar=True), one("BroodMother", 3, 4, bar=True), pack("Bomber", 4, 5, 4)),
        wave(24, pack("Blinker", 4, 5, 4), pack("Wisp", 2, 3, 3), pack("Spitter", 2, 3, 3)),
        wave(24, pack("Zombie", 8, 10, 6, inter=0.3), pack("Spiderling", 5, 6, 4), one("Shaman", 3, 3)),
    ],
    "WavesCount": 4,
    "BossWaves": [
        wave(40, one(GIANT, 1, 2, keep=True, bar=True), pack("Spitter", 3, 4, 3), pack("Zombie", 5, 6, 5, start=6),
             one("Shaman", 8, 4), *rush("Bomber", 8, 14, 0.4, 3)),
        wave(60, *rush(GIANT, 4, 1, 1.5, 0), one(GIANT, 4, 1, keep=True, bar=True), one("BroodMother", 4, 3, bar=True),
             *rush("Ogre", 3, 10, 1, 1), *rush("Bomber", 10, 6, 0.3, 1), *rush("Bomber", 10, 18, 0.3, 0),
             pack("Spitter", 4, 5, 4, start=8)),
    ],
}

GROUPS = [GROUP_0, GROUP_1, GROUP_2, GROUP_3, GROUP_4, GROUP_5]


def max_health(entry):
    path = os.path.join(UNITS, entry["Type"], entry["Skin"] + ".plist")
    with open(path, "rb") as prefab:
        return float(plistlib.load(prefab).get("Health", {}).get("MaxHealth", 0))


def expected_count(entry):
    return (entry["MinCount"] + entry["MaxCount"]) / 2 if "MaxCount" in entry else 1


def template_health(template):
    return sum(expected_count(e) * max_health(e) for e in template["ArrayEnemy"])


def lists_of(group):
    keys = ["Waves"]
    while f"Waves{len(keys)}" in group:
        keys.append(f"Waves{len(keys)}")
    return keys


def kinds_of(template):
    return {entry["Type"] + "/" + entry["Skin"] for entry in template["ArrayEnemy"]}


def certain_kinds(group):
    """The kinds every draw of the group meets: those of its boss waves, and those a list holds in
    more templates than the draw leaves out, in every alternative list."""
    count = group.get("WavesCount", 5)
    certain = None
    for key in lists_of(group):
        templates = group[key]
        kinds = {kind for template in templates for kind in kinds_of(template)}
        held = {kind for kind in kinds if sum(kind in kinds_of(t) for t in templates) > len(templates) - count}
        certain = held if certain is None else certain & held
    for template in group.get("BossWaves", []):
        certain |= kinds_of(template)
    return certain


def bestiary():
    return {f"{folder}/{name[:-6]}" for folder in ("Monsters", "Bosses")
            for name in os.listdir(os.path.join(UNITS, folder)) if name.endswith(".plist")}


def check(index, group):
    for key in lists_of(group):
        assert group.get("WavesCount", 5) <= len(group[key]), f"group {index}: {key} is too short"
    for key, templates in group.items():
        for number, template in enumerate(templates if isinstance(templates, list) else []):
            for entry in template["ArrayEnemy"]:
                last = entry.get("StartDelay", 0) + entry.get("MaxDelay", 0) + entry.get("Delay", 0)
                # The next wave comes after "Duration": a monster still waiting would join it.
                assert last < template["Duration"], f"group {index}: {key}/{number} spawns after its duration"


def describe(index, group, met):
    templates = [t for key in lists_of(group) for t in group[key]]
    health = sum(template_health(t) for t in templates) / len(templates)
    bosses = group.get("BossWaves", [])
    boss = f", {len(bosses)} boss waves of {sum(template_health(t) for t in bosses):.0f}" if bosses else ""
    certain = certain_kinds(group)
    possible = {kind for value in group.values() if isinstance(value, list) for t in value for kind in kinds_of(t)}
    new = sorted(kind.split("/")[1] for kind in certain - met)
    maybe = sorted(kind.split("/")[1] for kind in possible - certain - met)
    sizes = "/".join(str(len(group[key])) for key in lists_of(group))
    return (f"group {index}: {group.get('WavesCount', 5)} of {sizes} templates, {health:.0f} health a wave{boss}; "
            f"always meets {', '.join(new) or 'nothing new'}" + (f", may meet {', '.join(maybe)}" if maybe else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--print-only", action="store_true", help="describe the groups without writing")
    args = parser.parse_args()
    met = set()
    for index, group in enumerate(GROUPS):
        check(index, group)
        if not args.print_only:
            with open(os.path.join(OUT, f"{index}.plist"), "wb") as out:
                plistlib.dump(group, out)
        print(describe(index, group, met))
        met |= certain_kinds(group)
    missing = bestiary() - met
    assert not missing, f"a survival run may never meet {sorted(missing)}"


if __name__ == "__main__":
    main()
