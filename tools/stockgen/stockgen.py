#!/usr/bin/python3
"""Writes the shop's stock into GameResources: the item files of the shop folders (armour, rings,
amulets, crossbows, axes, staves; at least five each, prices spread, one priced in gems per
category) and their texts ("<Name>/Name", "<Name>/Description", "<Name>/Effects") in English and
Russian, in "Localization/<language>/Shop.plist". Items already shipped in those folders are left
as they are; their shop texts are written here too.

Usage: python3 tools/stockgen/stockgen.py [GameResources directory]
"""
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def cost(amount, currency="Coins"):
    return {"Amount": amount, "Currency": currency}


def armour_effect(value):
    return [{"Attribute": "Armor", "Class": "Modifier", "Component": "Health", "Type": "Summand", "Value": value}]


def health_effect(value):
    return [{"Attribute": "MaxHealth", "Class": "Modifier", "Component": "Health", "Type": "Summand",
             "Value": value}]


def impact(kind, value):
    return [{"Class": "WeaponImpact", "EffectInfo": {"Class": "Damage", "Type": kind, "Value": value}}]


def equip(name, slot, icon, price, colour, effects):
    return {"Class": "Equip", "Cost": price, "Effects": effects, "Icon": icon, "Name": name, "Slot": slot,
            "TitleColor": colour}


def weapon(base, name, price, colour, **stats):
    item = dict(base)
    item.update(stats)
    item.update({"Name": name, "Cost": price, "TitleColor": colour})
    return item


CROSSBOW = {"Animation": "Crossbow", "AttackSpeed": 1.6, "Class": "Weapon", "Damage": 12.0, "DamageType": 0,
            "Deviation": 3.0, "Icon": "Combat/bolt.png", "MaxAmmo": 8, "Projectile": "Projectiles/Bolt.plist",
            "Range": 900.0, "ReloadTime": 12.0}
AXE = {"Animation": "Axe", "AttackSpeed": 0.9, "Class": "Weapon", "Damage": 18.0, "DamageType": 0,
       "Icon": "Combat/axe.png", "MaxAmmo": 3, "Penetrate": True, "Projectile": "Projectiles/Axe.plist",
       "Range": 500.0, "ReloadTime": 4.0}
STAFF = {"Animation": "Staff", "AttackSpeed": 0.8, "Class": "Weapon", "Damage": 8.0, "DamageType": 2,
         "Icon": "Combat/meteor.png", "MaxAmmo": 5, "Projectile": "Projectiles/Volley.plist", "Range": 800.0,
         "ReloadTime": 5.0}

