/*
 * Draws each icon as a signed distance function on a 96-unit canvas with y pointing up: negative
 * inside the shape, positive outside. Union merges parts, max cuts one by another, and subtracting
 * a constant pushes the outline outwards by that much. Nothing is drawn here; Register only hands
 * the functions over under their names.
 */
#include "game/Content/GameIcons.h"

#include "engine/ui/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

void GameIcons::Register() {
    using S = engine::ProceduralSprites;
    using P = S::Point;
    S::Register("IconBolt",
                {96, [](P p) {
                     return S::Polygon(p, {{58, 92}, {22, 44}, {46, 44}, {36, 4}, {76, 56}, {52, 56}}) - 1.0f;
                 }});
    S::Register("IconShield",
                {96, [](P p) {
                     return S::Polygon(p, {{48, 90}, {82, 76}, {76, 38}, {48, 6}, {20, 38}, {14, 76}}) - 2.0f;
                 }});
    S::Register("IconGrenade", {96, [](P p) {
                                    float d = S::Union(S::Circle(p, {46, 40}, 30), S::Box(p, {46, 74}, 12, 8, 2));
                                    // The absolute value turns the disc of radius 8 into a ring,
                                    // the grenade's pin: 3 units to either side of the circle, so
                                    // from radius 5 to 11.
                                    return S::Union(d, std::fabs(S::Circle(p, {68, 80}, 8)) - 3.0f);
                                }});
    // The burst behind a knock-out's "KO": a twelve-pointed star, wider than tall.
    S::Register("Burst", {96, [](P p) {
                              std::vector<P> corners;
                              for (int i = 0; i < 24; ++i) {
                                  // Steps of 15 degrees, 24 corners for 12 points: even ones lie
                                  // on the outer radius, odd ones on the inner. The widest reach
                                  // is x = 48 ± 46, or 2 to 94, and the final - 1.0f still stays
                                  // inside the canvas.
                                  float a = 3.14159265f * static_cast<float>(i) / 12.0f;
                                  float r = i % 2 == 0 ? 46.0f : 31.0f;
                                  corners.push_back({48 + r * std::cos(a), 48 + r * 0.8f * std::sin(a)});
                              }
                              return S::Polygon(p, corners) - 1.0f;
                          }});
    // A pointing hand for the how-to card: a raised finger over a rounded fist, tip at the top.
    S::Register("IconFinger", {96, [](P p) {
                                   float finger = S::Box(p, {37, 63}, 10, 27, 10);
                                   float fist = S::Box(p, {50, 28}, 25, 21, 12);
                                   float thumb = S::Box(p, {21, 34}, 9, 13, 8);
                                   return S::Union(S::Union(finger, fist), thumb);
                               }});
    // A padlock for locked levels: a rounded body under an arched shackle.
    S::Register("IconLock", {96, [](P p) {
                                 float body = S::Box(p, {48, 34}, 30, 24, 7);
                                 // The max keeps only the ring's part above y = 50. The body
                                 // reaches up to 34 + 24 = 58, so it covers the cut ends and no
                                 // gap shows.
                                 float shackle = std::max(std::fabs(S::Circle(p, {48, 58}, 19)) - 6.0f, 50.0f - p.y);
                                 return S::Union(body, shackle);
                             }});
    S::Register("IconTriple", {96, [](P p) {
                                   return S::Union(S::Union(S::Circle(p, {48, 70}, 16), S::Circle(p, {26, 32}, 16)),
                                                   S::Circle(p, {70, 32}, 16));
                               }});
}
