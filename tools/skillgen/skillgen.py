#!/usr/bin/env python3
"""Writes the skill files (GameResources/Skills/<Hero>/*.plist, GameResources/Skills/Wall/*.plist)
and their texts (GameResources/Localization/<language>/Skills.plist) from the tables below.

Usage: python3 tools/skillgen/skillgen.py [GameResources directory]
Every file is rebuilt from the tables, so edit this script, not the skill files. Icons are frames of
"Images/Skills" (tools/artgen/manifest.json); rebuild them with
`python3 tools/artgen/artgen.py --only Images/Skills`.

Each skill is a list of levels from 0. Level 0 gives nothing; level i gives the effects the table
builds for it, costs coins rising level by level and, at the top level, gems. A skill after the
first of its branch needs the one before it: level i asks for that skill at level min(i, its top).
"""
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "GameResources"))

COIN_COSTS = [150, 300, 500, 800, 1200]  # level 1, 2, ... (the top level is paid in gems)
GEM_COSTS = {2: 3, 3: 4, 5: 6}  # top level -> gems


# --- Effect builders: each takes the level (1 or more) ---------------------------------------

def modifier(attribute, values, kind="Summand", component=None):
    def build(level):
        effect = {"Class": "Modifier", "Attribute": attribute, "Type": kind, "Value": float(values[level - 1])}
        if component:
            effect["Component"] = component
        return [effect]
    build.effect_name = "Modifier" + (component or "") + attribute
    return build


def wall(inner):
    def build(level):
        return [{"Class": "Wall", "Effect": inner(level)[0]}]
    build.effect_name = "WallEffect/" + inner.effect_name
    return build


def grant(spell, spell_levels, bonus=None):
    """Grants `spell` at spell_levels[level - 1]; `bonus` adds a lasting modifier from the level
    where the spell has no higher level left."""
    def build(level):
        effects = [{"Class": "GrantSpell", "SpellName": spell, "Level": spell_levels[level - 1]}]
        if bonus and level > len(set(spell_levels)):
            effects += bonus(level - len(set(spell_levels)))
        return effects
    build.effect_name = "GrantSpell"
    return build


def reward_chance(values):
    def build(level):
        return [{"Class": "RewardChance", "Type": "Summand", "Value": float(values[level - 1])}]
    build.effect_name = "RewardChance"
    return build


# --- Description arguments -----------------------------------------------------------------

def percent(effect, key="Value"):
    return {"Effect": effect.effect_name, "Key": key, "ToPercent": True, "Default": "0"}


def plain(effect, key="Value"):
    return {"Effect": effect.effect_name, "Key": key, "Default": "0"}


def based(effect, base, key="Value"):
    return {"Effect": effect.effect_name, "Key": key, "ToPercent": True, "BaseValue": float(base),
            "Default": str(base)}


# --- The skills ----------------------------------------------------------------------------

class Skill:
    def __init__(self, name, top, effect, args, icon, texts, extra_requirements=None, unavailable=None):
        self.name = name          # "Witcher/Marksman"
        self.top = top            # highest level (3 or 5)
        self.effect = effect      # builder: level -> effect list
        self.args = args          # description arguments
        self.icon = icon          # frame name in Images/Skills
        self.texts = texts        # {"en": (name, description), "ru": (...)}
        self.extra_requirements = extra_requirements or {}  # level -> extra requirement list
        self.unavailable = unavailable  # a level that cannot be had (shown only)