# (folder, file name, item, english (name, description, effects), russian (name, description, effects))
STOCK = [
    ("Equip/Armor", "PaddedJacket", equip("PaddedJacket", "Armor", "item_armour.png", cost(400), "90,70,40",
                                          armour_effect(2)),
     ("Padded Jacket", "Quilted cloth that softens a blow.", "Armour +2"),
     ("Стёганка", "Стёганая ткань смягчает удар.", "Броня +2")),
    ("Equip/Armor", "ChainMail", equip("ChainMail", "Armor", "item_armour.png", cost(1500), "110,110,120",
                                       armour_effect(5)),
     ("Chain Mail", "Linked rings from neck to knee.", "Armour +5"),
     ("Кольчуга", "Кольца от шеи до колен.", "Броня +5")),
    ("Equip/Armor", "ScaleArmor", equip("ScaleArmor", "Armor", "item_shield.png", cost(2600), "60,110,70",
                                        armour_effect(7)),
     ("Scale Armour", "Overlapping plates like a dragon's hide.", "Armour +7"),
     ("Чешуйчатый доспех", "Пластины внахлёст, как шкура дракона.", "Броня +7")),
    ("Equip/Armor", "WardenPlate", equip("WardenPlate", "Armor", "item_helmet.png", cost(4200), "30,60,140",
                                         armour_effect(10) + health_effect(20)),
     ("Warden's Plate", "The wall's own steel, forged for its keeper.", "Armour +10, health +20"),
     ("Латы стража", "Сталь самой стены, выкованная для её хранителя.", "Броня +10, здоровье +20")),
    ("Equip/Armor", "RunicCuirass", equip("RunicCuirass", "Armor", "item_boots.png", cost(9, "Gems"), "120,40,160",
                                          armour_effect(14)),
     ("Runic Cuirass", "Runes in the steel turn aside claws and bolts.", "Armour +14"),
     ("Рунная кираса", "Руны в стали отводят когти и стрелы.", "Броня +14")),
    ("Equip/Ring", "CopperBand", equip("CopperBand", "Ring", "item_ring_silver.png", cost(300), "150,90,40",
                                       health_effect(10)),
     ("Copper Band", "A plain ring that keeps the heart steady.", "Health +10"),
     ("Медное кольцо", "Простое кольцо, что держит сердце ровно.", "Здоровье +10")),
    ("Equip/Ring", "SilverRing", equip("SilverRing", "Ring", "item_ring_silver.png", cost(1100), "120,120,140",
                                       health_effect(25)),
     ("Silver Ring", "Cool to the touch, warm in a fight.", "Health +25"),
     ("Серебряное кольцо", "Холодное на ощупь, тёплое в бою.", "Здоровье +25")),
    ("Equip/Ring", "FrostRing", equip("FrostRing", "Ring", "item_ring_silver.png", cost(2300), "40,120,200",
                                      impact("Magical", 2.0)),
     ("Frost Ring", "Each shot carries a breath of winter.", "Magic damage +2 per hit"),
     ("Кольцо инея", "Каждый выстрел несёт дыхание зимы.", "Урон магией +2 за попадание")),
    ("Equip/Ring", "StormRing", equip("StormRing", "Ring", "item_ring_gold.png", cost(3800), "200,180,40",
                                      impact("Magical", 4.0)),
     ("Storm Ring", "Sparks jump from the finger to the foe.", "Magic damage +4 per hit"),
     ("Кольцо бури", "Искры прыгают с пальца на врага.", "Урон магией +4 за попадание")),
    ("Equip/Amulet", "BoneCharm", equip("BoneCharm", "Amulet", "item_amulet_sapphire.png", cost(350), "200,190,160",
                                        health_effect(8)),
     ("Bone Charm", "A charm carved from an old foe.", "Health +8"),
     ("Костяной оберег", "Оберег, вырезанный из старого врага.", "Здоровье +8")),
    ("Equip/Amulet", "WardingAmulet", equip("WardingAmulet", "Amulet", "item_amulet_sapphire.png", cost(1700),
                                            "40,80,160", armour_effect(3)),
     ("Warding Amulet", "A blue stone that hums before a blow.", "Armour +3"),
     ("Амулет защиты", "Синий камень гудит перед ударом.", "Броня +3")),
    ("Equip/Amulet", "EmberPendant", equip("EmberPendant", "Amulet", "item_amulet_ruby.png", cost(3100), "190,60,20",
                                           impact("Fire", 3.0)),
     ("Ember Pendant", "It never cools, and neither do your shots.", "Fire damage +3 per hit"),
     ("Угольный кулон", "Он не остывает, и твои выстрелы тоже.", "Урон огнём +3 за попадание")),
    ("Weapons/Crossbow", "LightCrossbow", weapon(CROSSBOW, "LightCrossbow", cost(500), "110,80,40", Damage=9.0,
                                                 AttackSpeed=1.8, ReloadTime=10.0),
     ("Light Crossbow", "Quick to load, light on the arm.", ""), ("Лёгкий арбалет", "Быстро заряжается, лёгок в руке.", "")),
    ("Weapons/Crossbow", "SiegeCrossbow", weapon(CROSSBOW, "SiegeCrossbow", cost(1800), "90,60,30", Damage=20.0,
                                                 AttackSpeed=1.1, MaxAmmo=6),
     ("Siege Crossbow", "Heavy bolts that knock a brute back.", ""),
     ("Осадный арбалет", "Тяжёлые болты сбивают громилу с ног.", "")),
    ("Weapons/Crossbow", "RepeaterCrossbow", weapon(CROSSBOW, "RepeaterCrossbow", cost(2900), "60,90,60",
                                                    Damage=10.0, AttackSpeed=2.4, MaxAmmo=14),
     ("Repeater", "A magazine of bolts for a steady stream.", ""),
     ("Многозарядный арбалет", "Магазин болтов для ровного потока.", "")),
    ("Weapons/Crossbow", "WardenCrossbow", weapon(CROSSBOW, "WardenCrossbow", cost(4500), "30,60,140", Damage=18.0,
                                                  AttackSpeed=1.9, MaxAmmo=10),
     ("Warden's Crossbow", "The keeper's own, true at any range.", ""),
     ("Арбалет стража", "Оружие хранителя, точное на любой дальности.", "")),
    ("Weapons/Axe", "HatchetPair", weapon(AXE, "HatchetPair", cost(450), "120,80,50", Damage=12.0, AttackSpeed=1.1),
     ("Pair of Hatchets", "Small and quick to throw.", ""), ("Пара топориков", "Маленькие и быстрые в броске.", "")),
    ("Weapons/Axe", "BeardedAxe", weapon(AXE, "BeardedAxe", cost(1600), "100,50,30", Damage=22.0),
     ("Bearded Axe", "A long hook of a blade that bites deep.", ""),
     ("Бородовидный топор", "Длинное лезвие-крюк глубоко врубается.", "")),
    ("Weapons/Axe", "DwarvenCleaver", weapon(AXE, "DwarvenCleaver", cost(3000), "140,90,30", Damage=28.0,
                                             AttackSpeed=0.8, MaxAmmo=4),
     ("Dwarven Cleaver", "Forged under the mountain to split shields.", ""),
     ("Гномий колун", "Выкован под горой, чтобы раскалывать щиты.", "")),
    ("Weapons/Axe", "RunicAxe", weapon(AXE, "RunicAxe", cost(7, "Gems"), "120,40,160", Damage=34.0, MaxAmmo=5),
     ("Runic Axe", "It flies back to the hand that threw it.", ""),
     ("Рунный топор", "Он возвращается в руку, что его метнула.", "")),
    ("Weapons/Staff", "ApprenticeStaff", weapon(STAFF, "ApprenticeStaff", cost(550), "120,100,60", Damage=6.0,
                                                AttackSpeed=1.0),
     ("Apprentice's Staff", "A first staff, forgiving of mistakes.", ""),
     ("Посох ученика", "Первый посох, прощающий ошибки.", "")),
    ("Weapons/Staff", "EmberStaff", weapon(STAFF, "EmberStaff", cost(1900), "170,60,20", Damage=10.0),
     ("Ember Staff", "Sparks fall wherever it points.", ""), ("Угольный посох", "Искры падают, куда он укажет.", "")),
    ("Weapons/Staff", "StormStaff", weapon(STAFF, "StormStaff", cost(3300), "60,80,170", Damage=12.0, DamageType=1,
                                           AttackSpeed=0.9),
     ("Storm Staff", "It calls the lightning down the line.", ""),
     ("Посох бури", "Он зовёт молнию вдоль линии.", "")),
    ("Weapons/Staff", "ArchmageStaff", weapon(STAFF, "ArchmageStaff", cost(5200), "100,30,140", Damage=15.0,
                                              MaxAmmo=7),
     ("Archmage's Staff", "A staff that remembers every spell cast with it.", ""),
     ("Посох архимага", "Посох помнит каждое сотворённое им заклинание.", "")),
]

