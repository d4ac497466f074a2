#pragma once
// Draws a primitive mesh at its object's transform with its own material. Plain scene data:
// it loads and runs headless; only the drawing lives in the frontend.
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/graphics/material.h"
#include "engine/graphics/primitive_mesh.h"

namespace dovo {

class MeshRenderer final : public Behaviour {
    DOVO_COMPONENT(MeshRenderer)

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    bool castShadows = true;
    bool receiveShadows = true;

    /// This renderer's own material; changes show from the next frame and touch no other
    /// renderer. Valid while the renderer lives.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    Material material_;  // scene data "material"
};

}  // namespace dovo
