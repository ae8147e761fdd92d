/*
 * Turns scene JSON into live objects of the current World. Scene text is first scanned for the
 * child lists of inactive entries; if these check out, they are cut from the tree and kept as
 * strings. Building walks the tree depth first, creating objects and components while queuing
 * their field values, and reads those values once the batch exists. Child lists under inactive
 * objects can be left as callbacks that build them later. When a load fails, the batch's objects
 * are destroyed before the error is thrown or logged.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace engine {
namespace {

using nlohmann::json;

// A function-local static is created on the first call, so a registration made while other globals
// are still being initialised finds the map ready.
std::map<std::string, SceneLoader::SettingReader>& SettingReaders() {
    static std::map<std::string, SceneLoader::SettingReader> readers;
    return readers;
}

// Builds a batch of objects; editor fields are applied once every object of the batch exists,
// so references may point anywhere in it.
class Builder {
public:
    // With no owner nothing is deferred, and with no scene no kept text is looked up, so all
    // children are built with the batch. BuildEntry and BuildDeferred work this way.
    Builder() = default;
    // Children of inactive objects are left to be built from `owner` when first needed; `scene`
    // (the owner, or a file built at once) holds the children it keeps as text.
    Builder(const SceneFile* scene, std::shared_ptr<const SceneFile> owner)
        : scene_(scene), owner_(std::move(owner)) {}

    GameObject* Build(const json& entry, GameObject* parent, const std::string& file,
                      const std::string& path) {
        LoadContext ctx(file);
        ctx.Push(path);
        if (!entry.is_object()) ctx.Fail("expected an object entry, got " + codec::TypeName(entry));
        return entry.contains("template") ? BuildFromTemplate(entry, parent, ctx)
                                          : BuildPlain(entry, parent, ctx);
    }

    // Reads the values in the order they were queued. A template's own values are queued while its
    // object is built, ahead of the "fields" of the entry that uses it, so where both name a field
    // the using entry's value is read last.
    void ApplyFields() {
        for (const Pending& p : pending_) {
            LoadContext ctx(p.file);
            ctx.Push(p.path);
            ctx.SetHolder(&p.component->gameObject());
            const ClassInfo* info = p.component->Class();
            for (const auto& [key, value] : p.fields->items()) {
                // AddComponent has already taken these two from a component entry.
                if (key == "type" || key == "enabled") continue;
                PathScope at(ctx, key);
                const FieldInfo* field = info->FindField(key);
                if (!field) ctx.Fail("unknown field \"" + key + "\" of class " + info->name);
                field->read(*p.component, value, ctx);
            }
        }
        pending_.clear();
    }

    std::vector<GameObject*> built; // roots of the batch, for clean-up after an error

private:
    // A component waiting for its values. `fields` borrows a node of the parsed JSON, so that tree
    // has to outlive ApplyFields; file and path are copies from which the error context is
    // rebuilt.
    struct Pending {
        Component* component;
        const json* fields;
        std::string file;
        std::string path;
    };

    // Fails at the first member outside `allowed`, so a misspelt name such as "postion" stops the
    // load instead of being passed over.
    static void CheckKeys(const json& entry, std::initializer_list<const char*> allowed,
                          LoadContext& ctx) {
        for (const auto& [key, value] : entry.items()) {
            bool known = false;
            for (const char* a : allowed)
                known = known || key == a;
            if (!known) {
                PathScope at(ctx, key);
                ctx.Fail("unknown member \"" + key + "\" of an object entry");
            }
        }
    }

    static std::string Text(const json& j, LoadContext& ctx) {
        std::string out;
        FieldCodec<std::string>::Read(j, out, ctx);
        return out;
    }

    // Sets only the members the entry names. BuildFromTemplate relies on this when it applies the
    // using entry to an object the template has already set up: whatever that entry leaves out
    // keeps the template's value.
    static void ApplyCommon(GameObject& object, const json& entry, LoadContext& ctx) {
        if (auto it = entry.find("name"); it != entry.end()) {
            PathScope at(ctx, "name");
            object.SetName(Text(*it, ctx));
        }
        if (auto it = entry.find("tag"); it != entry.end()) {
            PathScope at(ctx, "tag");
            object.SetTag(Text(*it, ctx));
        }
        if (auto it = entry.find("layer"); it != entry.end()) {
            PathScope at(ctx, "layer");
            // A layer comes as a number or a name. A number has to lie in 0 to kLayerCount - 1,
            // which is checked before SetLayer sees it.
            if (it->is_number_integer()) {
                int layer = 0;
                FieldCodec<int>::Read(*it, layer, ctx);
                if (layer < 0 || layer >= kLayerCount) ctx.Fail("no layer " + it->dump());
                object.SetLayer(layer);
            } else {
                const std::string name = Text(*it, ctx);
                const auto layer = LayerFromName(name);
                if (!layer) ctx.Fail("unknown layer \"" + name + "\"");
                object.SetLayer(*layer);
            }
        }
        if (auto it = entry.find("active"); it != entry.end()) {
            PathScope at(ctx, "active");
            bool active = true;
            FieldCodec<bool>::Read(*it, active, ctx);
            object.SetActive(active);
        }
        if (auto it = entry.find("transform"); it != entry.end()) {
            PathScope at(ctx, "transform");
            ApplyTransform(object.transform(), *it, ctx);
        }
    }

    static void ApplyTransform(Transform& t, const json& j, LoadContext& ctx) {
        if (!j.is_object()) codec::WrongType(j, "an object", ctx);
        for (const auto& [key, value] : j.items()) {
            PathScope at(ctx, key);
            if (key == "position") {
                t.SetLocalPosition(codec::Vector<3>(value, ctx));
            } else if (key == "rotation") {
                t.SetLocalEulerAngles(codec::Vector<3>(value, ctx));
            } else if (key == "scale") {
                // One number scales all axes alike: 2 gives (2, 2, 2).
                t.SetLocalScale(value.is_number() ? glm::vec3(codec::Number(value, ctx))
                                                  : codec::Vector<3>(value, ctx));
            } else {
                ctx.Fail("unknown member \"" + key + "\" of a transform");
            }
        }
    }

    // Kept text is looked up before the entry's own "children", because the tree holds only an
    // empty array where the text was cut out and would yield no children.
    void BuildChildren(GameObject& object, const json& entry, LoadContext& ctx) {
        if (const std::string* text = KeptChildren(ctx)) {
            // Built now after all (an entry that turned out active, or nothing is left for
            // later): parsed into a file of its own that lives as long as what it may still
            // leave for later.
            auto kept = std::make_shared<SceneFile>();
            kept->file = ctx.file();
            kept->json = ParseJson(ctx.file(), *text);
            // Held until the batch is done, as the queued Pending entries point into this tree.
            parsed_.push_back(kept);
            // While this list is built, the newly parsed file stands in as owner, so a callback
            // left by an inactive object in it keeps this tree alive and not just the outer scene.
            // If nothing may be deferred the owner stays null. The second swap puts the previous
            // owner back for the entries that follow.
            std::shared_ptr<const SceneFile> owner = owner_ ? kept : nullptr;
            std::swap(owner, owner_);
            BuildList(object, kept->json, ctx);
            std::swap(owner, owner_);
            return;
        }
        auto it = entry.find("children");
        if (it == entry.end()) return;
        BuildList(object, *it, ctx);
    }

    // A child's path is its parent's plus its place: the first child of objects/3 is
    // objects/3/children/0. InactiveChildren writes its paths in the same form, and KeptChildren
    // finds text only while the two agree.
    void BuildList(GameObject& object, const json& children, LoadContext& ctx) {
        PathScope at(ctx, "children");
        if (!children.is_array()) codec::WrongType(children, "an array", ctx);
        for (size_t i = 0; i < children.size(); ++i)
            Build(children[i], &object, ctx.file(),
                  ctx.jsonPath().substr(1) + "/" + std::to_string(i));
    }

    // The children the scene file keeps as text for this entry, or null.
    const std::string* KeptChildren(const LoadContext& ctx) const {
        if (!scene_ || scene_->keptChildren.empty() || ctx.file() != scene_->file) return nullptr;
        const auto it = scene_->keptChildren.find(std::string_view(ctx.jsonPath()).substr(1));
        return it == scene_->keptChildren.end() ? nullptr : &it->second;
    }

    // Common members come before the children because DeferChildren looks at activeSelf(), which
    // ApplyCommon sets from "active".
    GameObject* BuildPlain(const json& entry, GameObject* parent, LoadContext& ctx) {
        CheckKeys(entry, {"name", "tag", "layer", "active", "transform", "components", "children"},
                  ctx);
        GameObject* object = World::Current()->CreateObject("GameObject", parent);
        // Recorded before the steps below can fail, so clean-up finds the object. It is a root
        // when its parent is null or existed before this batch; otherwise it is left to the
        // removal of its parent.
        if (!parent || !created_.count(parent)) built.push_back(object);
        created_.insert(object);
        ApplyCommon(*object, entry, ctx);
        if (auto it = entry.find("components"); it != entry.end()) {
            PathScope at(ctx, "components");
            if (!it->is_array()) codec::WrongType(*it, "an array", ctx);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope item(ctx, i);
                AddComponent(*object, (*it)[i], ctx);
            }
        }
        if (!DeferChildren(*object, entry, ctx)) BuildChildren(*object, entry, ctx);
        return object;
    }

    // An inactive object's children, left for when they are first needed.
    bool DeferChildren(GameObject& object, const json& entry, LoadContext& ctx) {
        // On false the caller builds the children at once. Only the object's own active flag
        // counts.
        if (!owner_ || object.activeSelf()) return false;
        if (const std::string* text = KeptChildren(ctx)) {
            // `text` points into the scene file's keptChildren, and the captured owner keeps that
            // file alive for as long as the callback exists. File and path are copied because ctx
            // is gone when it runs.
            object.DeferChildren(
                [owner = owner_, text, file = ctx.file(),
                 path = ctx.jsonPath().substr(1) + "/children"](GameObject& parent) {
                    BuildDeferred(nullptr, text, file, path, parent);
                });
            return true;
        }
        auto it = entry.find("children");
        // A missing or empty list leaves nothing to defer, and one that is not an array goes to
        // BuildChildren, so the wrong type is reported during this load and not later.
        if (it == entry.end() || !it->is_array() || it->empty()) return false;
        object.DeferChildren([owner = owner_, children = &*it, file = ctx.file(),
                              path = ctx.jsonPath().substr(1) + "/children"](GameObject& parent) {
            BuildDeferred(children, nullptr, file, path, parent);
        });
        return true;
    }

    // Builds children left for later: from the tree, or from the text the file kept.
    static void BuildDeferred(const json* tree, const std::string* text, const std::string& file,
                              const std::string& path, GameObject& parent) {
        World& world = *World::Current();
        // This builder has no owner, so the whole subtree is built now, inactive objects in it
        // included. `parent` is not in its created_ set, which makes each direct child a root that
        // Abandon can remove while the parent stays.
        Builder builder;
        world.BeginConstruction();
        try {
            // Declared outside the loop because the queued values point into it until ApplyFields
            // has run.
            json parsed;
            if (text) parsed = ParseJson(file, *text);
            const json& children = text ? parsed : *tree;
            for (size_t i = 0; i < children.size(); ++i)
                builder.Build(children[i], &parent, file, path + "/" + std::to_string(i));
            builder.ApplyFields();
        } catch (const json::exception& e) {
            Abandon(builder, world, LoadError(file, "", JsonReason(e)));
            return;
        } catch (const LoadError& e) {
            Abandon(builder, world, e);
            return;
        }
        world.EndConstruction();
    }

    // Ends a deferred build that failed. The error is logged and a quit requested rather than
    // thrown, so control returns normally to whoever first needed the children. The roots are
    // destroyed while construction is still open, so EndConstruction runs with the half-built
    // objects gone.
    static void Abandon(Builder& builder, World& world, const LoadError& error) {
        for (GameObject* o : builder.built)
            world.DestroyImmediate(*o);
        world.EndConstruction();
        Log::Line(LogLevel::Error, error.what());
        if (Engine* engine = Engine::Current()) engine->RequestQuit(3);
    }

    // Type, class and factory are checked before anything is added to the object. "enabled" is set
    // at once, while the other members wait in pending_ because they may refer to objects not
    // built yet.
    void AddComponent(GameObject& object, const json& c, LoadContext& ctx) {
        if (!c.is_object()) codec::WrongType(c, "a component object", ctx);
        auto type = c.find("type");
        if (type == c.end()) ctx.Fail("a component needs a \"type\"");
        std::string typeName;
        {
            PathScope at(ctx, "type");
            typeName = Text(*type, ctx);
        }
        const ClassInfo* info = ClassRegistry::Find(typeName);
        if (!info) {
            PathScope at(ctx, "type");
            ctx.Fail("unknown class \"" + typeName + "\"");
        }
        // A class can be registered without a factory; it is then found by name but cannot be
        // created from an entry.
        if (!info->create) {
            PathScope at(ctx, "type");
            ctx.Fail("class \"" + typeName + "\" cannot be placed on an object");
        }
        Component* component = object.AddComponent(info->create());
        if (auto it = c.find("enabled"); it != c.end()) {
            PathScope at(ctx, "enabled");
            bool enabled = true;
            FieldCodec<bool>::Read(*it, enabled, ctx);
            component->SetEnabled(enabled);
        }
        pending_.push_back(Pending{component, &c, ctx.file(), ctx.jsonPath().substr(1)});
    }

    // Builds the template's object first and then lays the using entry over it: common members at
    // once, "fields" queued behind the template's own values, and "children" added to the same
    // object.
    GameObject* BuildFromTemplate(const json& entry, GameObject* parent, LoadContext& ctx) {
        CheckKeys(entry,
                  {"template", "name", "tag", "layer", "active", "transform", "fields", "children"},
                  ctx);
        std::string file;
        {
            PathScope at(ctx, "template");
            file = Text(entry["template"], ctx);
        }
        Template t;
        {
            PathScope at(ctx, "template");
            try {
                t = Template::Load(file);
            } catch (const LoadError& e) {
                // An error that names some other file passes through unchanged; only a fault in
                // this template's file gets the place of use added.
                if (e.file() != file) throw;
                // The template file itself is bad: report it where the scene names it too.
                throw LoadError(e.file(), e.path(),
                                e.reason() + " (used at " + ctx.file() + ": " + ctx.jsonPath() +
                                    ")");
            }
        }
        GameObject* object = nullptr;
        {
            PathScope at(ctx, "template");
            // The name stays on the stack only while the template's object is built, so siblings
            // and the entry's own children may use the same template again; only nesting counts as
            // a cycle. An exception skips the pop, but the builder is then discarded.
            EnterTemplate(file, ctx);
            object = Build(t.data()->object, parent, t.file(), "object");
            templates_.pop_back();
        }
        ApplyCommon(*object, entry, ctx);
        if (auto it = entry.find("fields"); it != entry.end()) {
            PathScope at(ctx, "fields");
            if (!it->is_object()) codec::WrongType(*it, "an object", ctx);
            for (const auto& [className, values] : it->items()) {
                PathScope cls(ctx, className);
                if (!values.is_object()) codec::WrongType(values, "an object", ctx);
                Component* target = codec::FindComponent(*object, className, ctx);
                pending_.push_back(Pending{target, &values, ctx.file(), ctx.jsonPath().substr(1)});
            }
        }
        // Called without trying DeferChildren, so children listed by an entry that uses a template
        // are built with the batch even when the object is inactive. Kept text for them is parsed
        // on the spot.
        BuildChildren(*object, entry, ctx);
        return object;
    }

    // A template that names itself, directly or through others, would expand for ever; the
    // chain of templates being expanded finds it before the first object of the loop is built.
    void EnterTemplate(const std::string& file, LoadContext& ctx) {
        for (size_t i = 0; i < templates_.size(); ++i) {
            if (templates_[i] != file) continue;
            // With a, b and c being expanded, naming b again stops at i = 1 and reports "b -> c ->
            // b"; a is left out, as it is not part of the loop.
            std::string chain;
            for (size_t j = i; j < templates_.size(); ++j)
                chain += templates_[j] + " -> ";
            ctx.Fail("template cycle: " + chain + file);
        }
        if (templates_.size() >= static_cast<size_t>(kMaxJsonDepth))
            ctx.Fail("templates nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        templates_.push_back(file);
    }

    // Not owned, so the scene must outlive the builder. owner_ is null when nothing may be
    // deferred, and BuildChildren replaces it for a time.
    const SceneFile* scene_ = nullptr;
    std::shared_ptr<const SceneFile> owner_;
    std::vector<std::shared_ptr<const SceneFile>> parsed_; // kept children parsed for this batch
    std::vector<Pending> pending_;
    std::unordered_set<GameObject*> created_;
    std::vector<std::string> templates_; // being expanded, outermost first
};

void RemoveBatch(const std::vector<GameObject*>& roots) {
    for (GameObject* o : roots)
        World::Current()->DestroyImmediate(*o);
}

// Errors name the file by its path relative to the asset root, as parse errors do, and give the
// full path in the reason.
std::string ReadFile(const std::string& relativePath) {
    const std::string full = AssetRoot() + "/" + relativePath;
    FileBytes file = ReadBoundedFile(full, FileKind::Scene);
    if (!file.ok()) throw LoadError(relativePath, "", "cannot open " + full + ": " + file.Reason());
    return std::move(file.bytes);
}

// ---- the children a scene file keeps as text ----

// The children array of an entry written inactive: [begin, end) of the text, "[" to "]".
struct KeptSpan {
    std::string path; // the entry's ("objects/3/children/0")
    size_t begin, end;
};

// One past the bracket that closes the one at `at`, which opens nesting level `level`; npos when
// the text ends first or nests deeper than kMaxJsonDepth.
size_t PastContainer(std::string_view text, size_t at, size_t level) {
    // Brackets are counted without telling "[" from "{"; a mismatch is left for ParsesCleanly to
    // refuse. For [{"a":"]"}] the depth goes 1, 2, the quoted bracket is jumped over with its
    // string, then 1, 0, and the result is 11, the length of the text.
    size_t depth = 0;
    for (size_t p = at; p < text.size();) {
        const char c = text[p];
        if (c == '"') {
            p = JsonStringEnd(text, p);
            if (p == std::string_view::npos) return p;
            continue;
        }
        // level + depth is the nesting level of the bracket being opened, counted from the root of
        // the document, so the limit holds for the whole file and not just for this piece.
        if ((c == '[' || c == '{') && level + depth++ > static_cast<size_t>(kMaxJsonDepth))
            return std::string_view::npos;
        if ((c == ']' || c == '}') && --depth == 0) return p + 1;
        ++p;
    }
    return std::string_view::npos;
}

// The children arrays of the object entries under "objects" that say "active": false before
// their "children", outermost only. A quick scan of the tokens, not a parse: what it does not
// follow (a cut or broken text, a member name written with escapes, "active" after "children")
// is simply not kept apart and is parsed with the rest, which reports any fault. Nor is anything
// of a text nested deeper than kMaxJsonDepth, which the kept text's check could not go into.
std::vector<KeptSpan> InactiveChildren(std::string_view text) {
    // One open array or object. `key` is a view into the scanned text. `pathLength` is the length
    // of `path` before this container added its segment, so closing the container can cut the path
    // back.
    struct Frame {
        bool array;
        bool entries;         // an array of object entries, or an object entry
        bool inactive;        // an entry that said "active": false
        bool wantKey;         // objects: a member name comes next
        size_t index;         // arrays: the element being read
        std::string_view key; // objects: the member being read
        size_t pathLength;
    };
    std::vector<KeptSpan> spans;
    std::vector<Frame> frames;
    std::string path;
    constexpr std::string_view kSpace = " \t\r\n";
    size_t p = 0;
    // Take {"objects":[{"active":false,"children":[{}]}]}: the root adds nothing to the path, the
    // array makes it "objects" and the entry "objects/0". The literal after "active" marks the
    // entry, and its children array is then recorded under "objects/0".
    while (p < text.size()) {
        const char c = text[p];
        Frame* top = frames.empty() ? nullptr : &frames.back();
        if (kSpace.find(c) != std::string_view::npos || c == ':') {
            ++p;
        } else if (c == '"') {
            const size_t end = JsonStringEnd(text, p);
            if (end == std::string_view::npos) return {};
            // Only a string met while a name is due is a key, so in "name":"active" the second
            // string changes nothing. `end` is one past the closing quote, hence the 2 taken off
            // to drop both quotes.
            if (top && !top->array && top->wantKey) {
                top->key = text.substr(p + 1, end - p - 2);
                top->wantKey = false;
            }
            p = end;
        } else if (c == ',') {
            if (top && top->array) ++top->index;
            if (top && !top->array) top->wantKey = true;
            ++p;
        } else if (c == '[' || c == '{') {
            const bool array = c == '[';
            bool entries = false;
            std::string segment;
            if (top && top->array) {
                entries = !array && top->entries;
                segment = std::to_string(top->index);
            } else if (top) {
                segment = std::string(top->key);
                // Only the root's "objects" and the "children" of an entry count as lists of
                // entries, so a component field that happens to be called "children" is never cut
                // out.
                entries = array && ((frames.size() == 1 && top->key == "objects") ||
                                    (top->entries && top->key == "children"));
                // `path` still names the entry, as this array has added no segment yet. Jumping to
                // `end` without pushing a frame is what keeps lists nested inside from being
                // recorded too. A blank list is left in the tree.
                if (entries && top->inactive && top->key == "children") {
                    const size_t end = PastContainer(text, p, frames.size() + 1);
                    if (end == std::string_view::npos) return {};
                    if (text.substr(p + 1, end - p - 2).find_first_not_of(kSpace) !=
                        std::string_view::npos)
                        spans.push_back(KeptSpan{path, p, end});
                    p = end;
                    continue;
                }
            }
            if (frames.size() >= static_cast<size_t>(kMaxJsonDepth)) return {};
            frames.push_back(Frame{array, entries, false, true, 0, {}, path.size()});
            if (top) path += (path.empty() ? "" : "/") + segment;
            ++p;
        } else if (c == ']' || c == '}') {
            if (!top) return {};
            path.resize(top->pathLength);
            frames.pop_back();
            ++p;
        } else {
            // A number or a literal.
            const size_t end = std::min(text.find_first_of(",]}: \t\r\n", p), text.size());
            if (top && !top->array && top->entries && top->key == "active")
                top->inactive = text.substr(p, end - p) == "false";
            // The loop always advances here, since the characters that would end the token at once
            // have their own branches above.
            p = end;
        }
    }
    return spans;
}

// Checks that JSON text parses, building nothing: the syntax, strings as the parser takes them
// (UTF-8, escapes, surrogate pairs, no control characters) and numbers a double holds. It may
// refuse what the parser would take (such text is then parsed with the rest), never the other
// way round. Nesting is bounded by the scan that found the text (InactiveChildren).
class JsonCheck {
public:
    // A recursive descent with one cursor, p_. A step that fails leaves the cursor wherever it
    // stopped, so an instance serves for a single check.
    explicit JsonCheck(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}
    bool Whole() {
        if (!Value()) return false;
        Space();
        return p_ == end_;
    }

private:
    void Space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool Eat(char c) {
        Space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Value() {
        Space();
        if (p_ == end_) return false;
        switch (*p_) {
        case '{':
            ++p_;
            if (Eat('}')) return true;
            // The loop repeats only after a comma and then needs a full member, so the trailing
            // comma in {"a":1,} fails at String.
            do {
                Space();
                if (!String() || !Eat(':') || !Value()) return false;
            } while (Eat(','));
            return Eat('}');
        case '[':
            ++p_;
            if (Eat(']')) return true;
            do {
                if (!Value()) return false;
            } while (Eat(','));
            return Eat(']');
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }
    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    bool Digits() {
        const char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ > start;
    }
    bool Number() {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        // A leading zero ends the whole part. In [012] the cursor stops before 12, and the Eat for
        // the closing bracket then fails.
        if (p_ < end_ && *p_ == '0')
            ++p_;
        else if (!Digits())
            return false;
        // True while there is neither fraction nor exponent. The length test below counts the sign
        // as well, so what it lets through is at most 999999999999999999, under the signed 64-bit
        // limit of about 9.22e18.
        bool plain = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
            plain = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
            plain = false;
        }
        // Whole numbers of up to 18 digits fit; anything else must come out finite as a double.
        if (plain && p_ - start <= 18) return true;
        // strtod needs a terminating null, which a number in the middle of the text lacks, hence
        // the copy. 1e400 overflows to infinity and is refused, while 1e300 passes.
        const std::string number(start, p_);
        return std::isfinite(std::strtod(number.c_str(), nullptr));
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits after "\\u".
    int Code() {
        if (end_ - p_ < 4) return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(*p_++);
            if (h < 0) return -1;
            code = code * 16 + h;
        }
        return code;
    }
    bool String() {
        if (p_ == end_ || *p_ != '"') return false;
        ++p_;
        while (p_ < end_) {
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and be
            // taken for control characters below.
            const auto c = static_cast<unsigned char>(*p_++);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p_ == end_) return false;
                const char e = *p_++;
                if (e == 'u') {
                    const int code = Code();
                    // A low surrogate may not come first, and a high one needs an escaped low one
                    // right after it: D83D followed by DE00 passes, D83D alone fails. The range
                    // test on `low` also catches the -1 that Code returns for bad digits.
                    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        const int low = Code();
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            } else if (c >= 0x80 && !Utf8(c)) {
                return false;
            }
        }
        return false;
    }
    // The rest of a UTF-8 sequence whose first byte was `lead` (RFC 3629: no overlong forms, no
    // surrogates, nothing past U+10FFFF).
    bool Utf8(unsigned char lead) {
        // `more` counts the bytes still due, and lo to hi is the range allowed for the next one.
        // After E0 it starts at A0, so the overlong E0 80 80 is refused; after ED it ends at 9F,
        // which shuts out the surrogates.
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Only the first following byte has a narrowed range, so it is widened again after each
        // step: F4 8F BF BF, which is U+10FFFF, passes although BF lies above the 8F limit set for
        // the second byte.
        for (int i = 0; i < more; ++i, lo = 0x80, hi = 0xBF) {
            if (p_ == end_) return false;
            const auto b = static_cast<unsigned char>(*p_++);
            if (b < lo || b > hi) return false;
        }
        return true;
    }

    // Has to be declared before end_, which the constructor computes from it: members are
    // initialised in order of declaration.
    const char* p_;
    const char* const end_;
};

bool ParsesCleanly(std::string_view text) {
    return JsonCheck(text).Whole();
}

} // namespace

std::shared_ptr<SceneFile> SceneLoader::ParseText(std::string file, std::string_view text) {
    auto scene = std::make_shared<SceneFile>();
    scene->file = std::move(file);
    scene->json = ParseJson(scene->file, text);
    return scene;
}

std::shared_ptr<SceneFile> SceneLoader::Parse(const std::string& relativePath) {
    return ParseText(relativePath, ReadFile(relativePath));
}

// Splits the text into a tree and kept child lists. If nothing can be kept, or a single list fails
// its check, the whole text goes to ParseText instead, and its parser has the last word.
std::shared_ptr<SceneFile> SceneLoader::ParseSceneText(std::string file, std::string_view text) {
    std::vector<KeptSpan> spans = InactiveChildren(text);
    // Kept text is checked now: a fault in it is reported as the file is read, as any other.
    for (const KeptSpan& span : spans)
        if (!ParsesCleanly(text.substr(span.begin, span.end - span.begin))) {
            spans.clear();
            break;
        }
    if (spans.empty()) return ParseText(std::move(file), text);
    auto scene = std::make_shared<SceneFile>();
    scene->file = std::move(file);
    std::string rest;
    rest.reserve(text.size());
    size_t at = 0;
    // Spans come in text order and do not overlap, so copying up to each one and resuming at its
    // end loses nothing else. An inactive entry's "children":[{"name":"a"}] becomes "children":[]
    // in `rest`, which keeps the JSON valid.
    for (const KeptSpan& span : spans) {
        rest.append(text.substr(at, span.begin - at));
        rest += "[]";
        // The list is copied into a string of its own, since `text` may view a temporary, as it
        // does in ParseScene.
        scene->keptChildren.emplace(span.path, text.substr(span.begin, span.end - span.begin));
        at = span.end;
    }
    rest.append(text.substr(at));
    try {
        scene->json = ParseJson(scene->file, rest);
    } catch (const LoadError&) {
        // Named as it stands in the file: the fault's line and column are the whole text's.
        return ParseText(scene->file, text);
    }
    return scene;
}

std::shared_ptr<SceneFile> SceneLoader::ParseScene(const std::string& relativePath) {
    return ParseSceneText(relativePath, ReadFile(relativePath));
}

namespace {
// Kept in the Context, so the choice belongs to the current context and not to the whole process.
struct BuildOptions {
    bool deferInactiveChildren = true;
};
} // namespace

void SceneLoader::SetDeferInactiveChildren(bool defer) {
    Context::Current().Get<BuildOptions>().deferInactiveChildren = defer;
}

bool SceneLoader::deferInactiveChildren() {
    return Context::Current().Get<BuildOptions>().deferInactiveChildren;
}

// A key declared twice keeps the later reader. A scene that uses a key without a reader fails to
// load, so settings must be declared before such a scene is built.
void SceneLoader::DeclareSetting(std::string key, SettingReader reader) {
    SettingReaders()[std::move(key)] = std::move(reader);
}

namespace {
void Build(const SceneFile& scene, std::string_view expectedName,
           std::shared_ptr<const SceneFile> owner);
} // namespace

// With only a reference there is no shared ownership to keep the file alive for later, so
// everything is built at once.
void SceneLoader::BuildScene(const SceneFile& scene, std::string_view expectedName) {
    Build(scene, expectedName, nullptr);
}

// The file is handed over as owner only while deferral is on. A null owner makes the builder turn
// even the kept text into objects now.
void SceneLoader::BuildScene(const std::shared_ptr<const SceneFile>& scene,
                             std::string_view expectedName) {
    Build(*scene, expectedName, deferInactiveChildren() ? scene : nullptr);
}

namespace {
void Build(const SceneFile& scene, std::string_view expectedName,
           std::shared_ptr<const SceneFile> owner) {
    // The checks on the top level come before ResetSceneState, so a file with an unknown member,
    // the wrong name or no "objects" array is refused while the current scene state is still in
    // place.
    LoadContext ctx(scene.file);
    const json& root = scene.json;
    if (!root.is_object()) ctx.Fail("a scene file holds an object, got " + codec::TypeName(root));
    for (const auto& [key, value] : root.items())
        if (key != "scene" && key != "settings" && key != "objects") {
            PathScope at(ctx, key);
            ctx.Fail("unknown member \"" + key + "\" of a scene");
        }
    {
        PathScope at(ctx, "scene");
        auto it = root.find("scene");
        if (it == root.end()) ctx.Fail("a scene file needs its \"scene\" name");
        std::string name;
        FieldCodec<std::string>::Read(*it, name, ctx);
        if (name != expectedName)
            ctx.Fail("the file holds scene \"" + name + "\", expected \"" +
                     std::string(expectedName) + "\"");
    }
    auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        PathScope at(ctx, "objects");
        ctx.Fail("a scene file needs an \"objects\" array");
    }

    // What the last scene's settings set goes back to its defaults.
    Context::Current().ResetSceneState();
    World& world = *World::Current();
    Builder builder(&scene, std::move(owner));
    // From here on each way out calls EndConstruction once, and on failure only after the batch
    // has been destroyed.
    world.BeginConstruction();
    try {
        // Objects come first, then the queued fields, then the settings, whose readers therefore
        // run when the whole batch is in place. An error in a setting still removes the batch.
        for (size_t i = 0; i < objects->size(); ++i)
            builder.Build((*objects)[i], nullptr, scene.file, "objects/" + std::to_string(i));
        builder.ApplyFields();
        if (auto settings = root.find("settings"); settings != root.end()) {
            PathScope at(ctx, "settings");
            if (!settings->is_object()) codec::WrongType(*settings, "an object", ctx);
            for (const auto& [key, value] : settings->items()) {
                PathScope item(ctx, key);
                auto reader = SettingReaders().find(key);
                if (reader == SettingReaders().end())
                    ctx.Fail("unknown scene setting \"" + key + "\"");
                reader->second(value, ctx);
            }
        }
    } catch (const json::exception& e) {
        RemoveBatch(builder.built);
        world.EndConstruction();
        throw LoadError(scene.file, "", JsonReason(e));
    } catch (...) {
        RemoveBatch(builder.built);
        world.EndConstruction();
        throw;
    }
    world.EndConstruction();
}
} // namespace

// Builds one entry with its descendants and fields, under `parent` or as a root when that is null.
// Unlike the scene and deferred builds it does not call BeginConstruction or EndConstruction, so a
// caller that needs them has to put them around this call.
GameObject* SceneLoader::BuildEntry(const json& entry, const std::string& file,
                                    const std::string& jsonPath, GameObject* parent) {
    Builder builder;
    try {
        GameObject* object = builder.Build(entry, parent, file, jsonPath);
        builder.ApplyFields();
        return object;
    } catch (const json::exception& e) {
        RemoveBatch(builder.built);
        throw LoadError(file, jsonPath, JsonReason(e));
    } catch (...) {
        RemoveBatch(builder.built);
        throw;
    }
}

} // namespace engine
