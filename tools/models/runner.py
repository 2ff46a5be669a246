# The player's character: a low-poly runner with a 17-bone armature and its five clips
# (idle, run, freeze, death, win), exported as one skinned GLB.
import math

import bpy
from mathutils import Euler, Quaternion, Vector

from common import Builder, check_glb, export_glb, reset_scene

# Rest joints in Blender space: feet at the origin, facing -Y, the runner's left at +X.
BONES = [
    # name, head, tail, parent
    ("Hips", (0, 0, 0.92), (0, 0, 1.05), None),
    ("Spine", (0, 0, 1.05), (0, 0, 1.22), "Hips"),
    ("Chest", (0, 0, 1.22), (0, 0, 1.45), "Spine"),
    ("Neck", (0, 0, 1.45), (0, 0, 1.53), "Chest"),
    ("Head", (0, 0, 1.53), (0, 0, 1.80), "Neck"),
]
for side, s in (("L", 1), ("R", -1)):
    BONES += [
        (f"UpperArm.{side}", (0.2 * s, 0, 1.42), (0.24 * s, 0, 1.15), "Chest"),
        (f"LowerArm.{side}", (0.24 * s, 0, 1.15), (0.26 * s, 0, 0.90), f"UpperArm.{side}"),
        (f"Hand.{side}", (0.26 * s, 0, 0.90), (0.27 * s, 0, 0.80), f"LowerArm.{side}"),
        (f"UpperLeg.{side}", (0.1 * s, 0, 0.92), (0.1 * s, 0, 0.50), "Hips"),
        (f"LowerLeg.{side}", (0.1 * s, 0, 0.50), (0.1 * s, 0.02, 0.09), f"UpperLeg.{side}"),
        (f"Foot.{side}", (0.1 * s, 0.02, 0.09), (0.1 * s, -0.14, 0.03), f"LowerLeg.{side}"),
    ]
JOINT = {name: (Vector(h), Vector(t)) for name, h, t, _ in BONES}


def build_armature():
    arm_data = bpy.data.armatures.new("RunnerRig")
    arm = bpy.data.objects.new("RunnerRig", arm_data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for name, head, tail, parent in BONES:
        b = arm_data.edit_bones.new(name)
        b.head, b.tail = head, tail
        b.roll = 0.0
        if parent:
            b.parent = arm_data.edit_bones[parent]
            b.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def build_body():
    b = Builder()
    # Torso: dark shorts, blue shirt with a white band, skin neck and head with dark hair.
    b.box((0.34, 0.2, 0.2), (0, 0, 0.96), "runnerDark", bone="Hips", taper=(1.0, 1.0))
    b.box((0.31, 0.19, 0.2), (0, 0, 1.14), "runner", bone="Spine", taper=(1.1, 1.05))
    b.box((0.40, 0.22, 0.25), (0, 0, 1.33), "runner", bone="Chest", taper=(1.05, 0.95))
    b.box((0.412, 0.232, 0.05), (0, 0, 1.30), "runnerAccent", bone="Chest")
    b.cylinder(0.05, 0.12, (0, 0, 1.50), "runnerSkin", segments=6, bone="Neck")
    b.sphere(0.125, (0, 0, 1.655), "runnerSkin", subdiv=2, bone="Head", scale=(1.0, 1.0, 1.12))
    b.sphere(0.13, (0, 0.025, 1.69), "runnerDark", subdiv=2, bone="Head", scale=(1.02, 1.0, 1.0))
    for side, s in (("L", 1), ("R", -1)):
        sh, el = JOINT[f"UpperArm.{side}"]
        _, wr = JOINT[f"LowerArm.{side}"]
        _, fi = JOINT[f"Hand.{side}"]
        b.sphere(0.065, sh, "runner", subdiv=1, bone=f"UpperArm.{side}")
        b.limb(sh, el, 0.058, 0.046, "runner", bone=f"UpperArm.{side}")
        b.limb(el, wr, 0.045, 0.036, "runnerSkin", bone=f"LowerArm.{side}")
        b.sphere(0.05, (wr + fi) / 2, "runnerSkin", subdiv=1, bone=f"Hand.{side}",
                 scale=(0.8, 1.0, 1.2))
        hip, knee = JOINT[f"UpperLeg.{side}"]
        _, ankle = JOINT[f"LowerLeg.{side}"]
        mid = hip.lerp(knee, 0.5)
        b.limb(hip, mid, 0.085, 0.075, "runnerDark", bone=f"UpperLeg.{side}")
        b.limb(mid, knee, 0.066, 0.058, "runnerSkin", bone=f"UpperLeg.{side}")
        b.limb(knee, ankle, 0.058, 0.042, "runnerSkin", bone=f"LowerLeg.{side}")
        b.box((0.11, 0.24, 0.09), (0.1 * s, -0.04, 0.045), "runnerAccent", bone=f"Foot.{side}",
              taper=(0.9, 0.7))
        b.box((0.114, 0.244, 0.025), (0.1 * s, -0.04, 0.0125), "runnerDark",
              bone=f"Foot.{side}")
    obj = b.to_object("Runner")
    # Rigid parts: every vertex follows exactly one bone, which keeps the faceted look crisp.
    vgs = {name: obj.vertex_groups.new(name=name) for name, *_ in BONES}
    for index, bone in b.vertex_bones.items():
        vgs[bone].add([index], 1.0, "REPLACE")
    return obj


def skin(obj, arm):
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm
    obj.parent = arm


# --- posing -------------------------------------------------------------------------------
def rest_rotation(arm, bone):
    return arm.data.bones[bone].matrix_local.to_quaternion()


def key(arm, frame, pose):
    """pose: bone -> (rx, ry, rz) degrees about the armature's rest axes, relative to the
    parent; "loc" -> Hips offset in armature space."""
    for name, *_ in BONES:
        pb = arm.pose.bones[name]
        pb.rotation_mode = "QUATERNION"
        rx, ry, rz = pose.get(name, (0, 0, 0))
        q_world = Euler((math.radians(rx), math.radians(ry), math.radians(rz)), "XYZ").to_quaternion()
        r = rest_rotation(arm, name)
        pb.rotation_quaternion = r.inverted() @ q_world @ r
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        if name == "Hips":
            pb.location = rest_rotation(arm, "Hips").inverted() @ Vector(pose.get("loc", (0, 0, 0)))
            pb.keyframe_insert("location", frame=frame)


def mirror(pose):
    """The same pose for the other side: L<->R swapped, Y and Z rotations negated."""
    out = {}
    for name, v in pose.items():
        if name == "loc":
            out[name] = (-v[0], v[1], v[2])
            continue
        other = name.replace(".L", ".X").replace(".R", ".L").replace(".X", ".R")
        out[other] = (v[0], -v[1], -v[2])
    return out


def arms_out(deg, pose=None):
    pose = dict(pose or {})
    for side, s in (("L", 1), ("R", -1)):
        rx, ry, rz = pose.get(f"UpperArm.{side}", (0, 0, 0))
        pose[f"UpperArm.{side}"] = (rx, ry - deg * s, rz)
    return pose


def make_action(arm, name, frames):
    action = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = action
    for frame, pose in frames:
        key(arm, frame - 1, pose)  # clips start at time 0
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "BEZIER"
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, int(frames[0][0]) - 1, action)
    strip.name = name
    arm.animation_data.action = None
    return action


