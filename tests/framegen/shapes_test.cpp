// Ray against each kind of shape, in its own frame: where it hits and which way the surface faces.

#include "shapes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace framegen {
namespace {

constexpr double kFar = 1e9;

struct RayCase {
    const char* name;
    Ray ray;
    std::optional<double> t;  // none: the ray must miss
    Vec3 normal;
    bool inner = false;
};

void expectCase(const RayCase& c, const std::optional<Hit>& hit) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(hit.has_value(), c.t.has_value());
    if (!hit) return;
    EXPECT_NEAR(hit->t, *c.t, 1e-4);
    EXPECT_NEAR(hit->partNormal.x, c.normal.x, 1e-3);
    EXPECT_NEAR(hit->partNormal.y, c.normal.y, 1e-3);
    EXPECT_NEAR(hit->partNormal.z, c.normal.z, 1e-3);
    EXPECT_EQ(hit->inner, c.inner);
}

// A bar of radius 1 from z = 0 to z = 2.
TEST(CylinderShape, HitsSideAndEndsMissesBeside) {
    const Cylinder bar(1, 0, 2);
    const RayCase cases[] = {
        {"side", {{-5, 0, 1}, {1, 0, 0}}, 4.0, {-1, 0, 0}},
        {"top end", {{0.5, 0, 7}, {0, 0, -1}}, 5.0, {0, 0, 1}},
        {"bottom end", {{0, 0.5, -3}, {0, 0, 1}}, 3.0, {0, 0, -1}},
        {"beside", {{-5, 1.01, 1}, {1, 0, 0}}, std::nullopt, {}},
        {"above", {{-5, 0, 2.01}, {1, 0, 0}}, std::nullopt, {}},
        {"pointing away", {{-5, 0, 1}, {-1, 0, 0}}, std::nullopt, {}},
    };
    for (const RayCase& c : cases) expectCase(c, bar.intersect(c.ray, kFar));
}

TEST(CylinderShape, RespectsTheFarLimit) {
    const Cylinder bar(1, 0, 2);
    EXPECT_FALSE(bar.intersect({{-5, 0, 1}, {1, 0, 0}}, 3.9));
    EXPECT_TRUE(bar.intersect({{-5, 0, 1}, {1, 0, 0}}, 4.1));
}

// A cup of outer radius 1, bore radius 0.8, 2 high with a floor 0.5 thick, open at the top.
TEST(CupShape, OpenEndShowsBoreAndFloor) {
    const Cup cup(1, 0.8, 2, 0.5);
    const RayCase cases[] = {
        {"down onto the floor", {{0, 0, 5}, {0, 0, -1}}, 4.5, {0, 0, 1}, true},
        {"down onto the rim", {{0.9, 0, 5}, {0, 0, -1}}, 3.0, {0, 0, 1}},
        {"outside wall", {{-5, 0, 1}, {1, 0, 0}}, 4.0, {-1, 0, 0}},
        {"up at the crown", {{0, 0, -5}, {0, 0, 1}}, 5.0, {0, 0, -1}},
        // In through the opening, across the bore, onto the far inside wall.
        {"far inside wall", {{-0.7, 0, 3}, Vec3{0.6, 0, -0.8}}, 2.5, {-1, 0, 0}, true},
    };
    for (const RayCase& c : cases) expectCase(c, cup.intersect(c.ray, kFar));
}

// A flat gear with a hole at (0.5, 0) of radius 0.2, 0.4 thick.
TEST(ExtrusionShape, GearFaceTeethAndHoles) {
    const Extrusion gear(GearProfile{20, 1.5, 0.1, {{{0.5, 0}, 0.2}}}, 0, 0.4);
    const RayCase cases[] = {
        {"face", {{0, 0.5, 5}, {0, 0, -1}}, 4.6, {0, 0, 1}},
        {"through the hole", {{0.5, 0, 5}, {0, 0, -1}}, std::nullopt, {}},
        // Tooth centred on angle 0 reaches radius 1.6; the gap at half a pitch only 1.4.
        {"tooth tip", {{5, 0, 0.2}, {-1, 0, 0}}, 3.4, {1, 0, 0}},
        {"tooth gap",
         {{5 * std::cos(kPi / 20), 5 * std::sin(kPi / 20), 0.2},
          {-std::cos(kPi / 20), -std::sin(kPi / 20), 0}},
         3.6,
         {std::cos(kPi / 20), std::sin(kPi / 20), 0}},
        {"past the rim", {{0, 1.7, 5}, {0, 0, -1}}, std::nullopt, {}},
    };
    for (const RayCase& c : cases) expectCase(c, gear.intersect(c.ray, kFar));
}

TEST(ExtrusionShape, LinkWebBetweenEyes) {
    const Extrusion link(LinkProfile{{{0, -1}, 0.3}, {{0, 1}, 0.25}, 0.1}, -0.1, 0.1);
    const RayCase cases[] = {
        {"web", {{0, 0, 3}, {0, 0, -1}}, 2.9, {0, 0, 1}},
        {"eye", {{0.25, -1, 3}, {0, 0, -1}}, 2.9, {0, 0, 1}},
        {"beside the web", {{0.15, 0, 3}, {0, 0, -1}}, std::nullopt, {}},
        {"web edge", {{-3, 0, 0}, {1, 0, 0}}, 2.9, {-1, 0, 0}},
    };
    for (const RayCase& c : cases) expectCase(c, link.intersect(c.ray, kFar));
}

// A placed shape answers in world terms: turned and moved, the hit distance is unchanged.
TEST(PlacedShape, TransformMovesTheShape) {
    const Transform worldFromPart{rotationZTo({1, 0, 0}), {10, 0, 0}};  // axis along world x
    const Shape bar(worldFromPart, Cylinder(1, 0, 2));
    const auto hit = bar.intersect({{0, 0, 0}, {1, 0, 0}}, kFar);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->t, 10, 1e-9);
    EXPECT_NEAR(worldFromPart.vector(hit->partNormal).x, -1, 1e-9);
    EXPECT_FALSE(bar.intersect({{0, 0, 0}, {-1, 0, 0}}, kFar));
    EXPECT_FALSE(bar.intersect({{0, 0, 0}, {1, 0, 0}}, 9.9));
}

}  // namespace
}  // namespace framegen
