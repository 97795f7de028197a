// Template values of the physics components and the layer matrix on its own.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/ComponentTypes.h"
#include "support/LogCapture.h"

namespace testsupport {
namespace {

using engine::Json;

// Builds a component as a template would: the JSON goes into a factory for the named type, and one
// call of that factory gives the instance. The result is null when the instance is not a T, which
// the ASSERT_TRUE in the callers catches. Registration runs on every call, so it has to tolerate
// being repeated.
template <class T>
std::shared_ptr<T> Make(const std::string& type, const char* json) {
    engine::RegisterPlatformComponents();
    auto factory = engine::ComponentTypes::Prototype(type, Json::parse(json));
    EXPECT_TRUE(factory) << type;
    return std::dynamic_pointer_cast<T>(factory());
}

TEST(PhysicsComponents, RigidbodyReadsItsTemplateValues) {
    struct Case {
        const char* json;
        engine::RigidbodyType type;
        float mass, damping;
        bool fixedRotation, warns;
    };
    // The first row pins the defaults: dynamic, mass 1, damping 0, rotation fixed. Each value is
    // judged on its own, so an unknown body type falls back to dynamic while the mass of 2 beside
    // it is still taken.
    const Case cases[] = {
        {R"({})", engine::RigidbodyType::Dynamic, 1, 0, true, false},
        {R"({"bodyType": "kinematic", "mass": 70, "linearDamping": 0.5, "fixedRotation": false})",
         engine::RigidbodyType::Kinematic, 70, 0.5f, false, false},
        {R"({"bodyType": "static"})", engine::RigidbodyType::Static, 1, 0, true, false},
        {R"({"bodyType": "floating", "mass": 2})", engine::RigidbodyType::Dynamic, 2, 0, true, true},
        {R"({"mass": 0})", engine::RigidbodyType::Dynamic, 1, 0, true, true},
        {R"({"mass": "heavy", "linearDamping": -1})", engine::RigidbodyType::Dynamic, 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture per row, in place before the component is built, so that a warning
        // counts only for its own JSON.
        LogCapture log;
        auto rb = Make<engine::Rigidbody>("Rigidbody", c.json);
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->bodyType, c.type);
        EXPECT_EQ(rb->mass, c.mass);
        EXPECT_EQ(rb->linearDamping, c.damping);
        EXPECT_EQ(rb->fixedRotation, c.fixedRotation);
        // Checks only whether something was logged, not how much; the last row has two bad values.
        EXPECT_EQ(!log.lines.empty(), c.warns);
    }
}

TEST(PhysicsComponents, CollidersReadTheirTemplateValues) {
    LogCapture log;
    auto box = Make<engine::BoxCollider>("BoxCollider",
                                         R"({"size": [1, 0.2, 3], "center": [0, 0.1, 0], "isTrigger": true})");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, (engine::Vector3{1, 0.2f, 3}));
    EXPECT_EQ(box->center, (engine::Vector3{0, 0.1f, 0}));
    EXPECT_TRUE(box->isTrigger);

    auto circle = Make<engine::CircleCollider>("CircleCollider",
                                               R"({"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]})");
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->radius, 0.3f);
    EXPECT_FLOAT_EQ(circle->height, 1.8f);
    EXPECT_EQ(circle->center, (engine::Vector3{0, 0.9f, 0}));
    EXPECT_FALSE(circle->isTrigger);
    // Must come before the bad values below, which write to the same capture.
    EXPECT_TRUE(log.lines.empty());

    // Bad values are refused with a warning; the defaults stay.
    auto badBox = Make<engine::BoxCollider>("BoxCollider", R"({"size": [1, -1, 1]})");
    EXPECT_EQ(badBox->size, engine::Vector3::One());
    auto badCircle = Make<engine::CircleCollider>("CircleCollider", R"({"radius": 0, "height": -2})");
    EXPECT_FLOAT_EQ(badCircle->radius, 0.5f);
    EXPECT_FLOAT_EQ(badCircle->height, 2.0f);
    // One line for each of the three bad values: the size, the radius and the height.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(PhysicsComponents, CopiesCarryAuthoredValuesOnly) {
    auto proto = std::make_shared<engine::Rigidbody>();
    proto->mass = 5;
    // Velocity is running state rather than an authored value, so the copy has to start at rest
    // although its source moves.
    proto->SetVelocity({1, 0, 2});
    const engine::Rigidbody copy(*proto);
    EXPECT_EQ(copy.mass, 5.0f);
    EXPECT_EQ(copy.velocity(), engine::Vector3::Zero());
}

TEST(PhysicsLayersTest, MatrixIsSymmetricAndOnlyChangesWhenToldTo) {
    engine::World world;
    auto& layers = world.Service<engine::PhysicsLayers>();
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(11, 9));
    EXPECT_TRUE(layers.Collides(11, 9));

    layers.IgnoreLayerCollision(11, 9);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(11, 9));
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(9, 11));
    EXPECT_FALSE(layers.Collides(9, 11));
    // Ignoring the pair 11 and 9 leaves each layer's other pairs alone, including a layer with
    // itself.
    EXPECT_TRUE(layers.Collides(11, 11));
    EXPECT_TRUE(layers.Collides(9, 10));
    const unsigned revision = layers.revision();
    // The same pair in the other order is no change, so the revision must not move; it counts real
    // changes, not calls.
    layers.IgnoreLayerCollision(9, 11);  // already so
    EXPECT_EQ(layers.revision(), revision);

    // 31 is the highest valid layer, and a layer may also be set to ignore itself.
    layers.IgnoreLayerCollision(31, 31);
    EXPECT_FALSE(layers.Collides(31, 31));
    layers.IgnoreLayerCollision(11, 9, false);
    EXPECT_TRUE(layers.Collides(11, 9));
    // Two real changes came after the snapshot: 31 with itself, and the lifting of 11 with 9.
    EXPECT_GT(layers.revision(), revision);
}

TEST(PhysicsLayersTest, LayersOutsideTheRangeAreRefused) {
    engine::World world;
    auto& layers = world.Service<engine::PhysicsLayers>();
    LogCapture log;
    // One pair just below the range, one just past its end, and one with both layers outside; a
    // single bad layer is enough to refuse the pair.
    for (auto [a, b] : {std::pair{-1, 3}, std::pair{3, 32}, std::pair{40, 40}}) {
        layers.IgnoreLayerCollision(a, b);
        EXPECT_FALSE(layers.GetIgnoreLayerCollision(a, b));
    }
    // Each pair goes through two calls, a set and a query, yet gives only one line.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(layers.revision(), 0u);
    // Sweeps the whole matrix, because a bad index that wrapped round would show up as some other
    // pair that no longer collides.
    for (int a = 0; a < engine::PhysicsLayers::kCount; ++a)
        for (int b = 0; b < engine::PhysicsLayers::kCount; ++b) EXPECT_TRUE(layers.Collides(a, b));
}

}  // namespace
}  // namespace testsupport
