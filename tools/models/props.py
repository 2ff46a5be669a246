# The static models of the level: track tiles, side posts, obstacles per kind, the turret,
# the bullet, the collectible gem, the finish gate and the roadside scenery.
# Sizes are written in the game's axes (x right, y up, z along the track) and converted to
# Blender's (-x, -z, y) here: the exporter turns Blender's -y into glTF +z, and the engine
# reads glTF's +x as its -x (it is left-handed), so the model comes back in the game's axes.
from mathutils import Matrix, Vector

from common import Builder, check_glb, export_glb, reset_scene

LENGTH_GROUND = 9.8868  # one ground tile along the track


def bl(v):
    """Game axes -> Blender axes, for positions."""
    return (-v[0], -v[2], v[1])


def bs(s):
    """Game axes -> Blender axes, for sizes."""
    return (s[0], s[2], s[1])


class Model:
    def __init__(self, name):
        self.name = name
        self.b = Builder()

    def box(self, size, center, role, bevel=0.0, taper=None):
        self.b.box(bs(size), bl(center), role, bevel=bevel, taper=taper)

    def banded_box(self, size, center, role, accent, axis, bands, bevel=0.0):
        """A box in role with bands of accent across it: bands are (from, to) along the game
        axis ("x" or "z"). One closed shell (the faces are split, not covered), so a box faded
        translucent shows no inner faces."""
        import bmesh

        bm = self.b.bm
        verts = self.b.box(bs(size), bl(center), role, bevel=bevel)
        bl_axis, sign = (0, -1.0) if axis == "x" else (1, -1.0)
        normal = [0.0, 0.0, 0.0]
        normal[bl_axis] = 1.0
        base = bl(center)[bl_axis]
        cuts = sorted({sign * c for band in bands for c in band})
        part = set(verts)
        for c in cuts:
            geom = list(part) + list({e for v in part for e in v.link_edges}) + \
                list({f for v in part for f in v.link_faces})
            co = [0.0, 0.0, 0.0]
            co[bl_axis] = base + c
            out = bmesh.ops.bisect_plane(bm, geom=geom, plane_co=co, plane_no=normal)
            part |= {g for g in out["geom"] if isinstance(g, bmesh.types.BMVert)}
        accent_index = self.b._mat_index(accent)
        for f in {f for v in part for f in v.link_faces}:
            at = f.calc_center_median()[bl_axis] - base
            if any(min(sign * a, sign * b) < at < max(sign * a, sign * b) for a, b in bands):
                f.material_index = accent_index

    def cyl(self, radius, height, center, role, segments=8, radius2=None, axis="y"):
        # Cylinders stand along the game's y unless told otherwise (z: along the track).
        rot = Matrix.Rotation(1.5707963, 4, "X") if axis == "z" else None
        self.b.cylinder(radius, height, bl(center), role, segments=segments, rot=rot,
                        radius2=radius2)

    def sphere(self, radius, center, role, subdiv=1, scale=(1, 1, 1)):
        self.b.sphere(radius, bl(center), role, subdiv=subdiv, scale=bs(scale))

    def build(self, out_dir, unit=None):
        """unit: the size the template scales a unit mesh to; the mesh is divided by it so
        that it fills the unit box of the collider it is drawn on."""
        obj = self.b.to_object(self.name)
        if unit:
            obj.data.transform(Matrix.Diagonal((*[1.0 / c for c in bs(unit)], 1.0)))
        path = f"{out_dir}/{self.name}.glb"
        export_glb(path)
        return path


def ground_tile(name, top_role):
    m = Model(name)
    w, h, l = 6.0, 0.4, LENGTH_GROUND
    # A light rim a little below the running surface, bevelled, so tiles and edges read.
    m.box((w, h - 0.05, l), (0, -0.025, 0), "groundEdge", bevel=0.06)
    m.box((w - 0.5, 0.09, l - 0.16), (0, 0.155, 0), top_role, bevel=0.025)
    for z in (-l / 4, l / 4):  # centre dashes: something to pass, for the sense of speed
        m.box((0.14, 0.012, 1.6), (0, 0.2055, z), "groundEdge")
    return m