def hero_skills(hero):
    s = []
    if hero == "Witcher":
        damage = modifier("Damage", [2, 4, 6, 8, 10])
        physical = modifier("DamagePhysical", [3, 6, 10])
        critical = modifier("CriticalChance", [0.05, 0.1, 0.15])
        health = modifier("MaxHealth", [15, 30, 45, 60, 80], component="Health")
        speed = modifier("AttackSpeed", [0.08, 0.16, 0.25], "Multiplier", "Weapon")
        stonework = wall(modifier("Armor", [2, 4, 6], component="Health"))
        slow = grant("SlowTime", [1, 2, 2], modifier("CriticalChance", [0.05]))
        mend = grant("Repair", [1, 2, 2], modifier("MaxHealth", [20], component="Health"))
        luck = reward_chance([0.05, 0.1, 0.15])
        s += [
            [Skill("Witcher/Marksman", 5, damage, [plain(damage)], "skill_witcher_marksman.png",
                   {"en": ("Marksman", "Every arrow deals %1 more damage."),
                    "ru": ("Меткий стрелок", "Каждая стрела наносит на %1 больше урона.")}),
             Skill("Witcher/Piercing", 3, physical, [plain(physical)], "skill_witcher_piercing.png",
                   {"en": ("Piercing Heads", "Physical hits deal %1 more damage."),
                    "ru": ("Бронебойные наконечники", "Физические удары наносят на %1 больше урона.")}),
             Skill("Witcher/Hawkeye", 3, critical, [percent(critical)], "skill_witcher_hawkeye.png",
                   {"en": ("Hawkeye", "Critical hit chance +%1%."),
                    "ru": ("Соколиный глаз", "Шанс критического удара +%1%.")})],
            [Skill("Witcher/Toughness", 5, health, [plain(health)], "skill_witcher_toughness.png",
                   {"en": ("Toughness", "Health +%1."), "ru": ("Стойкость", "Здоровье +%1.")}),
             Skill("Witcher/Quickdraw", 3, speed, [percent(speed)], "skill_witcher_quickdraw.png",
                   {"en": ("Quickdraw", "Attack speed +%1%."), "ru": ("Быстрая рука", "Скорость атаки +%1%.")}),
             Skill("Witcher/Stonework", 3, stonework, [plain(stonework)], "skill_witcher_stonework.png",
                   {"en": ("Stonework", "Every part of the wall gains %1 armour."),
                    "ru": ("Каменщик", "Каждая часть стены получает %1 брони.")},
                   extra_requirements={1: [{"Class": "Skill", "Skill": "Wall/Bulwark", "Level": 1}]})],
            [Skill("Witcher/TimeWarp", 3, slow, [plain(slow, "LevelSpell")], "skill_witcher_timewarp.png",
                   {"en": ("Time Warp", "Grants the Slow Time spell, level %1."),
                    "ru": ("Искажение времени", "Даёт заклинание «Замедление», уровень %1.")}),
             Skill("Witcher/Mending", 3, mend, [plain(mend, "LevelSpell")], "skill_witcher_mending.png",
                   {"en": ("Mending", "Grants the Repair spell, level %1."),
                    "ru": ("Починка", "Даёт заклинание «Ремонт», уровень %1.")}),
             Skill("Witcher/Fortune", 3, luck, [percent(luck)], "skill_witcher_fortune.png",
                   {"en": ("Fortune", "Reward chance +%1%."), "ru": ("Удача", "Шанс награды +%1%.")},
                   unavailable=3)],
        ]
    elif hero == "Gnome":
        damage = modifier("Damage", [3, 6, 9, 12, 15])
        fire = modifier("DamageFire", [4, 8, 12])
        critical = modifier("CriticalChance", [0.04, 0.08, 0.12])
        health = modifier("MaxHealth", [0.1, 0.2, 0.3, 0.4, 0.5], "Multiplier", "Health")
        speed = modifier("AttackSpeed", [0.06, 0.12, 0.2], "Multiplier", "Weapon")
        masonry = wall(modifier("MaxHealth", [25, 50, 75], component="Health"))
        fury = grant("Fury", [1, 2, 2], modifier("Damage", [5]))
        mend = grant("Repair", [1, 2, 2], modifier("MaxHealth", [0.1], "Multiplier", "Health"))
        luck = reward_chance([0.04, 0.08, 0.12])
        s += [
            [Skill("Gnome/Blasting", 5, damage, [plain(damage)], "skill_gnome_blasting.png",
                   {"en": ("Blasting Powder", "Every shot deals %1 more damage."),
                    "ru": ("Взрывной порох", "Каждый выстрел наносит на %1 больше урона.")}),
             Skill("Gnome/Incendiary", 3, fire, [plain(fire)], "skill_gnome_incendiary.png",
                   {"en": ("Incendiary Shells", "Fire hits deal %1 more damage."),
                    "ru": ("Зажигательные снаряды", "Огненные удары наносят на %1 больше урона.")}),
             Skill("Gnome/Shrapnel", 3, critical, [percent(critical)], "skill_gnome_shrapnel.png",
                   {"en": ("Shrapnel", "Critical hit chance +%1%."), "ru": ("Шрапнель", "Шанс критического удара +%1%.")})],
            [Skill("Gnome/Stout", 5, health, [based(health, 100)], "skill_gnome_stout.png",
                   {"en": ("Stout", "Health %1% of the usual."), "ru": ("Крепыш", "Здоровье %1% от обычного.")}),
             Skill("Gnome/Reloader", 3, speed, [percent(speed)], "skill_gnome_reloader.png",
                   {"en": ("Quick Reload", "Attack speed +%1%."),
                    "ru": ("Быстрая перезарядка", "Скорость атаки +%1%.")}),
             Skill("Gnome/Mortar", 3, masonry, [plain(masonry)], "skill_gnome_mortar.png",
                   {"en": ("Mortar", "Every part of the wall gains %1 health."),
                    "ru": ("Раствор", "Каждая часть стены получает %1 здоровья.")},
                   extra_requirements={1: [{"Class": "Skill", "Skill": "Wall/Masonry", "Level": 1}]})],
            [Skill("Gnome/Rage", 3, fury, [plain(fury, "LevelSpell")], "skill_gnome_rage.png",
                   {"en": ("Battle Rage", "Grants the Fury spell, level %1."),
                    "ru": ("Боевая ярость", "Даёт заклинание «Ярость», уровень %1.")}),
             Skill("Gnome/Tinker", 3, mend, [plain(mend, "LevelSpell")], "skill_gnome_tinker.png",
                   {"en": ("Tinker", "Grants the Repair spell, level %1."),
                    "ru": ("Мастер на все руки", "Даёт заклинание «Ремонт», уровень %1.")}),
             Skill("Gnome/Prospector", 3, luck, [percent(luck)], "skill_gnome_prospector.png",
                   {"en": ("Prospector", "Reward chance +%1%."), "ru": ("Старатель", "Шанс награды +%1%.")},
                   unavailable=3)],
        ]
    else:  # Wizard
        damage = modifier("Damage", [2, 4, 6, 8, 10])
        magic = modifier("DamageMagical", [4, 8, 12])
        critical = modifier("CriticalChance", [0.05, 0.1, 0.15])
        health = modifier("MaxHealth", [10, 20, 30, 40, 50], component="Health")
        speed = modifier("AttackSpeed", [0.1, 0.2, 0.3], "Multiplier", "Weapon")
        wards = wall(modifier("Resistance", [5, 10, 15], component="Health"))
        lightning = grant("Lightning", [1, 2, 2], modifier("DamageMagical", [5]))
        meteor = grant("Meteor", [1, 2, 2], modifier("DamageFire", [5]))
        luck = reward_chance([0.05, 0.1, 0.15])
        s += [
            [Skill("Wizard/Starfall", 3, meteor, [plain(meteor, "LevelSpell")], "skill_wizard_starfall.png",
                   {"en": ("Starfall", "Grants the Meteor spell, level %1."),
                    "ru": ("Звездопад", "Даёт заклинание «Метеор», уровень %1.")}),
             Skill("Wizard/Arcana", 3, magic, [plain(magic)], "skill_wizard_arcana.png",
                   {"en": ("Arcana", "Magical hits deal %1 more damage."),
                    "ru": ("Тайное знание", "Магические удары наносят на %1 больше урона.")}),
             Skill("Wizard/Stormcall", 3, lightning, [plain(lightning, "LevelSpell")], "skill_wizard_stormcall.png",
                   {"en": ("Stormcall", "Grants the Lightning spell, level %1."),
                    "ru": ("Зов бури", "Даёт заклинание «Молния», уровень %1.")})],
            [Skill("Wizard/Focus", 5, damage, [plain(damage)], "skill_wizard_focus.png",
                   {"en": ("Focus", "Every bolt deals %1 more damage."),
                    "ru": ("Сосредоточение", "Каждый заряд наносит на %1 больше урона.")}),
             Skill("Wizard/Insight", 3, critical, [percent(critical)], "skill_wizard_insight.png",
                   {"en": ("Insight", "Critical hit chance +%1%."), "ru": ("Прозрение", "Шанс критического удара +%1%.")}),
             Skill("Wizard/Haste", 3, speed, [percent(speed)], "skill_wizard_haste.png",
                   {"en": ("Haste", "Attack speed +%1%."), "ru": ("Ускорение", "Скорость атаки +%1%.")})],
            [Skill("Wizard/Vitality", 5, health, [plain(health)], "skill_wizard_vitality.png",
                   {"en": ("Vitality", "Health +%1."), "ru": ("Живучесть", "Здоровье +%1.")}),
             Skill("Wizard/Wards", 3, wards, [plain(wards)], "skill_wizard_wards.png",
                   {"en": ("Warding Runes", "Every part of the wall resists %1% of magic."),
                    "ru": ("Охранные руны", "Каждая часть стены отражает %1% магии.")},
                   extra_requirements={1: [{"Class": "Skill", "Skill": "Wall/Wards", "Level": 1}]}),
             Skill("Wizard/Alchemy", 3, luck, [percent(luck)], "skill_wizard_alchemy.png",
                   {"en": ("Alchemy", "Reward chance +%1%."), "ru": ("Алхимия", "Шанс награды +%1%.")},
                   unavailable=3)],
        ]
    # A hero starts in its spell branch: its first skill grants a spell and changes no statistic.
    if hero != "Wizard":
        s = s[2:] + s[:2]
    return s


