#pragma once
#include "game/Runner/RaceResults.h"

#include <optional>
#include <string>

namespace RizevOderer::Runner {

/// The results header's line: where the player came and in what time, read from the player's row of
/// the table, so the header can never disagree with it.
class ResultsHeader {
  public:
    /// "3RD PLACE  40.37 s" from the row "3." / "40.37"; a row without a time ("-.--", a lost race)
    /// keeps that mark. Nothing when the row's place is not a place number.
    static std::optional<std::string> Text(const ResultsRow& playerRow);
    /// "1ST", "2ND", "3RD", "4TH" ... "11TH", "12TH", "13TH", "21ST", "111TH".
    static std::string Ordinal(int place);
};

} // namespace RizevOderer::Runner
