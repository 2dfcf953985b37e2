/*
 * Builds ready-made meshes by filling a local MeshBuilder, turning it into a Mesh with Build and
 * naming the result after its shape. Box, sphere, capsule and cylinder leave the geometry to the
 * builder, while the plane lays out its own vertex grid and quads here. Nothing is cached, so each
 * call does the whole build again.
 */
#include "engine/render/ProceduralMeshes.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <string>

namespace engine {

std::shared_ptr<Mesh> ProceduralMeshes::Box(Vector3 size) {
    MeshBuilder b;
    b.AddBox(size);
    auto mesh = b.Build();
    mesh->SetName("Box");
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    b.AddSphere(radius, segments, rings);
    auto mesh = b.Build();
    mesh->SetName("Sphere");
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::Capsule(float radius, float height, int segments, int capRings) {
    MeshBuilder b;
    b.AddCapsule(radius, std::max(height, 2.0f * radius), segments, capRings);
    auto mesh = b.Build();
    mesh->SetName("Capsule");
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::Cylinder(float radius, float height, int segments) {
    MeshBuilder b;
    b.AddCylinder(radius, height, segments);
    auto mesh = b.Build();
    mesh->SetName("Cylinder");
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::Plane(float width, float depth, int xSegments, int zSegments) {
    // The UVs below divide by both counts, so zero or negative values become 1.
    xSegments = std::max(1, xSegments);
    zSegments = std::max(1, zSegments);
    MeshBuilder b;
    const Vector3 up{0, 1, 0};
    // A row has one more vertex than quads, because neighbouring quads share their edge.
    const uint32_t columns = static_cast<uint32_t>(xSegments) + 1;
    for (int k = 0; k <= zSegments; ++k)
        for (int i = 0; i <= xSegments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(xSegments);
            float v = static_cast<float>(k) / static_cast<float>(zSegments);
            // Subtracting 0.5 centres the grid: a width of 10 runs from x = -5 to x = 5.
            b.AddVertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, up, {u, v});
        }
    for (uint32_t k = 0; k < static_cast<uint32_t>(zSegments); ++k)
        for (uint32_t i = 0; i < static_cast<uint32_t>(xSegments); ++i) {
            // With 2 x segments there are 3 columns, so k = 0, i = 1 gives p0 = 1 and the quad 1,
            // 4, 5, 2.
            uint32_t p0 = k * columns + i;
            // Corners in the order that winds clockwise seen from above.
            b.AddQuad(p0, p0 + columns, p0 + columns + 1, p0 + 1);
        }
    auto mesh = b.Build();
    mesh->SetName("Plane");
    return mesh;
}

} // namespace engine
