#pragma once

// One entry of the windows manager's template list: which template serves which page type. Scene data.

#include "app/ui/windows/PageType.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/PrefabRef.h"

struct Page {
    PageType type = PageType::None;
    platform::PrefabRef prefab;

    void Visit(platform::Fields& f)
    {
        f.Field("type", type);
        f.Field("prefab", prefab);
    }
};
