#pragma once
// The JSON reader and writer the game uses for records (nlohmann-json). Game code includes this
// header, never the library's own, so the choice stays in one place.
//
//   Json j = Json::parse(text);        // throws Json::exception on bad text
//   std::string text = j.dump();
// A record type converts through to_json / from_json functions next to it (the library's ADL
// convention), or NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE for plain fields.
#include <nlohmann/json.hpp>

namespace devour {

using Json = nlohmann::json;

}  // namespace devour
