#pragma once

// One add-on of the catalogue: the name of its file, extension included. The packaged file sits under the assets'
// "addons/" and its private copy takes the same name. A plain record read from the scene; entries are shared,
// read-only, and callers read `fileName` directly.

#include "platform/runtime/Fields.h"

#include <string>

class ModDescription {
public:
    std::string fileName;

    // The name of the public copy a manual install saves: the part of `fileName` after its first underscore, with
    // one space before its last full stop ("07_Castle_Builder.addon" gives "Castle_Builder .addon"). Positions
    // count UTF-16 code units, as the phone's strings do. Throws std::out_of_range when the name is shorter than
    // two units, has no underscore, starts with its first underscore, or has no full stop after it. Bytes that
    // are not UTF-8 read as U+FFFD, so the result is always valid UTF-8.
    [[nodiscard]] std::string GetSaveName() const;

    void Visit(platform::Fields& f) { f.Field("fileName", fileName); }
};
