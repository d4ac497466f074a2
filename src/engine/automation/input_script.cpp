// The input's part of scripted play: `key NAME`, a key pressed and released as the window
// delivers it, so that it goes through the input actions, the key shortcuts and the covers.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/automation.h"
#include "engine/input/input.h"

namespace dovo {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message, 1}; }

std::optional<Key> ScriptKey(const std::string& name) {
    if (name == KeyName(Key::Other))
        return std::nullopt;  // the input's name for the rest, no key's
    if (const auto key = ParseKey(name)) return key;
    // Every other letter is a key the game binds to nothing: it counts for "press any key".
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) return Key::Other;
    return std::nullopt;
}

void KeyCommand(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() != 1) Fail("usage: key NAME");
    const auto key = ScriptKey(args[0].text);
    if (!key || args[0].quoted)
        Fail("key: \"" + args[0].text +
             "\" is not a key (Escape, Return, P, Space, Up, Down, Left, Right or a letter)");
    // Down for one frame and up for the next, as the window sees a quick tap: the input step of
    // the first frame sees it go down, that of the second sees it let go.
    Input& input = Input::Of(ctx.world());
    input.SetKey(*key, true);
    ctx.RunFrames(1);
    input.SetKey(*key, false);
    ctx.RunFrames(1);
}

const ScriptRegistration kRegistered([] { RegisterScriptCommand("key", KeyCommand); });

}  // namespace
}  // namespace dovo
