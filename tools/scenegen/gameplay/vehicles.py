"""The trash vehicles: trucks and rickshaws built from primitives, with their wheels,
controllers, trash sequences' animators and cameras, in the order of `roster.VEHICLES`."""

from .. import roster
import math

from ..core import GenError, Ref, box_collider, child_box, mesh, obj, solid
from .common import SKY, look_from
from .city import LANE, METAL
from .zones import HEAP_TEMPLATE, SACK_TEMPLATES


def toggle_animator(param, default, rest, moved, rest_rot, moved_rot, move_time, back_time,
                    path=""):
    """A two-pose animator: `param` away from its default moves to `moved`, back to the
    default returns to `rest`. It starts disabled; the trash sequences enable it, and disabling
    it puts the part back at rest. The motions run on real time so that they keep pace with
    the sequences' real-time waits while the game clock stands still."""
    return {
        "type": "Animator", "enabled": False, "unscaledTime": True, "initialState": rest,
        "parameters": [{"name": param, "default": default}],
        "states": [{"name": rest, "pose": [{"path": path, "rotation": rest_rot}]},
                   {"name": moved, "pose": [{"path": path, "rotation": moved_rot}]}],
        "transitions": [
            {"from": rest, "to": moved, "when": [{"param": param, "value": not default}],
             "duration": move_time},
            {"from": moved, "to": rest, "when": [{"param": param, "value": default}],
             "duration": back_time}],
    }


def wheel_objects(wheels, width, color="#2B2D31"):
    """The visible wheels; the controller spins and steers them through `visual`."""
    return [obj(name, pos=pos, scale=[width, 2 * r, 2 * r],
                components=[mesh("Wheel", color, texture="wheel")])
            for name, pos, r, _steer, _drive in wheels]


def chamfered_body(width, height, length, y):
    """The body's colliders: a box with its four upright edges cut off at 45 degrees, so that
    a post or a wall corner met off the middle of the nose or the tail turns the vehicle aside
    along the cut instead of catching it. Boxes only, which meet the city's boxes over whole
    faces. Returns the colliders of the vehicle's own object (the first one the full length:
    what scripts measure the vehicle by) and the child objects that hold the four cuts (a
    square turned 45 degrees in each corner)."""
    c = min(0.6, width * 0.3)
    own = [box_collider(size=[width - 2 * c, height, length], center=[0, y, 0]),
           box_collider(size=[width, height, length - 2 * c], center=[0, y, 0])]
    side = round(c * math.sqrt(2), 3)
    corners = [obj(f"BodyCorner{'Front' if sz > 0 else 'Rear'}{'Right' if sx > 0 else 'Left'}",
                   pos=[sx * (width / 2 - c), y, sz * (length / 2 - c)], rot=[0, 45, 0],
                   components=[box_collider(size=[side, height, side])])
               for sx in (-1, 1) for sz in (-1, 1)]
    return own, corners


def controller(wheels, vehicle_path, **tuning):
    c = {"type": "VehicleController", "wheels": [
        {"position": pos, "radius": r, "steer": steer, "drive": drive,
         "visual": Ref(f"{vehicle_path}/{name}")}
        for name, pos, r, steer, drive in wheels]}
    c.update(tuning)
    return c


def engine_sounds(pitch):
    # Hidden until the manager shows the chosen vehicle's sounds; the hum starts with them.
    return obj("All Audio Sources", active=False, children=[
        obj("EngineSound", components=[{"type": "AudioSource", "clip": "engine", "loop": True,
                                        "playOnAwake": True, "volume": 0.55, "pitch": pitch}])])


def camera_obj(name, pos, rot, active=False, fov=55):
    return obj(name, pos=pos, rot=rot, active=active,
               components=[{"type": "Camera", "fieldOfView": fov, "backgroundColor": SKY}])


def trash_bin(name, size, color, lid_color, active=False):
    """A wheelie bin: the body and a "Cap" hinged at its back edge that flips open to let
    the trash fall out."""
    w, h, d = size
    cap = obj("Cap", pos=[0, h, -d / 2], components=[
        toggle_animator("CloseBasket", False, "Closed", "Open", [0, 0, 0], [-115, 0, 0], 0.8,
                        0.8)], children=[
        solid("Lid", "Box", [0, 0.04, d / 2], [w + 0.06, 0.08, d + 0.06], lid_color)])
    return obj(name, active=active, children=[
        solid("Body", "Box", [0, h / 2, 0], [w, h, d], color),
        solid("Handle", "Box", [0, h - 0.1, -d / 2 - 0.06], [w * 0.8, 0.06, 0.06], METAL),
        cap])


