#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimes::Mark() {
    Clock::time_point now = Clock::now();
    if (m_Open) Add(std::chrono::duration<double, std::milli>(now - *m_Open).count());
    m_Open = now;
}

std::optional<FrameTimes::Figures> FrameTimes::Summary() const {
    if (m_Ms.empty()) return std::nullopt;
    std::vector<double> sorted = m_Ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    Figures f;
    f.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    // Nearest rank: the smallest time that at least 99 % of the frames do not exceed.
    size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    f.p99 = sorted[std::max<size_t>(rank, 1) - 1];
    f.max = sorted.back();
    return f;
}

} // namespace app