# Items already shipped in the shop folders and the large potions of the "Misc" tab: their shop texts.
SHIPPED_TEXTS = {
    "EmberRing": (("Ember Ring", "A glowing band that sets each shot alight.", "Fire damage +3 per hit"),
                  ("Кольцо углей", "Тлеющее кольцо поджигает каждый выстрел.", "Урон огнём +3 за попадание")),
    "FortuneAmulet": (("Amulet of Fortune", "Luck follows the one who wears it.", "More and bigger rewards"),
                      ("Амулет удачи", "Удача идёт за тем, кто его носит.", "Больше наград, и они крупнее")),
    "VolleyAmulet": (("Volley Amulet", "Every shot becomes a rain of fire.", "Shots fall as a volley"),
                     ("Амулет залпа", "Каждый выстрел становится огненным дождём.", "Выстрелы падают залпом")),
    "HunterCrossbow": (("Hunter Crossbow", "Steady and far-reaching.", ""),
                       ("Охотничий арбалет", "Надёжный и дальнобойный.", "")),
    "ThrowingAxe": (("Throwing Axe", "Cuts through a whole line of foes.", ""),
                    ("Метательный топор", "Прорубает целую линию врагов.", "")),
    "FireStaff": (("Fire Staff", "Calls a volley of fire on the field.", ""),
                  ("Огненный посох", "Обрушивает на поле огненный залп.", "")),
}


