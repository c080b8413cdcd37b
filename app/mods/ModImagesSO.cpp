/*
 * Hands out a screenshot's sprite by its 0-based position, checking the id before the vector is
 * indexed.
 */
#include "app/mods/ModImagesSO.h"

#include <stdexcept>
#include <string>

const platform::SpriteRef& ModImagesSO::GetByID(int id) const
{
    if (id < 0 || id >= Count())
        throw std::out_of_range("Image id " + std::to_string(id) + " is out of range: the image set has " +
                                std::to_string(Count()) + " images.");
    return data[static_cast<size_t>(id)].sprite;
}
