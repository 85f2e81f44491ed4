// Feeds arbitrary text to the Metasequoia reader, and draws what it read.

#include <cstddef>
#include <cstdint>

#include "engine/3d/mqo_file.h"
#include "model_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  sarn::CVertices3D vertices;
  sarn::CMesh3D mesh;
  if (sarn::OpenMqoMem(data, size, &vertices, &mesh)) fuzz3d::DrawModel(vertices, mesh);
  return 0;
}