def potion_texts(root):
    """The large potions and the keys packs, with names read from their files."""
    en = {"Health": "Large Health Potion", "Damage": "Large Damage Potion", "AttackSpeed": "Large Haste Potion",
          "SpellRecharging": "Large Recharge Potion", "BarrierArmor": "Large Barrier Potion"}
    ru = {"Health": "Большое зелье здоровья", "Damage": "Большое зелье урона", "AttackSpeed": "Большое зелье скорости",
          "SpellRecharging": "Большое зелье перезарядки", "BarrierArmor": "Большое зелье барьера"}
    texts = {}
    for kind in en:
        with open(os.path.join(root, "Potions", kind, "large.plist"), "rb") as f:
            name = plistlib.load(f)["Name"]
        texts[name] = ((en[kind], "Taken before a battle; it lasts the whole fight.", ""),
                       (ru[kind], "Выпивается перед битвой и действует весь бой.", ""))
    for number in (1, 2, 3):
        with open(os.path.join(root, "Custom Items", "KeysPack_%d.plist" % number), "rb") as f:
            pack = plistlib.load(f)
        texts[pack["Name"]] = (("Keys Pack", "Keys that open chapter and level locks at once.", ""),
                               ("Набор ключей", "Ключи сразу открывают замки глав и уровней.", ""))
    return texts


# The shop screen's own words: (key, english, russian).
SCREEN_TEXTS = [
    ("Buy", "Buy", "Купить"), ("Sell", "Sell", "Продать"), ("BuyThisItem", "Buy this item?", "Купить этот предмет?"),
    ("SellThisItem", "Sell this item?", "Продать этот предмет?"), ("ShopTitle", "Shop", "Лавка"),
    ("ShopTab/Misc", "Misc", "Разное"), ("ShopTab/Armor", "Armour", "Доспехи"), ("ShopTab/Rings", "Rings", "Кольца"),
    ("ShopTab/Amulets", "Amulets", "Амулеты"), ("ShopTab/Crossbows", "Crossbows", "Арбалеты"),
    ("ShopTab/Axes", "Axes", "Топоры"), ("ShopTab/Staves", "Staves", "Посохи"),
    # The inventory screen.
    ("Skills", "Skills", "Умения"), ("Inventory", "Inventory", "Снаряжение"),
    ("Characteristics", "Characteristics", "Характеристики"),
    ("Health", "Health:", "Здоровье:"), ("AmountHealth", "how much harm the hero (~) and the wall (\\) take before they fall.",
                                          "сколько урона выдержат герой (~) и стена (\\)."),
    ("Damage", "Damage:", "Урон:"), ("HeroDamage", "the harm one shot of the weapon does (*).",
                                     "урон одного выстрела оружия (*)."),
    ("ArmorInfo", "Armour:", "Броня:"), ("ArmorBarrier", "taken off every blow before it hurts.",
                                         "вычитается из каждого удара."),
    ("FireRate", "Fire rate:", "Скорострельность:"), ("WeaponRate", "shots of the weapon per second (@).",
                                                       "выстрелов оружия в секунду (@)."),
    # The skills screen.
    ("Upgrade", "Upgrade", "Улучшить"), ("Use", "Use", "В бой"),
    ("SelectPosition", "Choose a place for the spell", "Выберите место для заклинания"),
    ("Cooldown", "Recharge: %1 s", "Перезарядка: %1 с"), ("max", "max", "макс"),
    ("Resistance", "Resistance:", "Сопротивление:"), ("AmountResistance", "the share of fire and magic damage turned aside.",
                                                     "доля урона огнём и магией, которая отводится."),
]


def add_texts(table, name, texts, flat=True):
    title, description, effects = texts
    if flat:
        table[name] = title  # the item's name where it is listed (rewards, preparation)
    table[name + "/Name"] = title
    table[name + "/Description"] = description
    if effects:
        table[name + "/Effects"] = effects


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    tables = {"en": {}, "ru": {}}
    for folder, file_name, item, en, ru in STOCK:
        path = os.path.join(root, folder, file_name + ".plist")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            plistlib.dump(item, f, fmt=plistlib.FMT_XML, sort_keys=True)
        print("stockgen: wrote", path)
        add_texts(tables["en"], item["Name"], en)
        add_texts(tables["ru"], item["Name"], ru)
    # The shipped items' flat names are in Texts.plist already.
    for name, (en, ru) in list(SHIPPED_TEXTS.items()) + list(potion_texts(root).items()):
        add_texts(tables["en"], name, en, flat=False)
        add_texts(tables["ru"], name, ru, flat=False)
    for key, en, ru in SCREEN_TEXTS:
        tables["en"][key] = en
        tables["ru"][key] = ru
    for language, table in tables.items():
        path = os.path.join(root, "Localization", language, "Shop.plist")
        with open(path, "wb") as f:
            plistlib.dump(table, f, fmt=plistlib.FMT_XML, sort_keys=True)
        print("stockgen: wrote", path)


if __name__ == "__main__":
    main(sys.argv[1:])
