#pragma once

#include "base/MacText.h"
#include "store/Enumerations.h"

#include <QHashFunctions>
#include <QString>

namespace halvorin {

/// One app using one sensor, as Control Center reports it.
struct Attribution {
    Sensor sensor;
    MacText bundleID;
    MacText name;

    bool operator==(const Attribution&) const = default;
};

inline size_t qHash(const Attribution& attribution, size_t seed = 0)
{
    return qHashMulti(seed, int(attribution.sensor), attribution.bundleID, attribution.name);
}

} // namespace halvorin
