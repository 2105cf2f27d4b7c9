"""Writing binary glTF 2.0 files, byte for byte the same on every run.

Geometry is built in the game's left-handed space (x right, y up, z forward; a triangle a, b, c faces
where cross(b - a, c - a) points). The file's space is right-handed, so z is negated on the way out
and every triangle turned over; the game's loader does the reverse.
"""

import io
import json
import struct

import numpy as np

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def mirror_vec(v):
    v = np.array(v, dtype=np.float32).reshape(-1, 3).copy()
    v[:, 2] = -v[:, 2]
    return v


def mirror_quat(q):
    q = np.array(q, dtype=np.float32).reshape(-1, 4).copy()
    q[:, 0] = -q[:, 0]
    q[:, 1] = -q[:, 1]
    return q


def mirror_matrix(m):
    """A column-major 4x4 given as 16 floats, mirrored on both sides."""
    m = np.array(m, dtype=np.float32).reshape(4, 4).copy()  # rows here are columns of the matrix
    m[2, :] = -m[2, :]
    m[:, 2] = -m[:, 2]
    return m.reshape(16)


def _num(x):
    """A float as JSON with a fixed short form, so reruns match and files stay small."""
    r = round(float(x), 6)
    return 0.0 if r == 0 else r


class Document:
    def __init__(self):
        self.gltf = {"asset": {"version": "2.0", "generator": "commando art"}, "scene": 0,
                     "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                     "accessors": [], "bufferViews": [], "buffers": []}
        self.blob = bytearray()
        self.material_index = {}

    # -- raw data ---------------------------------------------------------------------------------

    def _view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.blob += data
        self.gltf["bufferViews"].append(view)
        return len(self.gltf["bufferViews"]) - 1

    def accessor(self, array, kind, component=FLOAT, target=None, bounds=False, normalized=False):
        array = np.ascontiguousarray(array)
        count = array.shape[0]
        view = self._view(array.tobytes(), target)
        a = {"bufferView": view, "componentType": component, "count": int(count), "type": kind}
        if normalized:
            a["normalized"] = True
        if bounds:
            a["min"] = [_num(x) for x in array.reshape(count, -1).min(axis=0)]
            a["max"] = [_num(x) for x in array.reshape(count, -1).max(axis=0)]
        self.gltf["accessors"].append(a)
        return len(self.gltf["accessors"]) - 1

    # -- materials and images ---------------------------------------------------------------------

    def image(self, png_bytes, name):
        view = self._view(png_bytes)
        self.gltf.setdefault("images", []).append({"name": name, "bufferView": view, "mimeType": "image/png"})
        self.gltf.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}])
        self.gltf.setdefault("textures", []).append({"sampler": 0, "source": len(self.gltf["images"]) - 1})
        return len(self.gltf["textures"]) - 1

    def material(self, name, color, texture=None, emissive=None):
        """One material per name within a file; the first definition wins."""
        if name in self.material_index:
            return self.material_index[name]
        pbr = {"baseColorFactor": [_num(c) for c in (list(color) + [1.0])[:4]], "metallicFactor": 0.0,
               "roughnessFactor": 0.9}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        m = {"name": name, "pbrMetallicRoughness": pbr}
        if emissive is not None:
            m["emissiveFactor"] = [_num(c) for c in emissive[:3]]
        self.gltf["materials"].append(m)
        self.material_index[name] = len(self.gltf["materials"]) - 1
        return self.material_index[name]

    # -- meshes, nodes, skins, clips --------------------------------------------------------------

    def mesh(self, name, parts):
        """parts: list of (MeshData, material index)."""
        primitives = []
        for data, material in parts:
            if not len(data.indices):
                continue
            attributes = {
                "POSITION": self.accessor(mirror_vec(data.positions), "VEC3", target=ARRAY_BUFFER, bounds=True),
                "NORMAL": self.accessor(mirror_vec(data.normals), "VEC3", target=ARRAY_BUFFER),
                "TEXCOORD_0": self.accessor(np.array(data.uvs, dtype=np.float32).reshape(-1, 2), "VEC2",
                                            target=ARRAY_BUFFER),
            }
            if data.joints is not None:
                attributes["JOINTS_0"] = self.accessor(np.array(data.joints, dtype=np.uint8).reshape(-1, 4), "VEC4",
                                                       UBYTE, ARRAY_BUFFER)
                attributes["WEIGHTS_0"] = self.accessor(np.array(data.weights, dtype=np.float32).reshape(-1, 4),
                                                        "VEC4", target=ARRAY_BUFFER)
            tris = np.array(data.indices, dtype=np.uint32).reshape(-1, 3)[:, [0, 2, 1]]  # turned over
            itype = USHORT if len(data.positions) < 65536 else UINT
            indices = self.accessor(tris.reshape(-1).astype(np.uint16 if itype == USHORT else np.uint32), "SCALAR",
                                    itype, ELEMENT_ARRAY_BUFFER)
            primitives.append({"attributes": attributes, "indices": indices, "material": material, "mode": 4})
        self.gltf["meshes"].append({"name": name, "primitives": primitives})
        return len(self.gltf["meshes"]) - 1

    def node(self, name, parent=None, position=(0, 0, 0), rotation=(0, 0, 0, 1), mesh=None, skin=None):
        n = {"name": name}
        p = mirror_vec(position)[0]
        if any(p):
            n["translation"] = [_num(x) for x in p]
        q = mirror_quat(rotation)[0]
        if tuple(q) != (0, 0, 0, 1):
            n["rotation"] = [_num(x) for x in q]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        self.gltf["nodes"].append(n)
        index = len(self.gltf["nodes"]) - 1
        if parent is None:
            self.gltf["scenes"][0]["nodes"].append(index)
        else:
            self.gltf["nodes"][parent].setdefault("children", []).append(index)
        return index

    def skin(self, joints, inverse_binds):
        ibm = np.array([mirror_matrix(m) for m in inverse_binds], dtype=np.float32)
        self.gltf.setdefault("skins", []).append(
            {"joints": list(joints), "inverseBindMatrices": self.accessor(ibm, "MAT4")})
        return len(self.gltf["skins"]) - 1

    def animation(self, name, channels):
        """channels: list of (node, path, times, values) in the game's space."""
        samplers, out = [], []
        for node, path, times, values in channels:
            t = self.accessor(np.array(times, dtype=np.float32), "SCALAR", bounds=True)
            if path == "rotation":
                v = self.accessor(mirror_quat(values), "VEC4")
            elif path == "translation":
                v = self.accessor(mirror_vec(values), "VEC3")
            else:
                v = self.accessor(np.array(values, dtype=np.float32).reshape(-1, 3), "VEC3")
            samplers.append({"input": t, "output": v, "interpolation": "LINEAR"})
            out.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.gltf.setdefault("animations", []).append({"name": name, "channels": out, "samplers": samplers})

    # -- the file ---------------------------------------------------------------------------------

    def glb(self):
        while len(self.blob) % 4:
            self.blob.append(0)
        self.gltf["buffers"] = [{"byteLength": len(self.blob)}]
        for key in [k for k, v in self.gltf.items() if v == []]:
            del self.gltf[key]
        text = json.dumps(self.gltf, separators=(",", ":"), sort_keys=True).encode("utf-8")
        while len(text) % 4:
            text += b" "
        out = io.BytesIO()
        total = 12 + 8 + len(text) + 8 + len(self.blob)
        out.write(struct.pack("<III", 0x46546C67, 2, total))
        out.write(struct.pack("<II", len(text), 0x4E4F534A))
        out.write(text)
        out.write(struct.pack("<II", len(self.blob), 0x004E4942))
        out.write(bytes(self.blob))
        return out.getvalue()
