#!/usr/bin/env python3
# Writes assets/meshes/RunnerGhost.json: the runner's silhouette (torso capsule and head) as
# one low-poly mesh in the frame of the runner's "Body", for the ghost trail behind it.
import json
import math
import os

SEGMENTS = 12


def capsule(radius, height, center, rings=4):
    """Rings from the bottom pole to the top pole; the hemispheres sit height - 2r apart."""
    half = max(0.0, height / 2 - radius)
    rows = []
    for i in range(rings * 2 + 1):
        phi = -math.pi / 2 + math.pi * i / (rings * 2)
        y = math.sin(phi) * radius + (half if phi > 0 else -half if phi < 0 else 0)
        r = math.cos(phi) * radius
        rows.append((y, r))
    if half > 0:  # the equator twice, so the straight side is a cylinder
        mid = rings
        rows = rows[:mid] + [(-half, radius), (half, radius)] + rows[mid + 1:]
    return rows, center


def build():
    positions, indices = [], []
    parts = [capsule(0.3, 1.2, (0, 0, 0)), capsule(0.225, 0.45, (0, 0.8, 0), rings=3)]
    for rows, (cx, cy, cz) in parts:
        base = len(positions)
        for y, r in rows:
            for s in range(SEGMENTS):
                a = 2 * math.pi * s / SEGMENTS
                positions.append([round(cx + r * math.cos(a), 4), round(cy + y, 4), round(cz + r * math.sin(a), 4)])
        for i in range(len(rows) - 1):
            for s in range(SEGMENTS):
                a = base + i * SEGMENTS + s
                b = base + i * SEGMENTS + (s + 1) % SEGMENTS
                c = a + SEGMENTS
                d = b + SEGMENTS
                for tri in ((a, c, b), (b, c, d)):
                    # Face outward: the triangle's normal points away from the part's axis.
                    p = [positions[k] for k in tri]
                    u = [p[1][j] - p[0][j] for j in range(3)]
                    v = [p[2][j] - p[0][j] for j in range(3)]
                    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
                    if n == [0, 0, 0]:
                        continue  # collapsed at a pole
                    mid = [sum(q[j] for q in p) / 3 for j in range(3)]
                    out = [mid[0] - cx, mid[1] - cy, mid[2] - cz]
                    if sum(n[j] * out[j] for j in range(3)) < 0:
                        tri = (tri[0], tri[2], tri[1])
                    indices.extend(tri)
    return {"$type": "Mesh", "positions": positions, "indices": indices}


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "assets", "meshes", "RunnerGhost.json")
    with open(path, "w") as f:
        json.dump(build(), f, separators=(",", ":"))
        f.write("\n")
    print(path)
