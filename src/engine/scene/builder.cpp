/*
 * Turns the text of scene and template files into trees of game objects and reports faults with
 * the file and the place in it. ParseSceneText yields the JSON; Build or BuildTemplate walks it
 * through BuildObject, which expands template instances, creates the object and recurses into its
 * children. References to other objects are queued during the walk and looked up by Resolve, which
 * has to run once the trees they point into are built. The steps share where_ (the place named in
 * faults), base_ (where relative references start) and templateChain_ (templates being expanded),
 * which must be back at their old values before a sibling is read.
 */
#include "engine/scene/builder.h"

#include <algorithm>
#include <new>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace dovo {
namespace {

// Counted from 0 at the root, and only a greater depth fails, so 65 levels of objects pass.
constexpr int kMaxDepth = 64;
// Far more than any real scene needs (each level of children is two), and shallow enough that
// copying a value (templates, overrides) cannot run out of stack.
constexpr int kMaxJsonDepth = 512;

// Throws FieldError, which carries no place; the caller turns it into a SceneError through Fail. A
// list of two or four numbers is refused, not padded or cut.
Vec3 ReadVec3(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        throw FieldError{std::string(what) + ": expected a list of 3 numbers"};
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        // A JSON number may be a valid double and still too large for a float: 1e300 is stopped
        // here, before the conversion.
        if (!JsonFitsFloat(j[static_cast<std::size_t>(i)]))
            throw FieldError{std::string(what) + ": number " +
                             j[static_cast<std::size_t>(i)].dump() + " is not a finite float"};
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return out;
}

// Finds where the reader stopped, for errors that the library reports without a place (a
// number too large for a double). Only the failure path pays for the second pass.
struct Locator : nlohmann::json_sax<Json> {
    std::size_t position = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception&) override {
        // Returning false ends the pass, so the first error's position is the one kept.
        position = at;
        return false;
    }
};

// The deepest nesting of lists and objects, strings skipped (the text need not be valid).
int NestingDepth(const std::string& text) {
    // A stray closing bracket takes depth below zero and later openers count from there, but the
    // parser refuses such text at that bracket anyway.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in \" does not end the string and a
            // bracket after it still counts as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Incremented before the comparison, so the bracket just opened counts: [[1],{}] gives
            // 2.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string PlaceOf(const std::string& text, std::size_t position) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string JsonErrorText(const Json::exception& e) {
    // The library's tag ("[json.exception.parse_error.101] ") means nothing to a designer.
    std::string what = e.what();
    const auto end = what.find("] ");
    // rfind with position 0 tests for the prefix only. A message without the tag comes back
    // unchanged.
    if (what.rfind("[json.exception", 0) == 0 && end != std::string::npos) what.erase(0, end + 2);
    return what;
}

Json ParseSceneText(const std::string& text, const std::string& file) {
    // Refused before parsing, in one pass over the text: the reader's own depth callback
    // rescans the enclosing list at the end of every object, which is quadratic in a long list.
    if (NestingDepth(text) > kMaxJsonDepth)
        throw SceneError{file + ": values nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels"};
    try {
        return Json::parse(text);
    } catch (const std::bad_alloc&) {
        throw SceneError{file + ": not enough memory to read its " + std::to_string(text.size()) +
                         " bytes"};
    } catch (const Json::parse_error& e) {
        // Has to stand before the handler of its base class Json::exception. A syntax error's text
        // already names its line and column, so no place is added.
        throw SceneError{file + ": " + JsonErrorText(e)};
    } catch (const Json::exception& e) {
        // Reached by errors such as the number 1e999, whose text has no place. Reading the same
        // text again stops at the same spot and leaves its position in the locator.
        Locator locator;
        Json::sax_parse(text, &locator);
        throw SceneError{file + ": " + PlaceOf(text, locator.position) + ": " + JsonErrorText(e)};
    }
}

