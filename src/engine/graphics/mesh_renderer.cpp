/*
 * Registers the mesh names and the renderer's fields, so a renderer can be described entirely by
 * scene data.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/reflect.h"

namespace dovo {

DOVO_REFLECT(MeshRenderer, type) {
    // These strings are the names of the shapes in data; a new PrimitiveMesh value needs its entry
    // here too.
    RegisterEnum<PrimitiveMesh>({{"Box", PrimitiveMesh::Box},
                                 {"Cylinder", PrimitiveMesh::Cylinder},
                                 {"Sphere", PrimitiveMesh::Sphere},
                                 {"Plane", PrimitiveMesh::Plane},
                                 {"Wheel", PrimitiveMesh::Wheel}});
    type.Base<Behaviour>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material_)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace dovo
