/*
 * Gathers the installers of a tree by a depth-first walk, appending to the list without clearing
 * it, so the recursive calls share one result.
 */
#include "platform/runtime/Installer.h"

#include "platform/runtime/GameObject.h"

namespace platform {

void CollectInstallers(GameObject& object, std::vector<Installer*>& out)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* installer = dynamic_cast<Installer*>(&object.ComponentAt(i)))
            out.push_back(installer);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        CollectInstallers(object.Child(i), out);
}

} // namespace platform
