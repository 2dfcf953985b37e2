#include "game/Content/GameIcons.h"

#include "engine/ui/ProceduralSprites.h"

#include <cmath>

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
                                    return S::Union(d, std::fabs(S::Circle(p, {68, 80}, 8)) - 3.0f);
                                }});
    S::Register("IconTriple", {96, [](P p) {
                                   return S::Union(S::Union(S::Circle(p, {48, 70}, 16), S::Circle(p, {26, 32}, 16)),
                                                   S::Circle(p, {70, 32}, 16));
                               }});
}
