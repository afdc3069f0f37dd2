#pragma once
// A stored string value with the moment it stops counting (DataSaveManager::SetWithExpiry).
#include <stdexcept>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/DateTimeBinary.h"
#include "runtime/Json.h"

namespace devour {

struct ExpiryData {
    std::string Value;
    DateTime ExpiryTime;
};

// JSON form: {"Value": "...", "ExpiryTime": <packed 64-bit date-time>}.
inline void to_json(Json& j, const ExpiryData& d) {
    j = Json{{"Value", d.Value}, {"ExpiryTime", DateTimeBinary::Pack(d.ExpiryTime)}};
}

inline void from_json(const Json& j, ExpiryData& d) {
    d.Value = j.at("Value").get<std::string>();
    // A whole number only: a float beyond int64's range must not be converted.
    const Json& packed = j.at("ExpiryTime");
    if (!packed.is_number_integer()) throw std::invalid_argument("ExpiryTime is not an integer");
    const auto time = DateTimeBinary::Unpack(packed.get<int64_t>());
    if (!time) throw std::out_of_range("ExpiryTime is not a valid date-time");
    d.ExpiryTime = *time;
}

}  // namespace devour