def idle_pose(breath):
    return arms_out(8, {
        "loc": (0, 0, -0.01 * breath),
        "Spine": (2 * breath, 0, 0),
        "Chest": (2 + 2 * breath, 0, 0),
        "Head": (-3 * breath, 0, 0),
        "LowerArm.L": (-12 - 4 * breath, 0, 0),
        "LowerArm.R": (-12 - 4 * breath, 0, 0),
        "UpperLeg.L": (0, -2, 0), "UpperLeg.R": (0, 2, 0),
    })


def run_contact():
    # Left foot reaching forward, right leg kicked back; arms opposite.
    return arms_out(10, {
        "loc": (0, 0, -0.03),
        "Hips": (0, 0, -8),
        "Spine": (10, 0, 4), "Chest": (4, 0, 6), "Head": (-10, 0, -2),
        "UpperLeg.L": (-45, 0, 0), "LowerLeg.L": (20, 0, 0), "Foot.L": (-5, 0, 0),
        "UpperLeg.R": (30, 0, 0), "LowerLeg.R": (80, 0, 0), "Foot.R": (25, 0, 0),
        "UpperArm.L": (40, 0, 0), "LowerArm.L": (-70, 0, 0),
        "UpperArm.R": (-45, 0, 0), "LowerArm.R": (-85, 0, 0),
    })


def run_pass():
    # Left leg under the body carrying the weight, right knee swinging through high.
    return arms_out(10, {
        "loc": (0, 0, -0.075),
        "Hips": (0, 0, 0),
        "Spine": (12, 0, 0), "Chest": (4, 0, 0), "Head": (-12, 0, 0),
        "UpperLeg.L": (-5, 0, 0), "LowerLeg.L": (40, 0, 0), "Foot.L": (-30, 0, 0),
        "UpperLeg.R": (-40, 0, 0), "LowerLeg.R": (105, 0, 0), "Foot.R": (20, 0, 0),
        "UpperArm.L": (0, 0, 0), "LowerArm.L": (-80, 0, 0),
        "UpperArm.R": (0, 0, 0), "LowerArm.R": (-80, 0, 0),
    })


