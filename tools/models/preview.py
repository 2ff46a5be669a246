# Renders a contact sheet of a GLB for a quick look (developer aid; not used by the build):
# blender -b --factory-startup --python tools/models/preview.py -- FILE.glb OUT_PREFIX [ACTION:FRAME ...]
import math
import sys

import bpy
import numpy
from mathutils import Vector

if "bool" not in numpy.__dict__:
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
path, prefix, shots = args[0], args[1], args[2:] or ["none:0"]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=path)
scene = bpy.context.scene
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "MATERIAL"
scene.render.resolution_x, scene.render.resolution_y = 400, 400
scene.world = bpy.data.worlds.new("w")
scene.world.color = (0.6, 0.75, 0.85)
lo = Vector((1e9,) * 3)
hi = -lo
for o in scene.objects:
    if o.type == "MESH":
        for c in o.bound_box:
            w = o.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
center = (lo + hi) / 2
radius = max((hi - lo).length / 2, 0.5)
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
scene.collection.objects.link(cam)
scene.camera = cam
view = Vector((1.0, -1.6, 0.7)).normalized()
cam.location = center + view * radius * 3.2
cam.rotation_euler = (-view).to_track_quat("-Z", "Y").to_euler()
arm = next((o for o in scene.objects if o.type == "ARMATURE"), None)
for shot in shots:
    name, frame = shot.split(":")
    if arm and name in [a.name.split("_")[0] for a in bpy.data.actions]:
        arm.animation_data_create()
        for t in arm.animation_data.nla_tracks:
            t.mute = True
        arm.animation_data.action = next(a for a in bpy.data.actions if a.name.split("_")[0] == name)
    scene.frame_set(int(frame))
    scene.render.filepath = f"{prefix}_{name}_{frame}.png"
    bpy.ops.render.render(write_still=True)
