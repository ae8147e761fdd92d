/*
 * Resolves references and asset paths for field readers and reports bad content with its place in
 * the file. The path segments pushed while reading become the location in each LoadError. Relative
 * references start from the holder, so it must be set before one is read; others start from a root
 * object of the current world.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::string& Root() {
    // Built on the first call, so it is ready even if another file's static set-up asks for it.
    static std::string root; // set at start-up (engine/platform/AssetFolder.h finds it)
    return root;
}
} // namespace

std::string AssetRoot() {
    return Root();
}
void SetAssetRoot(std::string root) {
    Root() = std::move(root);
}

// The base class is initialised first, so the message is put together before the three texts are
// moved away.
LoadError::LoadError(std::string file, std::string path, std::string reason)
    : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + reason),
      file_(std::move(file)), path_(std::move(path)), reason_(std::move(reason)) {}

std::string LoadContext::jsonPath() const {
    std::string out;
    for (const std::string& s : path_) {
        out += '/';
        out += s;
    }
    return out;
}

void LoadContext::Fail(const std::string& reason) const {
    throw LoadError(file_, jsonPath(), reason);
}

GameObject& LoadContext::ResolveReference(std::string_view reference, std::string* type) const {
    std::string_view path = reference;
    if (path.empty() || path.front() != '@')
        Fail("a reference must start with '@', got \"" + std::string(reference) + "\"");
    path.remove_prefix(1);
    const size_t hash = path.find('#');
    // Filled in before the path is looked up; the '#' and what follows are then cut off.
    if (type) *type = hash == std::string_view::npos ? "" : std::string(path.substr(hash + 1));
    if (hash != std::string_view::npos) path = path.substr(0, hash);

    GameObject* at = nullptr;
    if (path == "." || path.starts_with("./") || path == ".." || path.starts_with("../")) {
        at = holder_;
        // Each "../" climbs one parent: "../../A" leaves "A" two levels up. Climbing past a root
        // gives null, which ends the loop and fails below.
        while (at && (path == ".." || path.starts_with("../"))) {
            at = at->parent();
            path.remove_prefix(path.size() >= 3 ? 3 : 2);
        }
        // Drops "./" or a lone "."; an empty rest means the object reached so far is the answer.
        if (path == "." || path.starts_with("./")) path.remove_prefix(path.size() >= 2 ? 2 : 1);
        if (at && !path.empty()) at = at->FindChild(path);
    } else {
        const size_t slash = path.find('/');
        World* world = World::Current();
        // Without a slash the whole path is the root's name, as substr stops at the end of the
        // text.
        at = world ? world->FindRoot(path.substr(0, slash)) : nullptr;
        if (at && slash != std::string_view::npos) at = at->FindChild(path.substr(slash + 1));
    }
    if (!at) Fail("no object at \"" + std::string(reference) + "\"");
    return *at;
}

GameObject& LoadContext::ResolveObject(std::string_view reference) const {
    // Asks for the type only to refuse it, so "@Door#Lift" fails here while "@Door" passes.
    std::string type;
    GameObject& object = ResolveReference(reference, &type);
    if (!type.empty())
        Fail("expected an object reference, got a component reference \"" + std::string(reference) +
             "\"");
    return object;
}

// Refuses ".." anywhere, even inside a name such as "a..b". It only builds the path and does not
// check that the file exists.
std::string LoadContext::AssetPath(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/' ||
        relative.find("..") != std::string_view::npos)
        Fail("asset paths are relative to the asset folder, got \"" + std::string(relative) + "\"");
    return AssetRoot() + "/" + std::string(relative);
}

} // namespace engine
