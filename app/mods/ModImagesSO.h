#pragma once

// One add-on's screenshots, in gallery order: the image set the description page shows for one mod id. Static data
// set in the scene, so the sprites handed out stay valid for the whole run. An id outside the set throws
// std::out_of_range, logged by the handler or job that asked.

#include "platform/runtime/Component.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/SpriteRef.h"

#include <vector>

class ModImagesSO : public platform::Component {
public:
    // One screenshot; scene files write {"sprite": "images/mods/01_Dragons_1.png"}.
    struct Screenshot {
        platform::SpriteRef sprite;

        void Visit(platform::Fields& f) { f.Field("sprite", sprite); }
    };

    void Visit(platform::Fields& f) override { f.Field("data", data); }

    int Count() const { return static_cast<int>(data.size()); }
    const platform::SpriteRef& GetByID(int id) const;

private:
    std::vector<Screenshot> data;
};
