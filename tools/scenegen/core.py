"""Small building blocks for writing scene files from Python.

Objects are plain dicts in the scene format of docs/scene-format.md. References to scene
objects are written with `Ref("Canvas/PlayPanel")` so that the checker below can tell them from
ordinary text and prove that every one of them leads somewhere before a file is written.

The checker also reads the game's component registry (what `dovovozuzu --dump-registry`
prints), so a field or method name that the code does not know is caught here, with the
object's path, instead of at the first load in the game.
"""

import json
import os
import subprocess
import sys

# The repository: the generators find it from their own place and run from anywhere.
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Ref(str):
    """A path to a scene object; serialised as the plain string."""


class GenError(Exception):
    pass


# --- objects and components ------------------------------------------------------------

def r3(v):
    """Rounds a vector so that the files stay small and diffs stay quiet."""
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, tag=None, active=True, components=None,
        children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        t["position"] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        t["rotation"] = r3(rot)
    if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def hex_color(c):
    return c if isinstance(c, str) else [round(x, 3) for x in c]


def material(color, texture=None, tiling=None, unlit=False):
    m = {"color": hex_color(color)}
    if texture:
        m["texture"] = texture
    if tiling:
        m["tiling"] = [round(tiling[0], 2), round(tiling[1], 2)]
    if unlit:
        m["unlit"] = True
    return m


def mesh(kind, color, texture=None, tiling=None, unlit=False, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "material": material(color, texture, tiling, unlit)}
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size=None, center=None, trigger=False):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    return c