// Lays patch over a copy of base. Transforms merge by key, components by type and children by
// name; other keys, and values of an unexpected type, replace the base's whole. The patch's own
// "template" key is dropped, but one in base stays: a template's child that is itself an instance
// keeps it, and is expanded with the overrides when BuildObject reaches it.
Json MergeTemplate(const Json& base, const Json& patch) {
    Json out = base;
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "template") continue;
        if (key == "transform" && value.is_object() && out.contains("transform") &&
            out["transform"].is_object()) {
            // A patch with only "position" keeps the base's rotation and scale.
            for (auto t = value.begin(); t != value.end(); ++t)
                out["transform"][t.key()] = t.value();
        } else if (key == "components" && value.is_array() && out.contains("components") &&
                   out["components"].is_array()) {
            // How many components of each type the patch has listed so far: its nth of a type goes
            // to the nth of that type in the result. With two of type T in the base, the patch's
            // second T skips the first and changes the second; a third T is appended.
            std::map<std::string, int> seen;
            for (const Json& comp : value) {
                if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
                    out["components"].push_back(comp);  // reported when built
                    continue;
                }
                const std::string type = comp["type"].get<std::string>();
                int wanted = seen[type]++;
                bool merged = false;
                for (Json& existing : out["components"]) {
                    // Compared as JSON: value() would throw on a type that is not a string.
                    if (!existing.is_object() || !existing.contains("type") ||
                        existing["type"] != type)
                        continue;
                    // Counts down past the earlier components of this type, which belong to
                    // earlier entries of the patch.
                    if (wanted-- > 0) continue;
                    // Fields the patch does not mention keep the template's values; a list or
                    // object as a field value is replaced whole, not merged.
                    for (auto f = comp.begin(); f != comp.end(); ++f) existing[f.key()] = f.value();
                    merged = true;
                    break;
                }
                if (!merged) out["components"].push_back(comp);
            }
        } else if (key == "children" && value.is_array() && out.contains("children") &&
                   out["children"].is_array()) {
            for (const Json& child : value) {
                bool merged = false;
                // A child that names a template is an addition, not an override. If it has the
                // name of an existing child, both end up in the list and PlaceName reports the
                // duplicate.
                if (child.is_object() && child.contains("name") && !child.contains("template")) {
                    for (Json& existing : out["children"]) {
                        if (existing.is_object() && existing.contains("name") &&
                            existing["name"] == child["name"]) {
                            // The merged value is complete before the assignment, so reading and
                            // replacing the same child is fine. Grandchildren are matched by name
                            // in the same way.
                            existing = MergeTemplate(existing, child);
                            merged = true;
                            break;
                        }
                    }
                }
                if (!merged) out["children"].push_back(child);
            }
        } else {
            out[key] = value;
        }
    }
    return out;
}

// With validateOnly, Resolve skips references that start at the scene root; the building steps do
// not look at the flag.
Builder::Builder(World& world, SceneManager& scenes, std::string file, bool validateOnly)
    : world_(world), scenes_(scenes), file_(std::move(file)), validateOnly_(validateOnly) {}

Builder::~Builder() = default;

// Does not return. The message runs from the outside in: file, object, component, field, then the
// reason, as far as where_ has been filled in.
void Builder::Fail(const std::string& why) const {
    std::string message = file_;
    if (!where_.empty()) message += ": " + where_;
    throw SceneError{message + ": " + why};
}

// The caller must have checked that "template" is present. For an instance of A whose root is
// itself an instance of B, the result is B overridden by A, then by the instance. The depth counts
// only such roots, not nested children.
Json Builder::Expand(const Json& instance, int depth) {
    if (depth > 16) Fail("templates nest deeper than 16 (template roots that are instances)");
    if (!instance["template"].is_string()) Fail("\"template\" must be a template name");
    const std::string name = instance["template"].get<std::string>();
    // Caught here, by name, so the message says what is wrong instead of "nested too deep".
    if (std::find(templateChain_.begin(), templateChain_.end(), name) != templateChain_.end())
        Fail("template \"" + name + "\" contains itself");
    std::string error;
    TemplateRef tmpl = scenes_.FindTemplate(name, error);
    if (!tmpl) Fail(error);
    // Left on the chain on return: BuildObject removes it after the object's children are built,
    // so a template that holds an instance of itself further down is caught too.
    templateChain_.push_back(name);
    Json base = tmpl->data();
    if (!base.is_object()) Fail("template \"" + name + "\" is not one object");
    // Expanded before the merge, so the overrides of this instance are laid on last and win.
    if (base.contains("template")) base = Expand(base, depth + 1);
    return MergeTemplate(base, instance);
}

