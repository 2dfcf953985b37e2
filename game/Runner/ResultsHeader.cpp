/*
 * Builds the results header line by parsing the place back out of the table row's text and giving
 * it an English ordinal.
 */
#include "game/Runner/ResultsHeader.h"

#include <cctype>

namespace RizevOderer::Runner {

std::string ResultsHeader::Ordinal(int place) {
    int lastTwo = place % 100;
    const char* suffix = "TH";
    // 11 to 13 keep "TH": 112 leaves 12 and skips the switch, 122 leaves 22 and gets "ND".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (place % 10) {
        case 1:
            suffix = "ST";
            break;
        case 2:
            suffix = "ND";
            break;
        case 3:
            suffix = "RD";
            break;
        default:
            break;
        }
    }
    return std::to_string(place) + suffix;
}

std::optional<std::string> ResultsHeader::Text(const ResultsRow& playerRow) {
    // The row's place reads "N." (the table's own form); anything else is not a place to name.
    const std::string& pos = playerRow.posicion;
    size_t digits = 0;
    while (digits < pos.size() && std::isdigit(static_cast<unsigned char>(pos[digits])))
        ++digits;
    // At most six digits, so std::stoi cannot overflow an int.
    if (digits == 0 || digits > 6 || pos.substr(digits) != ".") return std::nullopt;
    int place = std::stoi(pos.substr(0, digits));
    if (place < 1) return std::nullopt;
    // A mark such as "-.--" gets no unit.
    bool timed = !playerRow.time.empty() && std::isdigit(static_cast<unsigned char>(playerRow.time[0]));
    return Ordinal(place) + " PLACE  " + playerRow.time + (timed ? " s" : "");
}

} // namespace RizevOderer::Runner
