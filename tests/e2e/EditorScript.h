#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

/// Touches files for the editor run headless on a 1280 x 720 screen, and what its runs give back.
namespace editor_script {

inline nlohmann::json LastJson(const std::string& out) {
    auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Where the editor's camera shows a point when it opens on a level longer than 12: looking at
/// (0, 0, 12) from 30 units away, 45 degrees down, 60 degrees high, on a 1280 x 720 screen, moved
/// so that the picture shows 170 pixels to the right: the middle of the free view beside the 340-wide panel.
struct OpeningView {
    static constexpr float W = 1280, H = 720;
    const float s = std::sqrt(0.5f);
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    const float cx = 0, cy = 30 * s, cz = 12 - 30 * s, shift = 170;
    /// Screen pixels (origin bottom left) of a world point.
    std::pair<float, float> Project(float x, float y, float z) const {
        float dx = x - cx, dy = y - cy, dz = z - cz;
        float forward = -dy * s + dz * s, up = dy * s + dz * s;
        return {shift + W / 2 * (1 + dx / forward / (tanHalf * W / H)), H / 2 * (1 + up / forward / tanHalf)};
    }
    /// The ground point (y = 0) under a screen point: x and z.
    std::pair<float, float> Ground(float px, float py) const {
        float a = (2 * (px - shift) / W - 1) * tanHalf * W / H, b = (2 * py / H - 1) * tanHalf;
        // Ray direction: forward + a right + b up.
        float dx = a, dy = -s + b * s, dz = s + b * s;
        float t = -cy / dy;
        return {cx + t * dx, cz + t * dz};
    }
};

inline std::string Line(int frame, int id, std::pair<float, float> p, const char* phase) {
    return std::to_string(frame) + " " + std::to_string(id) + " " + std::to_string(p.first) + " " +
           std::to_string(p.second) + " " + phase + "\n";
}
inline std::string Tap(int frame, std::pair<float, float> p) {
    return Line(frame, 0, p, "Began") + Line(frame + 2, 0, p, "Ended");
}
/// A press on `from` (a palette entry) dragged to `to` and let go there over three frames.
inline std::string PaletteDrag(int frame, std::pair<float, float> from, std::pair<float, float> to) {
    return Line(frame, 0, from, "Began") +
           Line(frame + 1, 0, {(from.first + to.first) / 2, (from.second + to.second) / 2}, "Moved") +
           Line(frame + 2, 0, to, "Ended");
}
inline std::string Key(int frame, const std::string& key) {
    return std::to_string(frame) + " key " + key + " 1\n" + std::to_string(frame + 1) + " key " + key + " 0\n";
}

} // namespace editor_script