// A root goes into roots_ only when it is complete, so Lookup does not search one that failed.
// With a parent, no name set is passed and the parent's live children are checked instead.
GameObject& Builder::Build(const Json& object, Transform* parent) {
    GameObject& go = BuildObject(object, parent, 0, parent ? nullptr : &rootNames_);
    if (!parent) roots_.push_back(&go);
    return go;
}

// Makes the object the base of its relative references, as the root of an instance would be, so
// paths inside a template start from the same object in both cases.
GameObject& Builder::BuildTemplate(const Json& object) {
    GameObject& go = BuildObject(object, nullptr, 0, &rootNames_, true);
    roots_.push_back(&go);
    return go;
}

// One step of a build. Collecting, its fault is kept and the builder's place is put back,
// so the next field, component or child is read as if the failed one were not there.
template <class F>
void Builder::Attempt(F&& step) {
    // Without an error list the first fault leaves the whole build as an exception.
    if (!errors_) {
        step();
        return;
    }
    const std::string where = where_;
    GameObject* const base = base_;
    const std::size_t chain = templateChain_.size();
    try {
        step();
    } catch (const SceneError& e) {
        errors_->push_back(e.message);
        where_ = where;
        base_ = base;
        templateChain_.resize(chain);
    }
}

// An object in steps: its data (an instance merged with its template), its name and place
// (from there on where_ names the object in faults), then its own keys, its components and its
// children.
GameObject& Builder::BuildObject(const Json& input, Transform* parent, int depth,
                                 std::unordered_set<std::string>* siblingNames, bool instanceRoot) {
    if (depth > kMaxDepth) Fail("objects nest deeper than " + std::to_string(kMaxDepth));
    if (!input.is_object()) Fail("expected an object, got " + JsonTypeName(input));
    // Checked before anything is built: a chain of templates can multiply into millions.
    if (built_.size() >= scenes_.objectLimit())
        Fail("more than " + std::to_string(scenes_.objectLimit()) + " objects in one load");
    const bool isInstance = input.contains("template");
    // Taken before Expand, which adds one or more names to the chain.
    const std::size_t chainSize = templateChain_.size();
    // Only an instance needs a merged copy; a plain object is read where it lies, so a subtree
    // is never copied once per level above it.
    Json expanded;
    if (isInstance) expanded = Expand(input, 0);
    const Json& data = isInstance ? expanded : input;

    const std::string parentWhere = where_;
    GameObject& go = world_.CreateDetached(PlaceName(data, parent, siblingNames));
    // Recorded at once, so Discard can still find the object when a later step throws.
    built_.push_back(&go);
    // Attached before the children are built, since PlaceName makes a child's path from its
    // parent's.
    if (parent) go.transform().SetParent(parent, false);
    GameObject* const savedBase = base_;
    // References inside an instance start from its root. Plain children keep the base of the
    // instance around them.
    if (isInstance || instanceRoot) base_ = &go;

    ReadObjectKeys(go, data);
    if (data.contains("components")) AddComponents(go, data["components"]);
    if (data.contains("children")) BuildChildren(go, data["children"], depth);
    base_ = savedBase;
    where_ = parentWhere;
    templateChain_.resize(chainSize);
    return go;
}