def wall_skills():
    health = modifier("MaxHealth", [50, 100, 150, 200, 250], component="Health")
    armor = modifier("Armor", [2, 4, 6], component="Health")
    resistance = modifier("Resistance", [5, 10, 20], component="Health")
    return [[
        Skill("Wall/Masonry", 5, health, [plain(health)], "skill_wall_masonry.png",
              {"en": ("Masonry", "Every part of the wall gains %1 health."),
               "ru": ("Кладка", "Каждая часть стены получает %1 здоровья.")}),
        Skill("Wall/Bulwark", 3, armor, [plain(armor)], "skill_wall_bulwark.png",
              {"en": ("Bulwark", "Every part of the wall gains %1 armour."),
               "ru": ("Бастион", "Каждая часть стены получает %1 брони.")}),
        Skill("Wall/Wards", 3, resistance, [plain(resistance)], "skill_wall_wards.png",
              {"en": ("Wall Wards", "Every part of the wall resists %1% of magic."),
               "ru": ("Обереги стены", "Каждая часть стены отражает %1% магии.")}),
    ]]


# --- Writing -------------------------------------------------------------------------------

def cost(skill, level):
    if level == skill.top:
        return {"Currency": "Gems", "Amount": GEM_COSTS[skill.top]}
    return {"Currency": "Coins", "Amount": COIN_COSTS[level - 1]}


