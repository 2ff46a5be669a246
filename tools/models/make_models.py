# Remakes every model of the game into assets/models/ (or the folder given after "--").
# Run: blender -b --factory-startup --python tools/models/make_models.py -- [OUTDIR] [NAME...]
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props  # noqa: E402
import runner  # noqa: E402
from common import ROOT  # noqa: E402

MODELS = {"runner": runner.build}
MODELS.update({name: (lambda path, n=name: props.build(n, os.path.dirname(path)))
               for name in props.STATIC})


def main():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = args[0] if args else os.path.join(ROOT, "assets", "models")
    names = args[1:] or list(MODELS)
    for name in names:
        MODELS[name](os.path.join(out, name + ".glb"))


main()