std::string Builder::PlaceName(const Json& data, Transform* parent,
                               std::unordered_set<std::string>* siblingNames) {
    // Without a name there is no path yet; a child is reported under its parent's path.
    if (!data.contains("name") || !data["name"].is_string() ||
        data["name"].get<std::string>().empty())
        Fail(parent ? "a child has no \"name\"" : "every object needs a \"name\"");
    const std::string name = data["name"].get<std::string>();
    // Lookup splits paths at '/', so an object called a/b would be taken for a child b of a.
    if (name.find('/') != std::string::npos) Fail("object name \"" + name + "\" contains '/'");
    if (name.find('\0') != std::string::npos) Fail("an object name contains a NUL character");
    const std::string path = parent ? parent->Path() + "/" + name : name;
    where_ = "object \"" + path + "\"";

    // A duplicate path would make references ambiguous. A child of an object that is already
    // built (Build with a parent) is checked against its live children instead.
    if (siblingNames) {
        // The name stays taken even if the rest of the object fails to build.
        if (!siblingNames->insert(name).second) Fail("duplicate object path");
    } else {
        // The parent cannot be null here: Build leaves out the set only when it has one. The new
        // object does not exist yet, so it is not compared with itself.
        for (Transform* sibling : parent->children())
            if (sibling->gameObject().name() == name) Fail("duplicate object path");
    }
    return name;
}

void Builder::ReadObjectKeys(GameObject& go, const Json& data) {
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name" || key == "components" || key == "children" || key == "template")
            continue;
        // Each key is a step of its own: when faults are collected, an unknown tag does not hide a
        // bad "active" beside it.
        Attempt([&] {
            if (key == "tag") {
                if (!v.is_string()) Fail("\"tag\" must be a string");
                const std::string tag = v.get<std::string>();
                if (!scenes_.project().HasTag(tag))
                    Fail("unknown tag \"" + tag + "\" (add it to project.json)");
                go.SetTag(tag);
            } else if (key == "active") {
                if (!v.is_boolean()) Fail("\"active\" must be true or false");
                go.SetActive(v.get<bool>());
            } else if (key == "transform") {
                ReadTransform(go.transform(), v);
            } else {
                Fail("unknown key \"" + key + "\"");
            }
        });
    }
}

void Builder::ReadTransform(Transform& transform, const Json& v) {
    if (!v.is_object()) Fail("\"transform\" must be an object");
    // ReadVec3 and the unknown-key case throw FieldError, which Attempt does not catch; Fail adds
    // the object's place. The first bad key ends the reading, and values set before it remain.
    try {
        for (auto t = v.begin(); t != v.end(); ++t) {
            if (t.key() == "position")
                transform.SetLocalPosition(ReadVec3(t.value(), "position"));
            else if (t.key() == "rotation")
                transform.SetLocalEulerAngles(ReadVec3(t.value(), "rotation"));
            else if (t.key() == "scale")
                transform.SetLocalScale(ReadVec3(t.value(), "scale"));
            else
                throw FieldError{"unknown transform key \"" + t.key() + "\""};
        }
    } catch (const FieldError& e) {
        Fail("transform: " + e.message);
    }
}

void Builder::AddComponents(GameObject& go, const Json& components) {
    // Thrown outside the per-component steps, so a value that is not a list ends this object and
    // its children are not built.
    if (!components.is_array()) Fail("\"components\" must be a list");
    const std::string objectWhere = where_;
    for (const Json& c : components) {
        Attempt([&] {
            // AddComponent leaves its type name on where_ when it succeeds, so each component
            // starts again from the object's place.
            where_ = objectWhere;
            AddComponent(go, c);
        });
    }
    where_ = objectWhere;
}

