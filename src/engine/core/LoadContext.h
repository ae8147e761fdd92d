// LoadContext: what a field reader needs while a scene or template file is being built: the
// object that holds the field, the file and JSON path for error messages, reference resolution.
//
// References: "@." is the holding object, "@./A/B" a path below it, "@../A" from its parent,
// "@A/B/C" a path from the root object named A (active or not); "#Type" after a path names one of
// the object's components by class. Asset paths are relative to the asset folder.
// Depends on: nothing but the standard library.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Component;

// Bad content in a scene, template or settings file. what() is "FILE: PATH: REASON".
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string path, std::string reason);
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, path_, reason_;
};

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // The JSON path of the value being read, e.g. "/objects/0/components/2/timeupsound".
    std::string jsonPath() const;
    [[noreturn]] void Fail(const std::string& reason) const;

    void Push(std::string_view segment) { path_.emplace_back(segment); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }

    GameObject* holder() const { return holder_; }
    void SetHolder(GameObject* holder) { holder_ = holder; }

    // Resolves "@..." to an object; fails (LoadError) when the path does not resolve.
    GameObject& ResolveObject(std::string_view reference) const;
    // Splits "@path#Type" and resolves both; `type` empty when the reference names no class.
    GameObject& ResolveReference(std::string_view reference, std::string* type) const;
    // Full path of an asset given relative to the asset folder.
    std::string AssetPath(std::string_view relative) const;

private:
    std::string file_;
    std::vector<std::string> path_;
    GameObject* holder_ = nullptr;
};

// RAII step into a JSON member or element for error paths.
class PathScope {
public:
    template <class K> PathScope(LoadContext& ctx, K key) : ctx_(ctx) { ctx_.Push(key); }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

// The asset folder (settable for tests and installs).
std::string AssetRoot();
void SetAssetRoot(std::string root);

} // namespace engine