def freeze_pose():
    return arms_out(-15, {
        "loc": (0, 0.04, -0.31),
        "Spine": (22, 0, 0), "Chest": (10, 0, 0), "Head": (-25, 0, 0),
        "UpperLeg.L": (-70, -10, 0), "LowerLeg.L": (100, 0, 0), "Foot.L": (-30, 0, 0),
        "UpperLeg.R": (-70, 10, 0), "LowerLeg.R": (100, 0, 0), "Foot.R": (-30, 0, 0),
        "UpperArm.L": (-60, 0, 0), "LowerArm.L": (-75, 0, -25),
        "UpperArm.R": (-60, 0, 0), "LowerArm.R": (-75, 0, 25),
    })


def death_frames():
    stand = idle_pose(0)
    recoil = arms_out(35, {
        "loc": (0, 0.05, -0.05),
        "Spine": (-15, 0, 5), "Chest": (-10, 0, 0), "Head": (-20, 0, 0),
        "UpperArm.L": (-60, 0, 0), "UpperArm.R": (-50, 0, 0),
        "LowerArm.L": (-20, 0, 0), "LowerArm.R": (-30, 0, 0),
        "UpperLeg.L": (-10, 0, 0), "LowerLeg.L": (20, 0, 0),
        "UpperLeg.R": (5, 0, 0), "LowerLeg.R": (15, 0, 0),
    })
    lying = arms_out(70, {
        "loc": (0, 0.35, -0.76),
        "Hips": (-88, 0, 0),
        "Spine": (-2, 0, 0), "Chest": (0, 0, 0), "Head": (8, 10, 0),
        "UpperArm.L": (-20, 0, 0), "UpperArm.R": (-10, 0, 0),
        "LowerArm.L": (-15, 0, 0), "LowerArm.R": (-25, 0, 0),
        "UpperLeg.L": (-10, -12, 0), "LowerLeg.L": (25, 0, 0), "Foot.L": (-40, 0, 0),
        "UpperLeg.R": (-20, 10, 0), "LowerLeg.R": (10, 0, 0), "Foot.R": (-30, 0, 0),
    })
    bounce = dict(lying)
    bounce["loc"] = (0, 0.35, -0.71)
    bounce["Hips"] = (-80, 0, 0)
    return [(1, stand), (6, recoil), (17, lying), (21, bounce), (25, lying), (31, lying)]


def win_frames():
    crouch = arms_out(25, {
        "loc": (0, 0, -0.12),
        "Spine": (12, 0, 0), "Chest": (5, 0, 0),
        "UpperLeg.L": (-35, -5, 0), "LowerLeg.L": (60, 0, 0), "Foot.L": (-25, 0, 0),
        "UpperLeg.R": (-35, 5, 0), "LowerLeg.R": (60, 0, 0), "Foot.R": (-25, 0, 0),
        "UpperArm.L": (-20, 0, 0), "UpperArm.R": (-20, 0, 0),
        "LowerArm.L": (-40, 0, 0), "LowerArm.R": (-40, 0, 0),
    })
    air = arms_out(25, {
        "loc": (0, 0, 0.32),
        "Spine": (-6, 0, 0), "Chest": (-6, 0, 0), "Head": (-12, 0, 0),
        "UpperLeg.L": (-20, -4, 0), "LowerLeg.L": (45, 0, 0), "Foot.L": (20, 0, 0),
        "UpperLeg.R": (-5, 4, 0), "LowerLeg.R": (30, 0, 0), "Foot.R": (20, 0, 0),
        "UpperArm.L": (-170, 0, 0), "UpperArm.R": (-170, 0, 0),
        "LowerArm.L": (-10, 0, 0), "LowerArm.R": (-10, 0, 0),
    })
    peak = dict(air)
    peak["loc"] = (0, 0, 0.36)
    return [(1, crouch), (8, air), (13, peak), (19, air), (26, crouch), (31, crouch)]


def build(out_path):
    reset_scene()
    arm = build_armature()
    body = build_body()
    skin(body, arm)

    idle = [(1, idle_pose(0)), (31, idle_pose(1)), (61, idle_pose(0))]
    make_action(arm, "idle", idle)
    run = [(1, run_contact()), (6, run_pass()), (11, mirror(run_contact())),
           (16, mirror(run_pass())), (21, run_contact())]
    make_action(arm, "run", run)
    make_action(arm, "freeze", [(1, freeze_pose()), (11, freeze_pose())])
    make_action(arm, "death", death_frames())
    make_action(arm, "win", win_frames())
    export_glb(out_path, animations=True)
    return check_glb(out_path)