def truck(name, path, cfg):
    """A trash truck from its proportions: cab at the front, the tank behind it (tipping
    about its rear edge), the rear door hinged at the tank's top, and the basket holder
    arms at the back that lift a bin over the opened door."""
    L, W, r = cfg["length"], cfg["width"], cfg["wheel"]
    zf, zr = L / 2, -L / 2
    y0 = r + 0.3                      # top of the chassis
    cab_len, cab_h, tank_h = cfg["cab"], cfg["cab_height"], cfg["tank_height"]
    cab_z0 = zf - 0.15 - cab_len
    tank_z0, tank_z1 = zr + 0.15, cab_z0 - 0.15
    tank_len = tank_z1 - tank_z0
    xw = W / 2 - 0.2
    wheels = [("WheelFL", [-xw, r, cfg["front_axle"]], r, True, False),
              ("WheelFR", [xw, r, cfg["front_axle"]], r, True, False)]
    for n, z in enumerate(cfg["rear_axles"], 1):
        wheels += [(f"WheelR{n}L", [-xw, r, z], r, False, True),
                   (f"WheelR{n}R", [xw, r, z], r, False, True)]
    body, cab, trim = cfg["body"], cfg["cab_color"], cfg["trim"]
    glass = "#2C3E50"

    cab_obj = solid("Cab", "Box", [0, y0 + cab_h / 2, cab_z0 + cab_len / 2], [W, cab_h, cab_len],
                    cab, children=[
                        child_box("Windshield", [W, cab_h, cab_len],
                                  [0, cab_h * 0.18, cab_len / 2 + 0.01],
                                  [W - 0.3, cab_h * 0.4, 0.04], glass),
                        child_box("SideWindowL", [W, cab_h, cab_len],
                                  [-W / 2 - 0.01, cab_h * 0.18, cab_len * 0.1],
                                  [0.04, cab_h * 0.38, cab_len * 0.55], glass),
                        child_box("SideWindowR", [W, cab_h, cab_len],
                                  [W / 2 + 0.01, cab_h * 0.18, cab_len * 0.1],
                                  [0.04, cab_h * 0.38, cab_len * 0.55], glass),
                        child_box("Beacon", [W, cab_h, cab_len], [0, cab_h / 2 + 0.08, 0],
                                  [W * 0.45, 0.16, 0.3], "#FFB020", unlit=True),
                        child_box("HeadlightL", [W, cab_h, cab_len],
                                  [-W / 2 + 0.35, -cab_h / 2 + 0.3, cab_len / 2 + 0.01],
                                  [0.4, 0.22, 0.04], "#FFF6D5", unlit=True),
                        child_box("HeadlightR", [W, cab_h, cab_len],
                                  [W / 2 - 0.35, -cab_h / 2 + 0.3, cab_len / 2 + 0.01],
                                  [0.4, 0.22, 0.04], "#FFF6D5", unlit=True)])
    tank_size = [W, tank_h, tank_len]
    door = obj("Door", pos=[0, tank_h, -0.03], components=[
        toggle_animator("CloseDoor", True, "Closed", "Open", [0, 0, 0], [100, 0, 0], 1.5, 1.5)],
        children=[solid("DoorPanel", "Box", [0, -tank_h / 2, -0.06], [W - 0.1, tank_h - 0.1, 0.12],
                        cfg["door"]),
                  solid("TailLightL", "Box", [-W / 2 + 0.25, -tank_h + 0.35, -0.13],
                        [0.3, 0.2, 0.03], "#E53935", unlit=True),
                  solid("TailLightR", "Box", [W / 2 - 0.25, -tank_h + 0.35, -0.13],
                        [0.3, 0.2, 0.03], "#E53935", unlit=True)])
    tank = obj("Tank", pos=[0, y0, tank_z0], components=[
        toggle_animator("ResetTank", True, "Rest", "Tipped", [0, 0, 0], [-32, 0, 0], 1.8, 2.0)],
        children=[solid("TankBody", "Box", [0, tank_h / 2, tank_len / 2], tank_size, body),
                  solid("Stripe", "Box", [0, tank_h * 0.3, tank_len / 2],
                        [W + 0.02, 0.25, tank_len + 0.02], trim)] + [
                  solid(f"Rib{k}", "Box", [0, tank_h / 2, tank_len * k / 4],
                        [W + 0.08, tank_h - 0.1, 0.12], cfg["door"]) for k in (1, 2, 3)] + [
                  door])
    # The holder's arms hang behind the truck with a bin at their ends; lifting swings the
    # bin up and over into the opened door.
    arm_len = cfg["arm"]
    holder = obj("BasketHolder", pos=[0, y0 + 0.2, zr - 0.1], components=[
        toggle_animator("ReverseHolder", True, "Down", "Up", [0, 0, 0], [135, 0, 0], 2.5, 1.8)],
        children=[
            solid("ArmL", "Box", [-W / 2 + 0.3, 0, -arm_len / 2], [0.18, 0.18, arm_len], METAL),
            solid("ArmR", "Box", [W / 2 - 0.3, 0, -arm_len / 2], [0.18, 0.18, arm_len], METAL),
            solid("Crossbar", "Box", [0, 0, -arm_len], [W - 0.4, 0.16, 0.16], METAL),
            obj("BasketSeat", pos=[0, -(y0 + 0.2), -arm_len - 0.45], children=[
                trash_bin("TrashBasket", [0.8, 1.05, 0.8], "#2E7D4F", "#256B42")])])
    parts = [
        solid("Chassis", "Box", [0, r + 0.15, 0], [W - 0.3, 0.3, L - 0.3], "#33373E"),
        solid("Bumper", "Box", [0, r + 0.1, zf - 0.05], [W + 0.05, 0.3, 0.2], "#33373E"),
        cab_obj, tank, holder,
        obj("InstantiatePosition", pos=[0, y0 + tank_h * 0.6, tank_z0 + 0.3]),
        obj("GarbagePosition", pos=[0, 0.3, zr - 2.2]),
        camera_obj("PickupCamera", *look_from([W + 3.5, 3.4, zr - 7.5], [0, 2.0, zr])),
        camera_obj("DropoffCamera", *look_from([-W - 5.5, 4.8, zr - 9], [0, 0.8, zr - 1.5])),
        engine_sounds(cfg["pitch"]),
    ] + wheel_objects(wheels, 0.45 if r < 0.55 else 0.5)
    body_colliders, corners = chamfered_body(W, y0 + tank_h - r - 0.1, L,
                                             (r + 0.1 + y0 + tank_h) / 2)
    parts += corners
    comps = [
        {"type": "Rigidbody", "mass": cfg["mass"], "angularDrag": 0.1, "friction": 0},
        *body_colliders,
        controller(wheels, path, **cfg["tuning"]),
        {"type": "DovovOzuzuControl",
         "trashBasketHolder": Ref(f"{path}/BasketHolder"),
         "garbageSacksToPick": ["@" + t for t in SACK_TEMPLATES],
         "garbageSacksToDrop": "@" + HEAP_TEMPLATE,
         "instantiatePosition": Ref(f"{path}/InstantiatePosition"),
         "garbagePosition": Ref(f"{path}/GarbagePosition"),
         "trashBasketPicked": Ref(f"{path}/BasketHolder/BasketSeat/TrashBasket"),
         "trashPickupCamera": Ref(f"{path}/PickupCamera"),
         "trashDropoffCamera": Ref(f"{path}/DropoffCamera"),
         "tank": Ref(f"{path}/Tank"),
         "door": Ref(f"{path}/Tank/Door")},
    ]
    return obj(name, pos=VEHICLE_PARK, rot=[0, VEHICLE_PARK_HEADING, 0], tag="Player",
               active=False, components=comps, children=parts)


