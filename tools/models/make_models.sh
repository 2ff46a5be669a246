#!/bin/sh
# Remakes all models (assets/models/*.glb) with Blender run headless; needs blender and
# python3-numpy (for its glTF exporter). Arguments: [--out DIR] [NAME...]
# (by default every model, into assets/models/).
set -e
cd "$(dirname "$0")/../.."
exec blender -b --factory-startup --python-exit-code 1 --python tools/models/make_models.py -- "$@"
