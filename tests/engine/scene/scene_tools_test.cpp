// The executable's tools for the scene generators: the registry as JSON, and the scene checker
// that lists every fault of a file with its place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace {

using dovo::test::RunCommand;
using Json = nlohmann::json;

// The tests run the built executable itself, by a path the build puts in, and judge it by its exit
// code and its output.
const std::string kExe = DOVO_EXE;
// The trailing slash lets a file name be appended directly. The checker's messages are expected to
// start with this same path, just as it was given on the command line.
const std::string kChecks = std::string(DOVO_FIXTURES) + "/check/";
// Starts with a space because it is appended straight after the path of the checked file.
const std::string kAssets = std::string(" --assets ") + DOVO_FIXTURES + "/scene";

// Linear search of a JSON array of objects by their "name". The result points into `list`, so it
// is good only while the parsed document lives, and it is null when no entry matches. Each entry
// up to the match must have a "name", since the lookup on a const object does not allow for an
// absent key.
const Json* Named(const Json& list, const std::string& name) {
    for (const Json& entry : list)
        if (entry["name"] == name) return &entry;
    return nullptr;
}

TEST(SceneToolsTest, DumpRegistryDescribesEveryTypesFieldsAndMethods) {
    // No 2>&1 here, unlike the checker's runs below: the output has to parse as one JSON document.
    const auto run = RunCommand(kExe + " --dump-registry");
    ASSERT_EQ(run.exitCode, 0);
    const Json dump = Json::parse(run.output);
    const Json& types = dump["types"];
    ASSERT_NE(Named(types, "Behaviour"), nullptr);

    // A type with bases, settable fields, query-only state and a property without a setter
    // (what the old header reading missed).
    const Json* group = Named(types, "MarkerGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ((*group)["base"], "Behaviour");
    EXPECT_EQ((*group)["creatable"], true);
    const Json* rect = Named((*group)["fields"], "MarkerGroupRect");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ((*rect)["type"], "ref<RectTransform>");
    EXPECT_EQ((*rect)["data"], false);
    EXPECT_EQ((*Named((*group)["fields"], "_rectTransform"))["data"], false);

    // `written` is the exact spelling expected for a field's type: an enum lists its values in
    // order between bars, and a reference names its target type in angle brackets.
    struct Case {
        const char* type;
        const char* field;
        const char* written;
    };
    for (const Case& c : std::vector<Case>{
             {"Text", "fontSize", "int"},
             {"Text", "text", "string"},
             {"Text", "fontStyle", "enum(Normal|Bold|Italic|BoldAndItalic)"},
             {"Button", "targetGraphic", "ref<Image>"},
             {"Button", "interactable", "bool"},
             {"SceneLoaderButton", "sceneName", "string"},
         }) {
        const Json* type = Named(types, c.type);
        ASSERT_NE(type, nullptr) << c.type;
        const Json* field = Named((*type)["fields"], c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        EXPECT_EQ((*field)["type"], c.written) << c.type << "." << c.field;
        EXPECT_EQ((*field)["data"], true) << c.type << "." << c.field;
    }
    EXPECT_EQ((*Named((*Named(types, "SceneLoaderButton"))["methods"], "Load"))["arg"], "none");
    EXPECT_EQ((*Named((*Named(types, "ParticleSystem"))["methods"], "Emit"))["arg"], "int");
    EXPECT_EQ((*Named((*Named(types, "MapMarker"))["methods"], "setOpacity"))["arg"], "float");
    // The base that MarkerGroup names above is itself listed, but marked as not creatable.
    EXPECT_EQ((*Named(types, "Behaviour"))["creatable"], false);
}

TEST(SceneToolsTest, CheckSceneListsEveryFaultWithItsPlace) {
    const auto run =
        RunCommand(kExe + " --check-scene " + kChecks + "Faults.json" + kAssets + " 2>&1");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    const std::string file = kChecks + "Faults.json: ";
    // Each message is searched for on its own, so their order is free. The closing "8 errors"
    // matches the eight faults listed before it, so an extra or a lost one also fails the test.
    for (const std::string& fault : {
             file + "object \"Hud\": unknown tag \"Nope\"",
             file + "object \"Hud\": component Text: field \"fontSize\": expected a whole number",
             file +
                 "object \"Hud\": component Text: field \"alignment\": unknown value \"Sideways\"",
             file + "object \"Hud\": unknown component type \"Blinker\"",
             file + "object \"Hud/Play\": component SceneLoaderButton: unknown field \"colour\"",
             file + "object \"Hud/Play\": duplicate object path",
             file +
                 "object \"Hud/Ok\": component Button: field \"targetGraphic\": no object at path "
                 "\"Hud/Missing\"",
             file + "no template named \"Nowhere\"",
             kChecks + "Faults.json: 8 errors",
         })
        EXPECT_NE(run.output.find(fault), std::string::npos) << fault << "\nin:\n" << run.output;
}

// Inside a template, object paths start at the template's own root, so a fault in its child reads
// "BadTemplate/Part".
TEST(SceneToolsTest, CheckSceneReadsTemplatesFromTheirRootAndPassesCleanFiles) {
    const auto bad =
        RunCommand(kExe + " --check-scene " + kChecks + "BadTemplate.json" + kAssets + " 2>&1");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("object \"BadTemplate\": component Text: field \"fontStyle\""),
              std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find(
                  "object \"BadTemplate/Part\": component Button: field \"targetGraphic\": no "
                  "object at path \"Nope\""),
              std::string::npos)
        << bad.output;
    // A template's references into the scene are checked where an instance is placed.
    EXPECT_EQ(bad.output.find("Elsewhere"), std::string::npos) << bad.output;
    // The total confirms that the two faults above are the only ones counted.
    EXPECT_NE(bad.output.find("2 errors"), std::string::npos) << bad.output;

    const auto clean =
        RunCommand(kExe + " --check-scene " + kChecks + "Clean.json" + kAssets + " 2>&1");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    // Compared whole, not searched: a passing file gives this one line and no warnings beside it.
    EXPECT_EQ(clean.output, kChecks + "Clean.json: ok\n");

    // A file that cannot be read ends with the same exit code as a file with faults, so the
    // message is what tells them apart.
    const auto missing =
        RunCommand(kExe + " --check-scene " + kChecks + "Absent.json" + kAssets + " 2>&1");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("Absent.json: cannot be read"), std::string::npos)
        << missing.output;
}

// The committed game data passes the checker, scene and templates alike.
TEST(SceneToolsTest, TheGamesScenesAndTemplatesCheckClean) {
    for (const std::string file :
         {"scenes/DovovOzuzuGameplay.json", "scenes/DovovOzuzuMainMenu.json",
          "templates/TrashPickupPoint.json", "templates/OpenWorldPickupGroup.json"}) {
        // No --assets is passed here, so these runs rely on the checker's own default.
        const auto run =
            RunCommand(kExe + " --check-scene " + DOVO_SOURCE_DIR + "/assets/" + file + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << file << ":\n" << run.output;
    }
}

}  // namespace