def rickshaw(name, path, cfg):
    """A motor rickshaw: one steered wheel in front, two driven ones behind, a canopy over the
    driver, a tipping garbage container at the back and a side-mounted basket holder."""
    body, top, trim = cfg["body"], cfg["top"], cfg["trim"]
    r = 0.3
    wheels = [("WheelFront", [0, r, 1.15], r, True, False),
              ("WheelRearL", [-0.62, r, -0.85], r, False, True),
              ("WheelRearR", [0.62, r, -0.85], r, False, True)]
    glass = "#2C3E50"
    canopy = obj("Canopy", children=[
        solid("Roof", "Box", [0, 1.95, 0.15], [1.4, 0.08, 2.0], top),
        solid("PillarFL", "Box", [-0.6, 1.45, 1.05], [0.06, 0.95, 0.06], METAL),
        solid("PillarFR", "Box", [0.6, 1.45, 1.05], [0.06, 0.95, 0.06], METAL),
        solid("PillarRL", "Box", [-0.6, 1.45, -0.75], [0.06, 0.95, 0.06], METAL),
        solid("PillarRR", "Box", [0.6, 1.45, -0.75], [0.06, 0.95, 0.06], METAL),
        solid("Windshield", "Box", [0, 1.5, 1.07], [1.1, 0.6, 0.03], glass)])
    container_size = [1.3, 0.75, 1.05]
    container_kids = [solid("Bin", "Box", [0, 0.375, 0.525], container_size, trim),
                      solid("Rim", "Box", [0, 0.76, 0.525], [1.36, 0.06, 1.1], METAL)]
    back_door_path = None
    if cfg["back_door"]:
        container_kids.append(obj("BackDoor", pos=[0, 0.75, -0.02], components=[
            toggle_animator("CloseDoor", True, "Closed", "Open", [0, 0, 0], [95, 0, 0], 1.2,
                            1.2)], children=[
            solid("DoorPanel", "Box", [0, -0.36, -0.03], [1.28, 0.7, 0.06], body)]))
        back_door_path = "GarbageContainer/BackDoor"
    container = obj("GarbageContainer", pos=[0, 0.55, -1.5], components=[
        toggle_animator("ReverseRotation", True, "Rest", "Tipped", [0, 0, 0], [-48, 0, 0], 1.6,
                        1.6)], children=container_kids)
    holder = obj("BasketHolder", pos=[0.72, 1.35, -1.15], components=[
        toggle_animator("ReverseHolder", True, "Down", "Up", [0, 0, 0], [0, 0, 150], 1.8, 1.8)],
        children=[
            solid("Arm", "Box", [0.28, -0.45, 0], [0.08, 1.05, 0.08], METAL, rot=[0, 0, 30]),
            obj("BasketSeat", pos=[0.55, -1.2, 0], children=[
                trash_bin("TrashBasket", [0.5, 0.7, 0.5], "#2E7D4F", "#256B42")])])
    parts = [
        solid("Floor", "Box", [0, 0.5, -0.1], [1.3, 0.14, 2.9], "#33373E"),
        solid("Cowl", "Box", [0, 0.95, 1.2], [0.95, 0.9, 0.5], body, children=[
            child_box("Headlight", [0.95, 0.9, 0.5], [0, 0.15, 0.26], [0.25, 0.25, 0.04],
                      "#FFF6D5", unlit=True, kind="Sphere")]),
        solid("SidePanelL", "Box", [-0.64, 0.85, 0.2], [0.04, 0.6, 1.6], body),
        solid("SidePanelR", "Box", [0.64, 0.85, 0.2], [0.04, 0.6, 1.6], body),
        solid("Seat", "Box", [0, 0.85, -0.15], [1.1, 0.25, 0.6], "#4A3B33"),
        solid("Handlebar", "Cylinder", [0, 1.2, 0.8], [0.05, 0.35, 0.05], METAL,
              rot=[0, 0, 90]),
        canopy, container, holder,
        obj("InstantiatePosition", pos=[0, 1.7, -1.0]),
        obj("GarbagePosition", pos=[0, 0.25, -2.6]),
        camera_obj("TrashPickingCamera", *look_from([3.8, 2.6, -4.8], [0.6, 1.3, -1.0])),
        camera_obj("TrashDroppingCamera", *look_from([-3.4, 3.0, -6.2], [0, 0.6, -2.2])),
        engine_sounds(cfg["pitch"]),
    ] + wheel_objects(wheels, 0.2)
    body_colliders, corners = chamfered_body(1.3, 1.55, 3.0, 1.2)
    parts += corners
    comps = [
        {"type": "Rigidbody", "mass": cfg["mass"], "angularDrag": 0.1, "friction": 0},
        *body_colliders,
        controller(wheels, path, **cfg["tuning"]),
        {"type": "TrashRickshawControl",
         "garbageSacksToPick": ["@" + t for t in SACK_TEMPLATES],
         "garbageSacksToDrop": "@" + HEAP_TEMPLATE,
         "instantiatePosition": Ref(f"{path}/InstantiatePosition"),
         "garbagePosition": Ref(f"{path}/GarbagePosition"),
         "trashBasket": Ref(f"{path}/BasketHolder/BasketSeat/TrashBasket"),
         "trashBasketHolder": Ref(f"{path}/BasketHolder"),
         "garbageContainer": Ref(f"{path}/GarbageContainer"),
         "trashPickingCamera": Ref(f"{path}/TrashPickingCamera"),
         "trashDroppingCamera": Ref(f"{path}/TrashDroppingCamera")},
    ]
    if back_door_path:
        comps[-1]["rickshawBackDoor"] = Ref(f"{path}/{back_door_path}")
    v = obj(name, pos=VEHICLE_PARK, rot=[0, VEHICLE_PARK_HEADING, 0], tag="Player",
            active=False, components=comps, children=parts)
    v["_back_door"] = back_door_path
    return v


