// Scripted play: `print tween Type.field` and `print audio-paused`.
#include "engine/audio/audio.h"
#include "engine/automation/automation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace dovo {
namespace {

// Both queries reject a wrong number of words by throwing ScriptFailure with status 1, which the
// runner's exit statuses use for a failed command.
const ScriptRegistration kRegistered([] {
    RegisterScriptQuery("tween", [](ScriptContext& ctx, const std::vector<ScriptWord>& args) {
        if (args.size() != 1) throw ScriptFailure{"usage: print tween Type.field", 1};
        Object& target = ResolveFieldTarget(ctx, args[0].text);
        // `Type.field` may resolve to a game object or a component, and tweens are described per
        // game object, so a component is swapped for its owner. The static_cast checks nothing:
        // ResolveFieldTarget has to return one of these two kinds.
        const GameObject* go = dynamic_cast<GameObject*>(&target);
        if (!go) go = &static_cast<Component&>(target).gameObject();
        return QueryResult{DescribeTweens(*go), {}};
    });
    RegisterScriptQuery(
        "audio-paused", [](ScriptContext& ctx, const std::vector<ScriptWord>& args) {
            if (!args.empty()) throw ScriptFailure{"print audio-paused takes no further words", 1};
            return QueryResult{AudioSettings::Of(ctx.world()).IsPaused() ? "true" : "false", {}};
        });
});

}  // namespace
}  // namespace dovo
