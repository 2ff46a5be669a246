# Remakes every model of the game into assets/models/ (or the folder given after "--").
# Run: blender -b --factory-startup --python tools/models/make_models.py -- [--out DIR] [NAME...]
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
    out = os.path.join(ROOT, "assets", "models")
    if args[:1] == ["--out"]:
        out, args = os.path.abspath(args[1]), args[2:]
    unknown = [n for n in args if n not in MODELS]
    if unknown:
        raise SystemExit(f"unknown model(s) {unknown}; known: {sorted(MODELS)}")
    names = args or list(MODELS)
    for name in names:
        MODELS[name](os.path.join(out, name + ".glb"))


main()
