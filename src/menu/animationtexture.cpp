/*
 * Adds up a texture offset from game time and passes it to the mesh renderer on the same object,
 * which is looked up again every frame.
 */
#include "menu/animationtexture.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"

namespace game {

void Animationtexture::LateUpdate() {
    // At the default speed, a 0.02 s frame moves x by -0.01.
    uvOffset += Animationspeed * static_cast<float>(world().time().deltaTime);
    auto* renderer = gameObject().GetComponent<dovo::MeshRenderer>();
    if (renderer && renderer->enabled())
        renderer->material().SetTextureOffset("_MainTex", uvOffset);
}

DOVO_REFLECT(Animationtexture, type) {
    using M = Animationtexture;
    type.Base<dovo::Behaviour>()
        .Field("Animationspeed", &M::Animationspeed)
        .State("uvOffset", &M::uvOffset);
}

}  // namespace game
