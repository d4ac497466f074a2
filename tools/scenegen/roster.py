"""The vehicles and levels, in the order every scene repeats them.

The gameplay scene builds the vehicles under TrashVehicles/ and the levels under Levels/ in
these orders, and the main menu's vehicle and level lists must follow them: the menu stores
a vehicle's place in VEHICLES as the selected vehicle, and a level's name is the prefix of
the store keys the menu reads ("Level3IsLock", "Level3IsCompleted"). Never reorder or rename
one without the other scene; both generators read this table.

    0  GarbageTruck   green rear-loader truck          (truck)
    1  AutoRickshaw   yellow and green motor rickshaw  (rickshaw, no back door)
    2  CompactTruck   small blue tipper truck          (truck)
    3  HeavyTruck     big orange three-axle truck      (truck)
    4  CargoRickshaw  red cargo rickshaw with a door   (rickshaw, back door)
"""

VEHICLE_ROOT = "TrashVehicles"
VEHICLES = ("GarbageTruck", "AutoRickshaw", "CompactTruck", "HeavyTruck", "CargoRickshaw")

LEVEL_ROOT = "Levels"
LEVELS = tuple(f"Level{n}" for n in range(1, 16))


def vehicle_path(name):
    return f"{VEHICLE_ROOT}/{name}"


def level_path(name):
    return f"{LEVEL_ROOT}/{name}"
