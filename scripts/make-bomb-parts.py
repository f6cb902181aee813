"""Builds the bomb of the bench scene in parts, so that each of its wires can be cut on its own.

blender --background --factory-startup --python scripts/make-bomb-parts.py [-- NAME ...]
writes assets/models/bomb_<NAME>.glb (all of them when no name is given):
- body: the bag item's bomb (scripts/make-item-models.py) without its wires;
- wire_top, wire_end: the two halves of one wire, white so that the scene's material gives each
  wire its colour. Both have their origin where the wire is cut, at the top of its arc, so a cut
  wire's halves turn apart there. The wire runs along +z (glTF axes) from the timer down into the
  sticks; put its origin at the body's (0, 0.13, 0.05) with the wire's own x offset.
"""
import importlib.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

M = kit.material

_source = importlib.util.spec_from_file_location(
    "item_models", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-item-models.py"))
items = importlib.util.module_from_spec(_source)
_source.loader.exec_module(items)

# The wire's path in the item (Blender axes: y along the sticks, z up), from the timer's top to
# the sticks; the cut is at the second point, the top of the arc.
PATH = ((-0.025, 0.105), (-0.05, 0.13), (-0.075, 0.11), (-0.085, 0.06))
CUT = PATH[1]
RADIUS = 0.006


class WithoutWires:
    """Passes every shape on to a builder except the wires."""

    def __init__(self, builder):
        self.builder = builder

    def __getattr__(self, shape):
        def add(*args, **kwargs):
            mat = args[3] if shape == "cylinder" else args[2]
            if not mat.name.startswith("wire"):
                getattr(self.builder, shape)(*args, **kwargs)
        return add


def body(b):
    items.bomb(WithoutWires(b))


def wire_segments(b, points):
    white = M("wire", (255, 255, 255))
    for (y0, z0), (y1, z1) in zip(points, points[1:]):
        b.cylinder((0, y0 - CUT[0], z0 - CUT[1]), (0, y1 - CUT[0], z1 - CUT[1]), RADIUS, white,
                   seg=6)
    # A bare copper end where the cut is.
    b.ellipsoid((0, 0, 0), (RADIUS * 1.1, RADIUS * 1.1, RADIUS * 1.1), M("copper", (210, 140, 70)),
                seg=6, rings=4)


def wire_top(b):
    wire_segments(b, PATH[:2])


def wire_end(b):
    wire_segments(b, PATH[1:])


PARTS = {f.__name__: f for f in (body, wire_top, wire_end)}


def make(name):
    kit.reset_scene()
    b = kit.Builder()
    PARTS[name](b)
    obj = b.build("bomb_" + name)
    return kit.export_glb("bomb_%s.glb" % name, [obj])


if __name__ == "__main__":
    kit.run(PARTS, make)
