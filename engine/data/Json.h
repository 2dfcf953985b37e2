#pragma once
// The JSON value type by name only. Headers that merely hand JSON around include this; the JSON library
// itself (one large header) is compiled only by the files that read or write JSON (engine/data/JsonFile.h).
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

} // namespace engine