void Builder::AddComponent(GameObject& go, const Json& c) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail("each component needs a \"type\"");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) Fail("unknown component type \"" + typeName + "\"");
    if (typeName == "Transform")
        Fail("the transform is set with \"transform\", not as a component");
    if (!type->create) Fail("component type \"" + typeName + "\" cannot be created (abstract)");
    // Created only after the checks on the type. A bad field found later does not remove it.
    Component* component = go.AddComponent(*type);
    where_ += ": component " + typeName;
    for (auto f = c.begin(); f != c.end(); ++f) {
        if (f.key() == "type") continue;
        // A step within the component's step, so one bad field does not keep the others from being
        // read and reported.
        Attempt([&] {
            const FieldInfo* field = type->FindField(f.key());
            if (!field) Fail("unknown field \"" + f.key() + "\"");
            if (!field->fromData || !field->load)
                Fail("field \"" + f.key() + "\" is run-time state, not data");
            const std::string saved = where_;
            where_ += ": field \"" + f.key() + "\"";
            try {
                // The builder is passed so that a field can queue a reference with ResolveObject
                // or fetch a template with FindTemplate, whose FieldError is caught just below.
                field->load(component, f.value(), *this);
            } catch (const FieldError& e) {
                Fail(e.message);
            }
            where_ = saved;
        });
    }
    // Runs after the fields, since it may judge them together. References queued with
    // ResolveObject are not assigned yet at this point.
    if (const std::string why = component->CheckData(); !why.empty()) Fail(why);
}

void Builder::BuildChildren(GameObject& go, const Json& children, int depth) {
    if (!children.is_array()) Fail("\"children\" must be a list");
    const std::string objectWhere = where_;
    // One set for each parent: the same name may appear under different parents, but not twice
    // under one.
    std::unordered_set<std::string> childNames;
    childNames.reserve(children.size());
    for (const Json& child : children) {
        Attempt([&] { BuildObject(child, &go.transform(), depth + 1, &childNames); });
        where_ = objectWhere;
    }
}

// The target may be built later than the object that refers to it, so the reference waits for
// Resolve. where_ and base_ are stored with it because both will have moved on by then. An empty
// string from assign means success, other text is the fault to report.
void Builder::ResolveObject(const std::string& path,
                            std::function<std::string(GameObject&)> assign) {
    pending_.push_back(Pending{path, std::move(assign), where_, base_});
}

// Null when nothing matches. "/Door/Handle" starts at the scene root, "Handle" at the base, and ""
// or "." is the base itself. Without a base, a relative path is also read from the scene root.
GameObject* Builder::Lookup(const Pending& p) const {
    std::string_view path = p.path;
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    if (!absolute && p.base) {
        if (path.empty() || path == ".") return p.base;
        Transform* t = p.base->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // From the scene root: the trees of this file first, then the live scene (runtime copies).
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        // The first root of that name decides. For "Door/Handle" the name is "Door" and "Handle"
        // is sought below it; if it is not there, the live scene is not tried.
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    GameObject* live = world_.FindByPath(path);
    // With sceneFile_ set, a live object that does not survive loads is treated as not found.
    if (live && sceneFile_ && !live->survivesLoads()) return nullptr;
    return live;
}

void Builder::Resolve() {
    for (auto& p : pending_) {
        where_ = p.where;
        const bool absolute = !p.path.empty() && p.path.front() == '/';
        if (validateOnly_ && absolute)
            continue;  // a template's scene references are checked where it is used
        // Each reference is a step of its own, so collecting lists all the broken ones, each under
        // the place where it was read.
        Attempt([&] {
            GameObject* target = Lookup(p);
            if (!target) Fail("no object at path \"" + p.path + "\"");
            const std::string error = p.assign(*target);
            if (!error.empty()) Fail(error);
        });
    }
    pending_.clear();
    where_.clear();
}

// Destroys the parentless objects of this build that are still alive, newest first, and drops the
// queued references along with them. Root names are freed too, so the same names can be built
// again.
void Builder::Discard() {
    for (auto it = built_.rbegin(); it != built_.rend(); ++it)
        if ((*it)->IsAlive() && !(*it)->transform().parent()) world_.DestroyImmediate(**it);
    built_.clear();
    roots_.clear();
    rootNames_.clear();
    pending_.clear();
}

// Throws FieldError rather than calling Fail, for use while a field loads: AddComponent catches it
// and adds the object, component and field.
std::shared_ptr<const Template> Builder::FindTemplate(const std::string& name) {
    std::string error;
    auto t = scenes_.FindTemplate(name, error);
    if (!t) throw FieldError{error};
    return t;
}

}  // namespace dovo