def turn_tile():
    m = Model("TurnTile")
    m.box((10, 0.35, 10), (0, -0.025, 0), "groundEdge", bevel=0.06)
    m.box((9.5, 0.09, 9.5), (0, 0.155, 0), "turn", bevel=0.025)
    return m


def post():
    m = Model("Post")
    m.box((0.42, 1.35, 0.42), (0, -0.125, 0), "groundEdge", bevel=0.04)
    m.box((0.5, 0.25, 0.5), (0, 0.675, 0), "groundAlt", bevel=0.05)
    return m


def bands_at(centres, width):
    # Dark bands across a hazard block: the stripes that say "do not touch".
    return [(c - width / 2, c + width / 2) for c in centres]


def sweeper():
    s = (2.0, 1.6, 4.0)
    m = Model("Sweeper")
    m.banded_box(s, (0, 0, 0), "hazard", "hazardAccent", "z", bands_at((-1.2, 0.0, 1.2), 0.32), bevel=0.08)
    return m, s


def gate():
    s = (0.6, 1.6, 3.5)
    m = Model("Gate")
    m.banded_box(s, (0, 0, 0), "hazard", "hazardAccent", "z", bands_at((-1.05, 0.0, 1.05), 0.28), bevel=0.06)
    return m, s


def drop():
    s = (6.0, 1.6, 2.0)
    m = Model("Drop")
    teeth = 0.4
    m.banded_box((s[0], s[1] - teeth, s[2]), (0, teeth / 2, 0), "hazard", "hazardAccent", "x",
                 bands_at((-2.25, 0.0, 2.25), 0.4), bevel=0.08)
    # A row of teeth underneath, pointing down at the track.
    for i in range(8):
        for z in (-0.5, 0.5):
            x = -2.625 + i * 0.75
            # Cones point up in Blender; turned over so their tips face the track.
            m.b.cylinder(0.3, teeth, bl((x, -s[1] / 2 + teeth / 2, z)), "hazardAccent",
                         segments=4, radius2=0.0, rot=Matrix.Rotation(3.1415927, 4, "X"))
    return m, s


def blade():
    s = (6.0, 0.6, 0.8)
    m = Model("Blade")
    m.box((s[0], 0.36, 0.5), (0, 0, 0), "hazard", bevel=0.05)
    for end in (-1, 1):
        m.box((0.5, s[1], 0.56), (end * (s[0] / 2 - 0.25), 0, 0), "hazardAccent", bevel=0.04)
    # Saw teeth along both long edges.
    for i in range(9):
        x = -2.2 + i * 0.55
        for side in (-1, 1):
            m.b.cylinder(0.13, 0.15, bl((x, 0, side * (0.25 + 0.075))), "hazardAccent",
                         segments=3, radius2=0.0,
                         rot=Matrix.Rotation(side * 1.5707963, 4, "X") @
                         Matrix.Rotation(0.5235988, 4, "Z"))
    return m, s


def turret_base():
    s = (0.9, 1.0, 0.9)
    m = Model("TurretBase")
    m.cyl(0.45, 0.7, (0, -0.15, 0), "hazardAccent", segments=8, radius2=0.38)
    m.cyl(0.4, 0.18, (0, 0.29, 0), "hazard", segments=8)
    m.cyl(0.3, 0.12, (0, 0.44, 0), "hazardAccent", segments=8)
    return m, s


def turret_gun():
    s = (0.35, 0.35, 0.8)
    m = Model("TurretGun")
    m.box((0.35, 0.35, 0.4), (0, 0, -0.2), "hazard", bevel=0.04)
    m.cyl(0.11, 0.42, (0, 0, 0.19), "hazard", segments=8, axis="z")
    m.cyl(0.15, 0.08, (0, 0, 0.36), "hazardAccent", segments=8, axis="z")
    return m, s


def bullet():
    m = Model("Bullet")
    m.sphere(0.25, (0, 0, 0), "hazard", subdiv=1)
    m.cyl(0.262, 0.08, (0, 0, 0), "hazardAccent", segments=10)
    return m