def binding(target, component, method, arg=None):
    b = {"target": Ref(target), "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def primitive_collider(kind):
    """The collider that fills a primitive mesh: a cylinder is 1 across and 2 high (the
    CylinderCollider's defaults), a sphere 1 across (a squashed one gets the sphere of its
    largest size)."""
    if kind == "Cylinder":
        return {"type": "CylinderCollider"}
    if kind == "Sphere":
        return {"type": "SphereCollider"}
    return box_collider()


def solid(name, kind, pos, size, color, texture=None, tiling=None, collider=False, rot=None,
          unlit=False, shadows=True, children=None, active=True, tag=None):
    """One primitive drawn at `pos` with its scale as its size (a box `size` metres big).
    `collider`: True for the collider that fills the primitive, or a collider of its own."""
    comps = [mesh(kind, color, texture, tiling, unlit, shadows)]
    if collider is True:
        comps.append(primitive_collider(kind))
    elif collider:
        comps.append(collider)
    return obj(name, pos=pos, rot=rot, scale=size, components=comps, children=children,
               active=active, tag=tag)


def child_box(name, parent_size, pos, size, color, **kw):
    """A box child of a scaled box, given in world units: its local position and scale are
    divided by the parent's scale (only for parents without rotation)."""
    lp = [pos[i] / parent_size[i] for i in range(3)]
    ls = [size[i] / parent_size[i] for i in range(3)]
    return solid(name, kw.pop("kind", "Box"), lp, ls, color, **kw)


# --- the registry, as the game reports it ----------------------------------------------

class TypeDecl:
    def __init__(self, name, base=None):
        self.name = name
        self.base = base
        self.fields = {}    # fields data may set: name -> how data writes them ("float", ...)
        self.states = {}    # run-time state, readable by queries only
        self.methods = {}   # bindable methods: name -> argument ("none", "int", ...)


def find_game(path=None):
    """The game executable: `path` when given, else the newest one built under build/."""
    if path:
        if not os.access(path, os.X_OK):
            raise GenError(f'"{path}" is not an executable')
        return path
    build = os.path.join(ROOT, "build")
    found = []
    if os.path.isdir(build):
        for d in os.listdir(build):
            exe = os.path.join(build, d, "dovovozuzu")
            if os.access(exe, os.X_OK):
                found.append(exe)
    if not found:
        raise GenError("no game executable under build/ (run make build, or pass --game PATH)")
    return max(found, key=os.path.getmtime)


def read_registry(game=None):
    """The component types the game registers: name -> TypeDecl, from `game --dump-registry`
    (see find_game for which executable runs)."""
    exe = find_game(game)
    try:
        run = subprocess.run([exe, "--dump-registry"], capture_output=True, text=True,
                             timeout=60, check=False)
    except OSError as e:
        raise GenError(f"{exe}: {e}") from e
    if run.returncode != 0:
        raise GenError(f"{exe} --dump-registry failed: {run.stderr.strip()}")
    try:
        dump = json.loads(run.stdout)
    except json.JSONDecodeError as e:
        raise GenError(f"{exe} --dump-registry: not JSON ({e})") from e
    types = {}
    for t in dump["types"]:
        d = TypeDecl(t["name"], t["base"])
        for f in t["fields"]:
            (d.fields if f["data"] else d.states)[f["name"]] = f["type"]
        d.methods = {m["name"]: m["arg"] for m in t["methods"]}
        types[d.name] = d
    return types


def read_tags():
    """The tags the project declares (assets/project.json)."""
    try:
        with open(os.path.join(ROOT, "assets", "project.json"), encoding="utf-8") as fh:
            return set(json.load(fh)["tags"])
    except (OSError, ValueError, KeyError) as e:
        raise GenError(f"assets/project.json: {e}") from e


def _chain(types, name):
    while name in types:
        yield types[name]
        name = types[name].base


def has_field(types, tname, field):
    return any(field in t.fields for t in _chain(types, tname))


def has_method(types, tname, method):
    return any(method in t.methods for t in _chain(types, tname))


def is_a(types, tname, base):
    return any(t.name == base for t in _chain(types, tname))


# --- leaving out what the code does not have yet ---------------------------------------

def omit_unregistered(objects, types):
    """Drops components whose type is not registered, and bindings that call one; returns
    the sorted names that were left out."""
    left_out = set()

    def strip_bindings(value):
        if isinstance(value, list):
            kept = []
            for v in value:
                if isinstance(v, dict) and {"target", "component", "method"} <= v.keys():
                    if v["component"] not in types:
                        left_out.add(v["component"])
                        continue
                kept.append(strip_bindings(v))
            return kept
        if isinstance(value, dict):
            return {k: strip_bindings(v) for k, v in value.items()}
        return value

    def walk(o):
        comps = []
        for c in o.get("components", []):
            if c["type"] not in types:
                left_out.add(c["type"])
                continue
            comps.append(strip_bindings(c))
        if "components" in o:
            o["components"] = comps
            if not comps:
                del o["components"]
        for ch in o.get("children", []):
            walk(ch)

    for o in objects:
        walk(o)
    return sorted(left_out)


# --- checks ------------------------------------------------------------------------------

def check_scene(objects, types, tags, max_objects=None, templates=None, relative=False):
    """Raises GenError for anything the loader would refuse; returns the object count.

    `templates` (name -> root object) lets paths reach into template instances; with
    `relative` the objects are one template, whose paths start at its root (".")."""
    by_path = {}
    templates = templates or {}

    def index(o, prefix):
        if "template" in o:
            t = templates.get(o["template"])
            if t is None:
                raise GenError(f'unknown template "{o["template"]}" under "{prefix}"')
            o = dict(t, **{k: v for k, v in o.items() if k != "template"})
            o["children"] = t.get("children", []) + [
                ch for ch in o.get("children", [])
                if ch["name"] not in {c["name"] for c in t.get("children", [])}]
        name = o["name"]
        if "/" in name or not name:
            raise GenError(f'bad object name "{name}" under "{prefix}"')
        path = f"{prefix}/{name}" if prefix else name
        if path in by_path:
            raise GenError(f'duplicate object path "{path}"')
        by_path[path] = o
        tag = o.get("tag", "Untagged")
        if tag != "Untagged" and tag not in tags:
            raise GenError(f'object "{path}": unknown tag "{tag}"')
        for ch in o.get("children", []):
            index(ch, path)

    for o in objects:
        index(o, "")

    def types_on(path):
        return [c["type"] for c in by_path[path].get("components", [])]

    root = objects[0]["name"] if relative else None

    def resolve(value):
        if root is None or value.startswith("/"):
            return value.lstrip("/")
        return root if value == "." else f"{root}/{value}"

    def check_value(path, ctype, field, value):
        if isinstance(value, Ref):
            if resolve(value) not in by_path:
                raise GenError(f'object "{path}": component {ctype}: field "{field}": '
                               f'no object at path "{value}"')
        elif isinstance(value, list):
            for v in value:
                check_value(path, ctype, field, v)
        elif isinstance(value, dict):
            if {"target", "component", "method"} <= value.keys():
                tgt = resolve(value["target"])
                comp, method = value["component"], value["method"]
                if tgt not in by_path:
                    raise GenError(f'object "{path}": component {ctype}: field "{field}": '
                                   f'binding to missing object "{tgt}"')
                if not any(t == comp or is_a(types, t, comp) for t in types_on(tgt)):
                    raise GenError(f'object "{path}": binding target "{tgt}" has no {comp}')
                if comp in types and not has_method(types, comp, method):
                    raise GenError(f'object "{path}": {comp} has no bindable method {method}')
            for k, v in value.items():
                check_value(path, ctype, field, v)

    for path, o in by_path.items():
        for c in o.get("components", []):
            ctype = c["type"]
            for field, value in c.items():
                if field == "type":
                    continue
                if ctype in types and not has_field(types, ctype, field):
                    kind = "run-time state, not data" if any(
                        field in t.states for t in _chain(types, ctype)) else "unknown"
                    raise GenError(f'object "{path}": component {ctype}: field "{field}": {kind}')
                check_value(path, ctype, field, value)

    if max_objects is not None and len(by_path) > max_objects:
        raise GenError(f"{len(by_path)} objects, more than the budget of {max_objects}")
    return len(by_path)


def unknown_types(objects, types):
    found = set()

    def walk(o):
        for c in o.get("components", []):
            if c["type"] not in types:
                found.add(c["type"])
        for ch in o.get("children", []):
            walk(ch)

    for o in objects:
        walk(o)
    return sorted(found)


def _dump(value, indent, lead=0, width=100):
    """JSON with an object or a list on one line where it fits in `width` columns (`lead`:
    columns already taken on the line), broken over lines where it does not."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if indent + lead + len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad, inner = " " * indent, " " * (indent + 1)
    if isinstance(value, list):
        items = [inner + _dump(v, indent + 1, 0, width) for v in value]
    else:
        items = [inner + json.dumps(k) + ": " + _dump(v, indent + 1, len(k) + 4, width)
                 for k, v in value.items()]
    opening, closing = ("[", "]") if isinstance(value, list) else ("{", "}")
    return opening + "\n" + ",\n".join(items) + "\n" + pad + closing


class Output:
    """Where a generator's files go: written, or with `check` compared with the committed
    ones and left alone (the differing files are listed in `stale`)."""

    def __init__(self, check=False):
        self.check = check
        self.stale = []

    def write(self, path, data):
        text = _dump(data, 0) + "\n"
        if self.check:
            try:
                with open(path, encoding="utf-8") as fh:
                    same = fh.read() == text
            except OSError:
                same = False
            if not same:
                self.stale.append(os.path.relpath(path, ROOT))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
        return len(text) - 1

    def finish(self, prog):
        """The exit status: 1 when a checked file differs from what the generator writes."""
        for path in self.stale:
            print(f"{prog}: {path} differs from what the generator writes "
                  f"(run python3 tools/{prog}.py and commit the result)", file=sys.stderr)
        return 1 if self.stale else 0