def skill_file(skill, previous):
    levels = [{}]
    for level in range(1, skill.top + 1):
        info = {"Effects": skill.effect(level), "Cost": cost(skill, level)}
        requirements = []
        if previous:
            requirements.append({"Class": "Skill", "Skill": previous.name, "Level": min(level, previous.top)})
        requirements += skill.extra_requirements.get(level, [])
        if skill.unavailable == level:
            requirements.append({"Class": "Unavailable"})
        if requirements:
            info["Requirements"] = requirements
        levels.append(info)
    return {"Icon": skill.icon, "Levels": levels, "DescriptionArgs": skill.args}


def write_plist(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def all_skills():
    branches = []
    for hero in ("Witcher", "Gnome", "Wizard"):
        branches += hero_skills(hero)
    return branches + wall_skills()


def main(argv):
    resources = argv[0] if argv else RESOURCES
    texts = {"en": {}, "ru": {}}
    for branch in all_skills():
        previous = None
        for skill in branch:
            write_plist(os.path.join(resources, "Skills", skill.name + ".plist"), skill_file(skill, previous))
            folder, short = skill.name.split("/")
            for language, (name, description) in skill.texts.items():
                texts[language].setdefault(folder, {})[short] = {"name": name, "description": description}
            previous = skill
    for language, table in texts.items():
        write_plist(os.path.join(resources, "Localization", language, "Skills.plist"), table)


if __name__ == "__main__":
    main(sys.argv[1:])