# Every vehicle waits on the road beside the depot; in the open world it starts there, in a
# level the level's start point moves it.
VEHICLE_PARK = [120.0 + LANE, 0, -140.0]
VEHICLE_PARK_HEADING = 0

TRUCK_TUNING = dict(engineForce=14000, brakeForce=34000, topSpeed=70, reverseTopSpeed=20,
                    centerOfMassHeight=0.55, maxSteerAngle=34)

# Each vehicle's build, by its name in roster.VEHICLES: its kind and its measures, paint
# and tuning.
BUILDS = {
    "GarbageTruck": ("truck", dict(
        length=8.2, width=2.5, wheel=0.55, cab=2.1, cab_height=2.0, tank_height=2.5,
        front_axle=2.6, rear_axles=[-2.3], arm=1.5, mass=3000, pitch=0.8,
        body="#3C9D5D", cab_color="#F4F4EE", trim="#F4F4EE", door="#2F7D4A",
        tuning=TRUCK_TUNING)),
    "AutoRickshaw": ("rickshaw", dict(
        body="#F2C230", top="#2F8F4E", trim="#2F8F4E", back_door=False, mass=450, pitch=1.25,
        tuning=dict(engineForce=2600, brakeForce=6500, topSpeed=55, reverseTopSpeed=15,
                    centerOfMassHeight=0.3, maxSteerAngle=38, antiRoll=45))),
    "CompactTruck": ("truck", dict(
        length=6.4, width=2.2, wheel=0.45, cab=1.8, cab_height=1.8, tank_height=2.0,
        front_axle=2.0, rear_axles=[-1.8], arm=1.3, mass=1800, pitch=0.95,
        body="#3A7BD5", cab_color="#F4F4EE", trim="#F2C230", door="#2F63AD",
        tuning=dict(engineForce=9000, brakeForce=22000, topSpeed=80, reverseTopSpeed=22,
                    centerOfMassHeight=0.45, maxSteerAngle=36))),
    "HeavyTruck": ("truck", dict(
        length=9.6, width=2.6, wheel=0.6, cab=2.3, cab_height=2.2, tank_height=2.8,
        front_axle=3.2, rear_axles=[-1.9, -3.3], arm=1.6, mass=4200, pitch=0.7,
        body="#E8772E", cab_color="#D9DCE0", trim="#33373E", door="#C8621F",
        tuning=dict(engineForce=19000, brakeForce=46000, topSpeed=62, reverseTopSpeed=18,
                    centerOfMassHeight=0.6, maxSteerAngle=32))),
    "CargoRickshaw": ("rickshaw", dict(
        body="#D64541", top="#F3E9D2", trim="#F3E9D2", back_door=True, mass=520, pitch=1.15,
        tuning=dict(engineForce=2900, brakeForce=7000, topSpeed=50, reverseTopSpeed=14,
                    centerOfMassHeight=0.3, maxSteerAngle=36, antiRoll=45))),
}


def vehicles():
    if set(BUILDS) != set(roster.VEHICLES):
        raise GenError("vehicle builds " + ", ".join(sorted(BUILDS)) + " do not match the roster")
    kids = []
    for name in roster.VEHICLES:
        kind, cfg = BUILDS[name]
        path = roster.vehicle_path(name)
        kids.append(truck(name, path, cfg) if kind == "truck" else rickshaw(name, path, cfg))
    for v in kids:
        v.pop("_back_door", None)
    return obj(roster.VEHICLE_ROOT, children=kids)