def gem():
    m = Model("Gem")
    # A round-cut gem standing up: crown over a deeper pavilion, a pale table on top.
    m.b.cylinder(0.25, 0.32, bl((0, -0.12, 0)), "collectible", segments=8, radius2=0.0,
                 rot=Matrix.Rotation(3.1415927, 4, "X"))
    m.cyl(0.25, 0.14, (0, 0.11, 0), "collectible", segments=8, radius2=0.15)
    m.cyl(0.15, 0.02, (0, 0.19, 0), "collectibleAccent", segments=8)
    return m


def finish_gate():
    m = Model("FinishGate")
    for x in (-3.2, 3.2):
        m.box((0.6, 3.0, 0.6), (x, 1.5, 0), "finish", bevel=0.06)
        m.box((0.8, 0.25, 0.8), (x, 0.125, 0), "hazardAccent", bevel=0.04)
    # Chequered banner across the top, two rows of squares.
    n = 14
    for i in range(n):
        for row in range(2):
            role = "finishAccent" if (i + row) % 2 == 0 else "runnerDark"
            m.box((7.0 / n, 0.3, 0.5), (-3.5 + (i + 0.5) * 7.0 / n, 3.25 + row * 0.3, 0), role)
    m.box((7.2, 0.12, 0.6), (0, 3.06, 0), "finish")
    m.box((7.2, 0.12, 0.6), (0, 3.94, 0), "finish")
    return m


def add_tree(m, at=(0, 0, 0), k=1.0):
    x, y, z = at
    m.cyl(0.16 * k, 1.0 * k, (x, y + 0.5 * k, z), "sceneryTrunk", segments=5, radius2=0.12 * k)
    m.cyl(1.1 * k, 1.5 * k, (x, y + 1.6 * k, z), "sceneryDark", segments=6, radius2=0.35 * k)
    m.cyl(0.8 * k, 1.4 * k, (x, y + 2.6 * k, z), "scenery", segments=6, radius2=0.0)


def add_rock(m, at=(0, 0, 0), k=(1.0, 1.0)):
    x, y, z = at
    w, h = k
    m.cyl(0.7 * w, 2.6 * h, (x, y + 1.3 * h, z), "sceneryRock", segments=5, radius2=0.45 * w)
    m.cyl(0.5 * w, 0.6 * h, (x + 0.1 * w, y + 2.9 * h, z), "sceneryRock", segments=5, radius2=0.2 * w)


def tree():
    m = Model("Tree")
    add_tree(m)
    return m


def rock():
    m = Model("Rock")
    add_rock(m)
    return m


def decor():
    # The roadside of one ground tile, all in one mesh so that every tile's decor draws in one
    # batch: a tree near the track and a rock pillar behind it, left of the track. The tile
    # shows it a second time turned half round for its right side.
    m = Model("Decor")
    add_tree(m, (-6.2, -1.0, -2.6), 1.0)
    add_rock(m, (-9.5, -2.5, 3.0), (1.3, 1.6))
    add_tree(m, (-12.5, -2.2, -0.5), 1.35)
    return m


def hill():
    m = Model("Hill")
    m.cyl(5.0, 1.6, (0, 0.8, 0), "scenery", segments=7, radius2=2.2)
    m.cyl(2.3, 0.7, (0.6, 1.95, 0.3), "sceneryDark", segments=6, radius2=0.9)
    return m


STATIC = {
    "GroundTile": lambda: ground_tile("GroundTile", "safeGround"),
    "TurnTile": turn_tile,
    "Post": post,
    "Sweeper": sweeper,
    "Gate": gate,
    "Drop": drop,
    "Blade": blade,
    "TurretBase": turret_base,
    "TurretGun": turret_gun,
    "Bullet": bullet,
    "Gem": gem,
    "FinishGate": finish_gate,
    "Tree": tree,
    "Hill": hill,
    "Rock": rock,
    "Decor": decor,
}


def build(name, out_dir):
    reset_scene()
    made = STATIC[name]()
    model, unit = made if isinstance(made, tuple) else (made, None)
    path = model.build(out_dir, unit)
    return check_glb(path)
