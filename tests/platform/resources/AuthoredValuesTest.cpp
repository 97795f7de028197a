/*
 * Checks that numbers read from authored JSON replace a default only if they have the right type
 * and lie within a range, and that a refused one leaves the default and logs a warning. The first
 * two tests call the reader directly on small objects. The last goes the whole way from a template
 * file on disk through the resource loader to finished components. The resources root is global,
 * so that test has to put it back.
 */
#include "platform/resources/AuthoredValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::AuthoredValues;
using engine::Json;

namespace {

// Other log levels are passed over, so a message with the right text but the wrong level does not
// count.
bool Warned(const testsupport::LogCapture& log, const std::string& part) {
    for (const auto& l : log.lines)
        if (l.level == engine::LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(AuthoredValuesTest, ANumberOutsideItsRangeIsRefusedWithAWarningAndTheDefaultStays) {
    struct Case {
        const char* json;
        float expected;
        bool warned;
    } const cases[] = {
        {R"({})", 0.5f, false},  // absent: keeps, says nothing
        {R"({"radius": 0.3})", 0.3f, false},
        {R"({"radius": 0.01})", 0.01f, false},  // both bounds belong to the range
        {R"({"radius": 2})", 2.0f, false},
        {R"({"radius": 1000000})", 0.5f, true},
        {R"({"radius": -1})", 0.5f, true},
        {R"({"radius": 0})", 0.5f, true},
        {R"({"radius": 1e300})", 0.5f, true},  // beyond float range too
        {R"({"radius": "big"})", 0.5f, true},
        {R"({"radius": null})", 0.5f, true},
        {R"({"radius": [1]})", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::LogCapture log;
        float radius = 0.5f;
        // The value goes in as the default and comes out replaced or untouched, so there is no
        // separate fallback to pass.
        const bool replaced = AuthoredValues::Read(Json::parse(c.json), "radius", radius, {0.01, 2});
        EXPECT_EQ(radius, c.expected);
        // No row supplies 0.5 itself, so a radius other than 0.5 means that it was replaced. An
        // absent key returns false like a refused one, but without a warning.
        EXPECT_EQ(replaced, !c.warned && radius != 0.5f);
        EXPECT_EQ(Warned(log, "\"radius\""), c.warned);
        EXPECT_EQ(Warned(log, "keeping 0.5"), c.warned);
    }
}

// Both keys are read from each object, and one being refused does not affect the other. A vector
// is taken whole or not at all: [1, "2", 3] leaves (1, 1, 1), not a mixture with the good
// components.
TEST(AuthoredValuesTest, CountsAreWholeNumbersAndVectorsAreCheckedPerComponent) {
    struct Case {
        const char* json;
        int count;
        engine::Vector3 size;
    } const cases[] = {
        {R"({"count": 3, "size": [1, 2, 3]})", 3, {1, 2, 3}},
        {R"({"count": 3.0, "size": [0, 0, 0]})", 3, {0, 0, 0}},
        {R"({"count": 2.5})", 7, {1, 1, 1}},
        {R"({"count": 1e20, "size": [1e9, 1, 1]})", 7, {1, 1, 1}},  // a tile a million km wide
        {R"({"count": -1, "size": [1, 2]})", 7, {1, 1, 1}},
        {R"({"size": [1, "2", 3]})", 7, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::LogCapture log;
        const Json j = Json::parse(c.json);
        // 7 and One() lie inside the allowed ranges but are not supplied by any row, so finding
        // them afterwards means the defaults were kept.
        int count = 7;
        engine::Vector3 size = engine::Vector3::One();
        AuthoredValues::Read(j, "count", count, {0, 100});
        AuthoredValues::Read(j, "size", size, {0, 100});
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(size, c.size);
    }
}

/// A character template with absurd numbers, read from a resources folder as the game does.
TEST(AuthoredValuesTest, ATemplateWithAHugeRadiusKeepsTheDefaultsAndNamesFileAndKey) {
    // The template refers to components by type name, so the types have to be registered before it
    // is loaded.
    engine::RegisterPlatformComponents();
    testsupport::TempFolder root("authored");
    fs::create_directories(root.path() / "AIRunners");
    std::ofstream(root.path() / "AIRunners" / "Huge.json") << R"({"name": "Huge", "components": [
        {"type": "Renderer", "size": [1e9, 1, 1]},
        {"type": "NavMeshSource", "size": [1e9, 0.2, 1]},
        {"type": "NavMeshAgent", "radius": 1000000, "speed": 3.5, "acceleration": 1e12}]})";
    // Restores the root on every way out, including the early return of a failed ASSERT. It is
    // declared after the temporary folder and therefore destroyed first, so the root does not
    // point at a deleted folder.
    struct UseRoot {
        explicit UseRoot(const fs::path& p) { engine::Resources::SetRoot(p); }
        ~UseRoot() { engine::Resources::SetRoot(TILECHASE_RESOURCES); }
    } const use(root.path());
    testsupport::LogCapture log;
    const engine::Template* t = engine::Resources::LoadTemplate("AIRunners/Huge");
    ASSERT_NE(t, nullptr);

    const auto& components = t->nodes()[0].components;
    ASSERT_EQ(components.size(), 3u);
    // The entries are factories in the order of the JSON list: index 2 makes the agent and index 1
    // the NavMeshSource. The cast gives null if the type is another.
    const auto agent = std::dynamic_pointer_cast<engine::NavMeshAgent>(components[2]());
    ASSERT_NE(agent, nullptr);
    // Compared with a freshly made agent instead of written numbers, so the test still holds if
    // the defaults are changed.
    const engine::NavMeshAgent defaults;
    EXPECT_EQ(agent->radius(), defaults.radius());
    EXPECT_EQ(agent->acceleration(), defaults.acceleration());
    EXPECT_EQ(agent->speed(), 3.5f);  // the sane values around it are read
    EXPECT_EQ(std::dynamic_pointer_cast<engine::NavMeshSource>(components[1]())->size, engine::NavMeshSource().size);
    EXPECT_EQ(t->BoundsSize(), engine::Vector3::One());  // measured from the default size

    const std::string file = (root.path() / "AIRunners" / "Huge.json").string();
    for (const char* what : {"NavMeshAgent: \"radius\" = 1000000", "NavMeshAgent: \"acceleration\"",
                             "Renderer: \"size\"", "NavMeshSource: \"size\""}) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(Warned(log, "resource " + file + ", " + what));
    }
    // The four are the two sizes, the radius and the acceleration. The accepted speed and the
    // values beside them add nothing.
    EXPECT_EQ(log.lines.size(), 4u) << "one warning per refused value";
}

}  // namespace
