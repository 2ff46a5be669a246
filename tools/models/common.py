# Shared helpers of the model scripts: the palette, one material per colour, low-poly parts
# built with bmesh, and the GLB export. Run inside Blender only (imports bpy).
import json
import math
import os

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def load_palette():
    with open(os.path.join(ROOT, "assets", "palette.json")) as f:
        return json.load(f)


PALETTE = load_palette()


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    scene.frame_start = 1
    scene.frame_end = 1
    return scene


def material(role):
    """One material per palette role, named after the role. glTF base colours are linear,
    so the palette's sRGB hex is converted here."""
    name = role
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    rgb = [srgb_to_linear(c) for c in hex_rgb(PALETTE[role])]
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Roughness"].default_value = 0.8
    bsdf.inputs["Metallic"].default_value = 0.0
    mat.diffuse_color = (*rgb, 1.0)
    return mat


class Builder:
    """Collects parts into one bmesh; each face gets the material index of its palette role."""

    def __init__(self):
        self.bm = bmesh.new()
        self.roles = []
        self.bones = []  # bone names; each vertex keeps its index + 1 in the "bone" layer
        self.bone_layer = self.bm.verts.layers.int.new("bone")

    def _mat_index(self, role):
        if role not in self.roles:
            self.roles.append(role)
        return self.roles.index(role)

    def _finish(self, geom_verts, faces, role, matrix, bone):
        bmesh.ops.transform(self.bm, matrix=matrix, verts=geom_verts)
        idx = self._mat_index(role)
        for f in faces:
            f.material_index = idx
            f.smooth = False
        if bone:
            if bone not in self.bones:
                self.bones.append(bone)
            for v in geom_verts:
                v[self.bone_layer] = self.bones.index(bone) + 1
        return geom_verts

    def box(self, size, center, role, bone=None, rot=None, bevel=0.0, taper=None):
        """Axis-aligned box (optionally tapered at its top: taper=(sx, sy) scale of the +Z face)."""
        res = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = res["verts"]
        if taper:
            for v in verts:
                if v.co.z > 0:
                    v.co.x *= taper[0]
                    v.co.y *= taper[1]
        faces = list({f for v in verts for f in v.link_faces})
        if bevel > 0:
            for v in verts:
                v.co.x *= size[0]
                v.co.y *= size[1]
                v.co.z *= size[2]
            edges = list({e for v in verts for e in v.link_edges})
            out = bmesh.ops.bevel(self.bm, geom=verts + edges, offset=bevel, segments=1,
                                  affect="EDGES", profile=0.5)
            verts = list({v for f in out["faces"] for v in f.verts} | set(verts))
            verts = [v for v in verts if v.is_valid]
            faces = list({f for v in verts for f in v.link_faces})
            m = Matrix.Translation(Vector(center)) @ (rot or Matrix.Identity(4))
        else:
            m = Matrix.Translation(Vector(center)) @ (rot or Matrix.Identity(4)) @ \
                Matrix.Diagonal((size[0], size[1], size[2], 1.0))
        return self._finish(verts, faces, role, m, bone)

    def cylinder(self, radius, depth, center, role, segments=8, bone=None, rot=None,
                 radius2=None):
        res = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                    radius1=radius, radius2=radius if radius2 is None else radius2,
                                    depth=depth)
        verts = res["verts"]
        faces = list({f for v in verts for f in v.link_faces})
        m = Matrix.Translation(Vector(center)) @ (rot or Matrix.Identity(4))
        return self._finish(verts, faces, role, m, bone)

    def sphere(self, radius, center, role, subdiv=1, bone=None, scale=(1, 1, 1)):
        res = bmesh.ops.create_icosphere(self.bm, subdivisions=subdiv, radius=radius)
        verts = res["verts"]
        faces = list({f for v in verts for f in v.link_faces})
        m = Matrix.Translation(Vector(center)) @ Matrix.Diagonal((*scale, 1.0))
        return self._finish(verts, faces, role, m, bone)

    def limb(self, a, b, r1, r2, role, bone=None, segments=6):
        """A tapered cylinder from point a to point b."""
        a, b = Vector(a), Vector(b)
        d = b - a
        rot = d.to_track_quat("Z", "Y").to_matrix().to_4x4()
        return self.cylinder(r1, d.length, (a + b) / 2, role, segments=segments, bone=bone,
                             rot=rot, radius2=r2)

    def to_object(self, name):
        mesh = bpy.data.meshes.new(name)
        self.bm.verts.index_update()
        self.vertex_bones = {v.index: self.bones[v[self.bone_layer] - 1]
                             for v in self.bm.verts if v[self.bone_layer] > 0}
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        for role in self.roles:
            mesh.materials.append(material(role))
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        return obj


def export_glb(path, animations=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    kwargs = dict(filepath=path, export_format="GLB", export_texcoords=False,
                  export_normals=True, export_materials="EXPORT", export_colors=False,
                  export_cameras=False, export_lights=False, export_yup=True,
                  export_apply=True, export_animations=animations)
    if animations:
        kwargs.update(export_skins=True, export_all_influences=False, export_nla_strips=True,
                      export_frame_range=False, export_force_sampling=True,
                      export_def_bones=False, export_optimize_animation_size=True)
    bpy.ops.export_scene.gltf(**kwargs)


def triangle_count(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


def check_glb(path):
    """Reimports the file into an empty scene and prints what a reader of it would see."""
    import numpy
    if "bool" not in numpy.__dict__:
        # Blender 3.4's glTF importer still uses an alias that newer numpy dropped.
        numpy.bool = bool
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    tris = 0
    meshes = []
    bones = 0
    max_influences = 0
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            obj.data.calc_loop_triangles()
            tris += len(obj.data.loop_triangles)
            meshes.append(obj.data.name)
            for v in obj.data.vertices:
                n = sum(1 for g in v.groups if g.weight > 0)
                max_influences = max(max_influences, n)
        elif obj.type == "ARMATURE":
            bones += len(obj.data.bones)
    size = os.path.getsize(path)
    print(f"CHECK {os.path.basename(path)}: {size} bytes, meshes {meshes}, {tris} triangles, "
          f"{bones} bones, max influences {max_influences}")
    for act in bpy.data.actions:
        lo, hi = act.frame_range
        print(f"CHECK   action {act.name}: frames {lo:.0f}-{hi:.0f} "
              f"({(hi - lo) / bpy.context.scene.render.fps:.3f} s)")
    return dict(tris=tris, bones=bones, meshes=meshes,
                actions={a.name: tuple(a.frame_range) for a in bpy.data.actions})
