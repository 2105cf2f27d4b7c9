// The glTF reader's code, for the browser build.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
