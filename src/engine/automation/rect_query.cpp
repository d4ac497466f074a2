// Scripted play: `print rect Type.field` and `print rect WORD ARG...` (docs/automation.md),
// where a thing lies on the screen at the size the canvases lay out for, so that QA tools can
// check a layout without a window.
#include <string>
#include <vector>

#include "engine/automation/automation.h"
#include "engine/automation/registry_internal.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace dovo {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message, 1}; }

bool InsideCanvas(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

// A canvas that is switched off draws none of its objects.
bool CanvasShown(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas->enabled();
    return false;
}

std::string UiRect(ScriptContext& ctx, const std::string& typeDotField) {
    Object& target = ResolveFieldTarget(ctx, typeDotField);
    const GameObject* object = dynamic_cast<GameObject*>(&target);
    if (!object) object = &static_cast<Component&>(target).gameObject();
    if (!InsideCanvas(*object)) Fail("print rect: " + typeDotField + " is not a UI object");
    if (!object->activeInHierarchy() || !CanvasShown(*object)) return "none";
    const WindowBox box = WindowBoxOf(LayoutOf(*object), Canvas::ScreenSize(ctx.world()).y);
    // Scaled to nothing on either axis: a hidden element, as the game hides some.
    if (!(box.width() > 0) || !(box.height() > 0)) return "none";
    return FormatRect(box.left, box.top, box.right, box.bottom);
}

QueryResult RectQuery(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.empty()) Fail("usage: print rect Type.field | print rect banner N");
    const auto& readers = ScriptTables::Get().rects;
    if (auto it = readers.find(args[0].text); it != readers.end())
        return {it->second(ctx, {args.begin() + 1, args.end()}), {}};
    if (args.size() != 1) Fail("usage: print rect Type.field | print rect banner N");
    return {UiRect(ctx, args[0].text), {}};
}

const ScriptRegistration kRegistered([] { RegisterScriptQuery("rect", RectQuery); });

}  // namespace
}  // namespace dovo
