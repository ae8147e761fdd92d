/*
 * Searches the scene by walking its active objects depth first and stopping at the first match.
 * ForEachActiveObject does the walking; the lookups by name, by bound operation and by behaviour,
 * as well as LabelOf, pass it a lambda that stores its result in a captured local and returns true
 * to end the walk. A name containing a slash is the exception and goes to World::Find. Class tests
 * go through ClassOf, which maps a component's runtime type to its registry entry.
 */
#include "app/SceneLookup.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <typeinfo>
#include <vector>

namespace app {
namespace {

// typeid on a reference to a polymorphic object gives its dynamic type, so a derived behaviour is
// found under its own class. Callers test for null, which stands for a type the registry does not
// know.
const engine::ClassInfo* ClassOf(const engine::Component& c) {
    return engine::ClassRegistry::FindByType(typeid(c));
}

} // namespace

void ForEachActiveObject(const engine::World& world,
                         const std::function<bool(engine::GameObject&)>& visit) {
    // The stack holds plain pointers, so `visit` must not destroy an object still waiting on it.
    std::vector<engine::GameObject*> stack;
    // Pushed last to first, because the stack pops the newest entry first. With roots A (children
    // a1, a2) and B, the visits run A, a1, a2, B.
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips its whole subtree, since its children are never
        // pushed.
        if (!o->activeInHierarchy()) continue;
        if (visit(*o)) return;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(it->get());
    }
}

engine::Button* FindActiveButton(const engine::World& world, std::string_view name) {
    // A path names one place, so there is no walk and no second candidate: a missing object or an
    // unusable button there gives null.
    if (name.find('/') != std::string_view::npos) {
        engine::GameObject* o = world.Find(name);
        engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->isActiveAndEnabled() ? b : nullptr;
    }
    engine::Button* found = nullptr;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        if (o.name() != name) return false;
        engine::Button* b = o.GetComponent<engine::Button>();
        if (b && b->isActiveAndEnabled()) found = b;
        // An object of the right name without a usable button does not end the search; a later
        // namesake may still supply one.
        return found != nullptr;
    });
    return found;
}

glm::vec2 CentreOf(const engine::Button& button) {
    const engine::Rect r = button.ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

engine::Button* FindButtonBoundTo(const engine::World& world, std::string_view className,
                                  std::string_view operation) {
    engine::Button* found = nullptr;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        for (engine::Button* b : o.GetComponents<engine::Button>()) {
            if (!b->pressable()) continue;
            for (const engine::Action& action : b->onClick) {
                const engine::Component* target = action.target.Get();
                // A binding may have lost its target or have no resolved operation; it is passed
                // over and the button's remaining bindings are still tried.
                if (!target || !action.operation || action.operation->name != operation) continue;
                const engine::ClassInfo* info = ClassOf(*target);
                if (info && info->IsA(className)) {
                    found = b;
                    return true;
                }
            }
        }
        return false;
    });
    return found;
}

engine::Button* FindButtonWithBehaviour(const engine::World& world, std::string_view className) {
    engine::Button* found = nullptr;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        for (const auto& c : o.components()) {
            const engine::ClassInfo* info = ClassOf(*c);
            if (!info || !info->IsA(className)) continue;
            engine::Button* b = o.GetComponent<engine::Button>();
            if (b && b->isActiveAndEnabled()) found = b;
            // The first component of the class settles this object, as looking at its other
            // components would find the same button. Without a usable one the walk moves on to the
            // next object.
            return found != nullptr;
        }
        return false;
    });
    return found;
}

std::string LabelOf(const engine::World& world, std::string_view name) {
    std::string text;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        if (o.name() != name) return false;
        const engine::Text* t = o.GetComponent<engine::Text>();
        // A namesake whose text is missing or disabled is passed over, so a hidden label does not
        // mask a visible one further on.
        if (!t || !t->isActiveAndEnabled()) return false;
        text = t->text;
        return true;
    });
    return text;
}

} // namespace app
