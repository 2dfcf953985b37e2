#pragma once
#include <string>

namespace RizevOderer::Runner {

/// The race record of one opponent: its finish time or knock-out and its nickname.
class EnemyInformation {
  public:
    /// A record for opponent `id` (1-based), with no time and no knock-out yet.
    explicit EnemyInformation(int id);

    int id = 0;
    /// Race time at the finish line or the end-of-race estimate; -1 = none.
    float finishTime = -1.0f;
    /// Race time at which the opponent first reached the finish line; -1 = not yet. Never replaced by an
    /// estimate: it is the time a finisher shows in the results.
    float crossingTime = -1.0f;
    /// Track z where the opponent was knocked out; -1 = still racing.
    float lastZ = -1.0f;
    float points = 0.0f;
    float country = 0.0f;
    bool isAlive = true;
    std::string nickname;

    bool finished() const { return finishTime != -1.0f; }
    bool knockedOut() const { return lastZ != -1.0f; }
    bool crossed() const { return crossingTime != -1.0f; }
    /// The opponent reached the finish line at race time t; only the first crossing counts, and a time
    /// already given (an end-of-race estimate) stays.
    void LineCrossed(float t);

    /// "id: .., finishTime: .., lastZ: .., points: .., country: .., isAlive: .., nickname: .."
    std::string ToString() const;

    static constexpr int k_NicknameCount = 31;
    /// Nickname number n (1-based); an id outside the list gets a made-up handle.
    static std::string Nickname(int id);
};

} // namespace RizevOderer::Runner
