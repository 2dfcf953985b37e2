/*
 * Ranks two race records by group first and compares a value only inside a group, so finish times
 * are never weighed against knock-out distances.
 */
#include "game/Runner/EnemyInformationComparer.h"

namespace RizevOderer::Runner {

namespace {
// 0 finished, 1 running, 2 knocked out.
int Group(const EnemyInformation& r) {
    // Tested first, so a record holding both a finish time and a lastZ counts as finished.
    if (r.finished()) return 0;
    return r.knockedOut() ? 2 : 1;
}
int Sign(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }
} // namespace

int EnemyInformationComparer::Compare(const EnemyInformation& x, const EnemyInformation& y) {
    int gx = Group(x), gy = Group(y);
    if (gx != gy) return gx < gy ? -1 : 1;
    if (gx == 0) return Sign(x.finishTime, y.finishTime);
    // The swapped arguments put the larger distance first: lastZ 120 ranks before 80.
    if (gx == 2) return Sign(y.lastZ, x.lastZ);
    return 0;
}

} // namespace RizevOderer::Runner
