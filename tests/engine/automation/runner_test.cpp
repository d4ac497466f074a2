/*
 * Feeds script text to the script runner and checks its exit status, standard output and error
 * messages. Most of the early tests go through Run, which builds a headless App on the fixture
 * project and hands the runner string streams. Tests about crashes, signals, closed pipes and
 * locks start the real executable instead, since those need a process of their own. Both ways keep
 * their data below a temporary directory made for each test, so a later run in the same test can
 * read what an earlier one stored. RunnerProbe is the component that the fixture scenes hold, and
 * the scripts reach it through the names registered in its reflection block.
 */
#include "engine/automation/runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/live_game.h"
#include "support/run_command.h"
#include "support/run_exe.h"
#include "support/temp_dir.h"

namespace {

// A component the fixture scenes use: counts frames and routine steps, logs on demand.
class RunnerProbe : public dovo::Behaviour {
    DOVO_COMPONENT(RunnerProbe)
    std::string label;
    float speed = 0;
    dovo::Ref<dovo::GameObject> target;
    // The query tests rely on two entries here, the first with an inactive child Lid and the
    // second with none: `parts.child:Lid` then prints [inactive,none], one result for each entry
    // in order.
    std::vector<dovo::Ref<dovo::GameObject>> parts;
    dovo::Ref<dovo::Text> caption;
    dovo::Ref<dovo::Slider> volume;
    int updates = 0;
    // Starts at -1, so the 1 expected after `slide` shows that SetVolume was reached and not
    // merely that the slider moved.
    float volumeSet = -1;
    int bumps = 0;
    // Shared by all probes in the process and not reset by the fixture, so it goes on counting
    // across scenes, Apps and tests. Its value depends on which tests ran before; do not expect a
    // fixed number.
    static inline int created = 0;

    void Awake() override { ++created; }
    void Update() override { ++updates; }
    void Bump(int by) { bumps += by; }
    void Say(std::string text) { dovo::LogInfo("probe: " + text); }
    void SetVolume(float v) { volumeSet = v; }
    // The settings show up again in the output of `print tween`: 0.5 s, loops=-1 and real.
    // Changing one here changes the last expected line of the query test. Without a target no
    // tween is started.
    void Shake() {
        if (target) dovo::ShakeScale(target->transform(), 0.5f).SetLoops(-1).SetUpdate(true);
    }
    void HideTarget() {
        if (target) target->SetActive(false);
    }
    // Joins the label to the address, so the scene's label "first" becomes the last part of the
    // line that `print opened` lists. This ties the call to the field loaded from the scene.
    void Open() { dovo::AppServices::Of(world()).OpenURL("https://example.com/" + label); }
};

}  // namespace

// The strings here are the names that scripts use, and the field names are also what load errors
// quote, as in `field "label": expected a string`. A name missing here is an error in a script,
// not an empty value: `RunnerProbe.nothing` fails with "has no field". Renaming a string breaks
// the scripts and expectations below even if the C++ member keeps its name.
DOVO_REFLECT(RunnerProbe, type) {
    type.Base<dovo::Behaviour>()
        .Field("label", &RunnerProbe::label)
        .Field("speed", &RunnerProbe::speed)
        .Field("target", &RunnerProbe::target)
        .Field("parts", &RunnerProbe::parts)
        .Field("caption", &RunnerProbe::caption)
        .Field("volume", &RunnerProbe::volume)
        .State("volumeSet", &RunnerProbe::volumeSet)
        .Method("SetVolume", &RunnerProbe::SetVolume)
        .Method("Shake", &RunnerProbe::Shake)
        .State("updates", &RunnerProbe::updates)
        .State("bumps", &RunnerProbe::bumps)
        .Static("created", &RunnerProbe::created)
        .Method("Bump", &RunnerProbe::Bump)
        .Method("Say", &RunnerProbe::Say)
        .Method("HideTarget", &RunnerProbe::HideTarget)
        .Method("Open", &RunnerProbe::Open);
}

namespace {

// Gives each test a fresh temporary directory and an in-process way to run scripts. Files that a
// test needs beside the store go in the parent of dir_, so they do not mix with the game's data.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captured log belongs to the process, not to an App. Messages left in it would raise
        // the count in `print log`, which the query test expects to be exactly 1.
        dovo::Log::Get().TakeCaptured();  // what earlier tests in this process logged
        temp_ = std::make_unique<dovo::test::TempDir>("runner");
        dir_ = temp_->path() / "data";
    }
    void TearDown() override { temp_.reset(); }

    // Runs a script in-process on the fixture project; returns the exit status.
    int Run(const std::string& script, std::string& out, std::string& err, int width = 1280,
            int height = 720) {
        // Each call starts a new App, so component state such as `updates` begins again at its
        // defaults, while the data directory stays the same for the whole test.
        dovo::AppOptions options;
        options.screenWidth = width;
        options.screenHeight = height;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir_.string();
        options.assetsDir = std::string(DOVO_FIXTURES) + "/runner";
        dovo::App app(options);
        std::string error;
        // A failed start returns its own code and puts the reason in err. The runner is never
        // made, and out keeps whatever the caller had in it.
        if (int code = app.Start(error); code != 0) {
            err = error;
            return code;
        }
        // Output and errors go to separate streams, so a test can compare out exactly while it
        // searches err for one message.
        std::ostringstream o, e;
        std::istringstream in(script);
        dovo::ScriptRunner runner(app, o, e);
        // The name given here heads the error messages, which is why the tests look for
        // "test.script:" and a line number.
        const int code = runner.Run(in, "test.script");
        // Both strings are replaced, not added to, so a test may pass the same pair to several
        // runs. They are filled after a failing script too: lines printed before the failure are
        // still there to check.
        out = o.str();
        err = e.str();
        return code;
    }

    std::unique_ptr<dovo::test::TempDir> temp_;
    std::filesystem::path dir_;
};

TEST_F(RunnerTest, QueriesPrintInTheWrittenFormats) {
    std::string out, err;
    // The three prefs cover how a value gets its type. A bare 300 is stored as a number and prints
    // bare, the bare word ShowRelevant prints as a quoted string, and the quoted "42" stays a
    // string although it looks like a number.
    const int code = Run(R"(
# comments and blank lines are skipped

print scene
print RunnerProbe.label
print RunnerProbe.speed
print RunnerProbe.target
print RunnerProbe.target.position
print RunnerProbe.target.scale
print RunnerProbe.target.child:Lid
print RunnerProbe.target.child:Nope
print RunnerProbe.parts.child:Lid
print RunnerProbe.parts.count
print RunnerProbe.enabled
frames 3
print RunnerProbe.updates
call RunnerProbe.Bump 4
print RunnerProbe.bumps
call RunnerProbe.HideTarget
print RunnerProbe.target
print RunnerProbe.target.self-active
print present RunnerProbe
pref Coins 300
pref Gdpr ShowRelevant
pref Quoted "42"
print pref Coins
print pref Gdpr
print pref Quoted
print pref Missing
call RunnerProbe.Say "hello there"
print log
call RunnerProbe.Open
print opened
wait 0.5
print realtime
print timescale
print quality
print audio-paused
print tween RunnerProbe.caption
call RunnerProbe.Shake
print tween RunnerProbe.target
)",
                         out, err);
    EXPECT_EQ(code, 0) << err;
    // The realtime line shows that only `frames` and `wait` advance the clock in this script: 3
    // frames at 60 a second are 0.05 s, and with the wait of 0.5 s that makes 0.55. If a print or
    // a call cost a frame, both this number and `updates = 3` would be off.
    EXPECT_EQ(out,
              "scene = First\n"
              "RunnerProbe.label = \"first\"\n"
              "RunnerProbe.speed = 2.5\n"
              "RunnerProbe.target = active\n"
              "RunnerProbe.target.position = (1,2,3)\n"
              "RunnerProbe.target.scale = (2,2,2)\n"
              "RunnerProbe.target.child:Lid = inactive\n"
              "RunnerProbe.target.child:Nope = none\n"
              "RunnerProbe.parts.child:Lid = [inactive,none]\n"
              "RunnerProbe.parts.count = 2\n"
              "RunnerProbe.enabled = true\n"
              "RunnerProbe.updates = 3\n"
              "RunnerProbe.bumps = 4\n"
              "RunnerProbe.target = inactive\n"
              "RunnerProbe.target.self-active = inactive\n"
              "present RunnerProbe = 1\n"
              "pref Coins = 300\n"
              "pref Gdpr = \"ShowRelevant\"\n"
              "pref Quoted = \"42\"\n"
              "pref Missing = absent\n"
              "log = 1\n"
              "  probe: hello there\n"
              "opened = 1\n"
              "  https://example.com/first\n"
              "realtime = 0.55\n"
              "timescale = 1\n"
              "quality = 0\n"
              "audio-paused = false\n"
              "tween RunnerProbe.caption = none\n"
              "tween RunnerProbe.target = shake-scale 0.5s loops=-1 real\n");
}

// Where a UI object lies in window pixels (top-left origin) at the screen the run lays out for.
TEST_F(RunnerTest, PrintRectIsTheObjectsBoxOnTheScreen) {
    std::string out, err;
    // The fixture's canvas matches the width of its 1280 x 720 design: at 640 x 480 a unit is
    // half a pixel, and the centred 100 x 100 caption sits in the middle.
    EXPECT_EQ(Run("print rect RunnerProbe.caption\n", out, err, 640, 480), 0) << err;
    // The scale is 640 / 1280 = 0.5, so 100 units become 50 pixels. Centred, the left edge is (640
    // - 50) / 2 = 295 and the top edge (480 - 50) / 2 = 215.
    EXPECT_EQ(out, "rect RunnerProbe.caption = 295,215,50,50\n");
    // At the default 1280 x 720 a unit is one pixel, so the 100 x 100 slider starts at (1280 -
    // 100) / 2 = 590 and (720 - 100) / 2 = 310. The second line then fails because the target is
    // no UI object, and the first line's output is kept.
    EXPECT_EQ(Run("print rect RunnerProbe.volume\nprint rect RunnerProbe.target\n", out, err), 1);
    EXPECT_EQ(out, "rect RunnerProbe.volume = 590,310,100,100\n");
    EXPECT_NE(err.find("RunnerProbe.target is not a UI object"), std::string::npos) << err;
}

TEST_F(RunnerTest, PressAndSlideActAsThePlayerWould) {
    std::string out, err;
    const int code =
        Run("print RunnerProbe.caption\nprint RunnerProbe.caption.text\npress RunnerProbe.Bump 3\n"
            "press RunnerProbe.Bump 2\nprint RunnerProbe.bumps\nslide RunnerProbe.volume 1\n"
            "print RunnerProbe.volume\nprint RunnerProbe.volumeSet\nslide RunnerProbe.volume 1\n"
            "print RunnerProbe.volumeSet\npress RunnerProbe.Bump\n",
            out, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out,
              "RunnerProbe.caption = \"Hello\"\nRunnerProbe.caption.text = "
              "\"Hello\"\nRunnerProbe.bumps = 5\n"
              "RunnerProbe.volume = 1\nRunnerProbe.volumeSet = 1\nRunnerProbe.volumeSet = 1\n");
    // The message lists the paths of both candidates, so that the writer of a script can see what
    // made the press ambiguous.
    EXPECT_NE(err.find("test.script:11: press RunnerProbe.Bump: found 2 pressable buttons; "
                       "Canvas/BumpTwo (pressable); "
                       "Canvas/BumpThree (pressable)"),
              std::string::npos)
        << err;
}

TEST_F(RunnerTest, DrivingCommandsMoveThePlayersVehicle) {
    std::string out, err;
    const int code = Run(
        "load Drive\nwait 1\nplace 0 0.5 0 0\ndrive 1 0\nwait 2\nprint vehicle\ndrive 0 0 1\n"
        "goto Marker\nprint vehicle\nleave\nprint vehicle\nprint control-scheme\ngoto Nothing\n",
        out, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("test.script:13: goto: "), std::string::npos) << err;
    std::istringstream lines(out);
    std::string driven, atZone, left, scheme;
    std::getline(lines, driven);
    std::getline(lines, atZone);
    std::getline(lines, left);
    std::getline(lines, scheme);
    float x = 0, y = 0, z = 0;
    // The same x, y and z serve all three positions. A line that does not parse would leave the
    // previous numbers in them, so each scan must be asserted to have read 3 values before any of
    // them is checked.
    ASSERT_EQ(std::sscanf(driven.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << driven;
    EXPECT_GT(z, 3) << "two seconds at full throttle drive it forward: " << driven;
    EXPECT_NEAR(x, 0, 0.5);
    // Driving is checked with ranges, but `goto` places the vehicle, so its x and z are compared
    // as exact floats.
    ASSERT_EQ(std::sscanf(atZone.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << atZone;
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(z, 40);
    ASSERT_EQ(std::sscanf(left.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << left;
    // From the marker at z = 40, 50 units back gives 40 - 50 = -10, with one unit of tolerance.
    EXPECT_NEAR(z, -10, 1) << "leave backs 50 units off along its backward direction";
    EXPECT_EQ(scheme, "control-scheme = 0");
}

TEST_F(RunnerTest, LoadReplacesTheSceneAndStaticsSurvive) {
    std::string out, err;
    const int code =
        Run("print RunnerProbe.created\nload Second\nprint scene\nprint RunnerProbe.label\n"
            "print RunnerProbe.created\nprint RunnerProbe.updates\n",
            out, err);
    EXPECT_EQ(code, 0) << err;
    // The output is searched in parts and not compared whole, because the `created` lines carry a
    // number that depends on earlier tests. The two lines sought here must follow each other
    // directly.
    EXPECT_NE(out.find("scene = Second\nRunnerProbe.label = \"second\"\n"), std::string::npos)
        << out;
    // No `frames` or `wait` stands in the script, so the single update comes from `load` itself,
    // which runs one frame of the new scene. The count is that of the new scene's probe, which
    // started from 0.
    EXPECT_NE(out.find("RunnerProbe.updates = 1\n"), std::string::npos) << out;
}

TEST_F(RunnerTest, WaitUntilStopsWhenTheQueryMatchesAndFailsAfterItsTime) {
    std::string out, err;
    // The 30th update comes after 30 / 60 = 0.5 s, well inside the limit of 2 s, so the printed
    // time shows that the wait ended at the match and not at the limit.
    EXPECT_EQ(Run("wait-until 2 RunnerProbe.updates == 30\nprint realtime\n", out, err), 0) << err;
    EXPECT_EQ(out, "realtime = 0.5\n");
    EXPECT_EQ(Run("frames 1\nwait-until 0.5 RunnerProbe.label == \"nope\"\n", out, err), 1);
    EXPECT_NE(
        err.find(
            "test.script:2: wait-until: after 0.5 s, RunnerProbe.label = \"first\", not \"nope\""),
        std::string::npos)
        << err;
}

TEST_F(RunnerTest, FailuresNameTheLineAndTheReason) {
    // A line that the runner rejects gives status 1, while a scene that cannot be found or loaded
    // gives 2. The message is sought anywhere in the errors, so a case may leave out the part in
    // front, such as a directory.
    struct Case {
        std::string script;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"frobnicate", 1, "test.script:1: unknown command \"frobnicate\""},
        {"\nwait soon", 1, "test.script:2: wait: \"soon\" is not a number of seconds"},
        {"print Nope.field", 1, "no component type named \"Nope\""},
        {"print RunnerProbe.nothing", 1, "RunnerProbe has no field \"nothing\""},
        {"print RunnerProbe[3].label", 1,
         "RunnerProbe[3]: there are 1 live RunnerProbe components"},
        {"call RunnerProbe.Bump many", 1, "call: RunnerProbe.Bump takes a whole number"},
        {"call RunnerProbe.Missing", 1, "call: RunnerProbe has no method \"Missing\""},
        {"print RunnerProbe.speed.active", 1, "is not a reference"},
        {"pref Coins 99999999999", 1, "does not fit a 32-bit integer"},
        {"print \"unterminated", 1, "unterminated quote"},
        {"frames 1\nprint " + std::string(70000, 'x'), 1,
         "test.script:2: the line is longer than the limit of 65536 bytes"},
        {"load Nowhere", 2, "no scene named \"Nowhere\""},
        {"load Broken", 2,
         "Broken.json: object \"Manager\": component RunnerProbe: field \"label\": expected a "
         "string"},
        // each of the runner's own commands with too few or too many words
        {"print", 1, "test.script:1: usage: print QUERY"},
        {"wait 1 2", 1, "test.script:1: usage: wait SECONDS"},
        {"frames", 1, "test.script:1: usage: frames N"},
        {"wait-until 1 RunnerProbe.updates ==", 1,
         "test.script:1: usage: wait-until SECONDS QUERY == VALUE"},
        {"wait-until 1 RunnerProbe.updates 3", 1,
         "test.script:1: usage: wait-until SECONDS QUERY == VALUE"},
        {"pref Coins", 1, "test.script:1: usage: pref KEY VALUE"},
        {"load First Second", 1, "test.script:1: usage: load SCENE"},
        {"quit now", 1, "test.script:1: usage: quit"},
        {"crash now", 1, "test.script:1: usage: crash"},
        {"call", 1, "test.script:1: usage: call Type.Method [ARG]"},
        {"call RunnerProbe.Bump 1 2", 1, "test.script:1: usage: call Type.Method [ARG]"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(Run(c.script, out, err), c.code) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.script << "\n" << err;
    }
}

// Every numeric argument is checked before it is used: a bad one fails its line, never hangs
// the run, runs nothing or reaches the game as NaN. Messages carry their command's name once.
TEST_F(RunnerTest, MalformedNumbersFailTheirLine) {
    // The message is a prefix, without the "test.script:2: " that the loop puts in front of it.
    struct Case {
        const char* line;
        const char* message;
    };
    // Several cases sit just past a bound: 86401 seconds against 86400, 1e39 against a largest
    // float of about 3.4e38, 1e400 against a largest double of about 1.8e308. A quoted "1" or "P"
    // is refused too, since quotes make a string and not a number or key. Arguments are checked
    // before the state of the game: `goto Pickup nan` complains about N, and only the well-formed
    // `goto Pickup` gets as far as the missing vehicle.
    const std::vector<Case> cases = {
        {"wait inf", "wait: \"inf\" is not a number of seconds from 0 to 86400"},
        {"wait nan", "wait: \"nan\" is not a number of seconds"},
        {"wait -1", "wait: \"-1\" is not a number of seconds"},
        {"wait 1e400", "wait: \"1e400\" is not a number"},
        {"wait 86401", "wait: \"86401\" is not a number"},
        {"wait 0x10", "wait: \"0x10\" is not a number"},
        {"wait \"1\"", "wait: \"1\" is not a number"},
        {"wait", "usage: wait SECONDS"},
        {"wait-until inf RunnerProbe.updates == 3",
         "wait-until: \"inf\" is not a number of seconds"},
        {"wait-until nan RunnerProbe.updates == 3",
         "wait-until: \"nan\" is not a number of seconds"},
        {"wait-until -2 RunnerProbe.updates == 3", "wait-until: \"-2\" is not a number"},
        {"wait-until 1e9 RunnerProbe.updates == 3", "wait-until: \"1e9\" is not a number"},
        {"frames 3000000000", "frames: \"3000000000\" is not a count from 0 to 100000000"},
        {"frames -1", "frames: \"-1\" is not a count"},
        {"frames 1.5", "frames: \"1.5\" is not a count"},
        {"frames nan", "frames: \"nan\" is not a count"},
        {"frames 99999999999999999999", "frames: \"99999999999999999999\" is not a count"},
        {"frames 1 2", "usage: frames N"},
        {"goto Pickup nan", "goto: N must be a whole number from 0"},
        {"goto Pickup 1e10", "goto: N must be a whole number from 0"},
        {"goto Pickup -1", "goto: N must be a whole number from 0"},
        {"goto Pickup 1.5", "goto: N must be a whole number from 0"},
        {"goto Pickup inf", "goto: N must be a whole number from 0"},
        {"goto Pickup", "goto: there is no active vehicle"},
        {"place nan nan nan", "place: \"nan\" is not a number from -1000000 to 1000000"},
        {"place 0 0 inf", "place: \"inf\" is not a number"},
        {"place 1e39 0 0", "place: \"1e39\" is not a number"},
        {"place 0 0 0 nan", "place: \"nan\" is not a number"},
        {"place a b c", "place: \"a\" is not a number"},
        {"place 1 2", "usage: place X Y Z [YAW]"},
        {"place 0 0 0", "place: there is no active vehicle"},
        {"leave", "leave: there is no active vehicle"},
        {"drive nan 0", "drive: \"nan\" is not a number from -1 to 1"},
        {"drive 2 0", "drive: \"2\" is not a number from -1 to 1"},
        {"drive 0 0 -1", "drive: \"-1\" is not a number from 0 to 1"},
        {"drive 0 inf", "drive: \"inf\" is not a number"},
        {"slide RunnerProbe.volume nan", "slide: \"nan\" is not a number"},
        {"slide RunnerProbe.volume 1e39", "slide: \"1e39\" is not a number"},
        {"call RunnerProbe.Bump 1e10", "call: RunnerProbe.Bump takes a whole number"},
        {"call RunnerProbe.SetVolume nan", "call: RunnerProbe.SetVolume takes a number"},
        {"call RunnerProbe.SetVolume 1e39", "call: RunnerProbe.SetVolume takes a number"},
        {"pref Coins 3000000000", "pref: 3000000000 does not fit a 32-bit integer"},
        {"print RunnerProbe[99999999999].label",
         "\"RunnerProbe[99999999999]\": the index must be a whole number from 0"},
        {"print RunnerProbe[-1].label",
         "\"RunnerProbe[-1]\": the index must be a whole number from 0"},
        {"print RunnerProbe[nan].label",
         "\"RunnerProbe[nan]\": the index must be a whole number from 0"},
        {"ads fail banner 9999999999", "ads fail: \"9999999999\" is not a count"},
        {"ads fail banner -1", "ads fail: \"-1\" is not a count"},
        {"key Enter", "key: \"Enter\" is not a key"},
        {"key Other", "key: \"Other\" is not a key"},
        {"key \"P\"", "key: \"P\" is not a key"},
        {"key P P", "usage: key NAME"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(Run(std::string("frames 1\n") + c.line + "\nprint scene\n", out, err), 1)
            << c.line;
        // Searching backwards from position 0 can match only at the start, so this also proves
        // that nothing was reported before the expected message.
        EXPECT_EQ(err.rfind(std::string("test.script:2: ") + c.message, 0), 0u) << c.line << "\n"
                                                                                << err;
        EXPECT_EQ(out.find("scene = "), std::string::npos) << c.line;  // the run stopped there
        // A command's name appears once at the head of its message.
        const std::string command = std::string(c.line).substr(0, std::string(c.line).find(' '));
        // For `wait inf` this looks for "wait: wait: ". A case without a space, such as `leave`,
        // gives the whole line as its command, since substr takes npos to mean the rest.
        EXPECT_EQ(err.find(command + ": " + command + ": "), std::string::npos) << err;
    }
}

// The real executable: the same script, data directory and seed give the same output, and a
// crash loses exactly the writes that were not flushed.
TEST_F(RunnerTest, TheExecutableIsRepeatableAndACrashKeepsOnlyFlushedWrites) {
    const std::string dataArgs = "--data-dir " + dir_.string();
    const std::string script =
        "print scene\nwait 1\nprint realtime\nload DovovOzuzuGameplay\nprint scene\nprint log\n";
    int status = 0;
    const std::string first = RunExe(dataArgs + " --seed 3", script, status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << first;
    EXPECT_EQ(RunExe(dataArgs + " --seed 3", script, status), first);

    // `quit` flushes, so 300 is the value on disk before the crash. The next run sets 900 and
    // reads it back, which shows that the game had taken it, and then crashes; the run after that
    // must find 300 again.
    RunExe(dataArgs, "pref Coins 300\nquit\n", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string crashed =
        RunExe(dataArgs, "pref Coins 900\nprint pref Coins\ncrash\n", status);
    // Both forms of a crash are accepted: a status that reports a signal, or a non-zero exit code,
    // which is how a shell passes on the death of its child.
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0);
    EXPECT_NE(crashed.find("pref Coins = 900"), std::string::npos);
    EXPECT_EQ(RunExe(dataArgs, "print pref Coins\n", status), "pref Coins = 300\n");

    // The comma operator runs the game first and then yields the status it has just filled in. The
    // extra parentheses keep the macro from taking the comma as a separator between arguments.
    EXPECT_EQ(WEXITSTATUS((RunExe(dataArgs + " --bogus", "", status), status)), 2);
    const std::string directory = RunExe(dataArgs + " --script " + dir_.string(), "", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(directory.find("is a directory, not a file"), std::string::npos) << directory;
}

// A number no double holds used to escape the reader and abort the game before its flush.
TEST_F(RunnerTest, ANumberBeyondADoubleIsALoadErrorAndTheStoreIsFlushed) {
    // The test writes a small project of its own, because the broken numbers must be in files that
    // the executable loads by itself.
    const auto assets = dir_ / "assets";
    std::filesystem::create_directories(assets / "scenes");
    // Each stream here is a temporary that closes at the end of its statement, so the file is
    // complete before the game is started.
    std::ofstream(assets / "project.json") << R"({"scenes": ["A", "B"]})";
    std::ofstream(assets / "scenes" / "A.json") << R"({"objects": [{"name": "Start"}]})";
    // The line break inside the text puts the bad number on the second line, where the error must
    // place it. B is not loaded until the script asks for it, so the pref is already set when the
    // load fails.
    std::ofstream(assets / "scenes" / "B.json")
        << "{\"objects\": [\n {\"name\": \"X\", \"transform\": {\"scale\": [1e400, 1, 1]}}]}";
    const std::string args =
        "--data-dir " + (dir_ / "data").string() + " --assets " + assets.string();
    int status = 0;
    const std::string out = RunExe(args, "pref Coins 5\nload B\n", status);
    // An abort ends a process by a signal, so WIFEXITED tells an orderly exit from one. Only after
    // this does the exit code mean anything.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find((assets / "scenes" / "B.json").string() + ": line 2, column"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("number overflow"), std::string::npos) << out;
    EXPECT_EQ(RunExe(args, "print pref Coins\n", status), "pref Coins = 5\n");

    // Opening the file again replaces its content. Now the number in the project file itself is
    // too large, so the failure comes at the start and not at a `load`.
    std::ofstream(assets / "project.json") << R"({"scenes": ["A"], "defaultQuality": 1e999})";
    const std::string bad = RunExe(args, "print scene\n", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(bad.find("project.json: line 1, column"), std::string::npos) << bad;
    // The JSON library puts its own identifier at the head of its exception texts; the message
    // shown to the user must not carry it.
    EXPECT_EQ(bad.find("json.exception"), std::string::npos) << bad;
}

using dovo::test::LiveGame;

// SIGTERM, SIGINT and SIGHUP end the run as `quit` would: the writes since the last flush are
// kept, whether the game is running frames or waiting for its next script line.
TEST_F(RunnerTest, StopSignalsEndTheRunInOrderAndKeepTheWrites) {
    const std::string dataArgs = "--data-dir " + dir_.string();
    // An empty whileDoing leaves the game waiting for its next line. `wait 80000` keeps it in
    // frames; the number is long enough to outlast the test and still below the command's limit of
    // 86400.
    const struct {
        int sig;
        const char* whileDoing;
    } cases[] = {{SIGTERM, "wait 80000\n"}, {SIGINT, ""}, {SIGHUP, "wait 80000\n"}, {SIGTERM, ""}};
    int coins = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        // Each round stores a different number on the same data directory, so a value left by the
        // round before cannot pass for this one's.
        ++coins;
        LiveGame game(dir_.string());
        ASSERT_TRUE(game.Send("pref Coins " + std::to_string(coins) + "\nprint pref Coins\n" +
                              c.whileDoing));
        // Reading the reply before sending the signal makes sure that the pref has been taken.
        // Without it the signal could arrive before the line was handled.
        EXPECT_EQ(game.Line(), "pref Coins = " + std::to_string(coins) + "\n");
        game.Signal(c.sig);
        const int status = game.Wait();
        // The process must exit by itself and not be killed by the signal. The code follows the
        // shell's convention of 128 plus the signal number: 143 for SIGTERM, which is 15.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
        int s = 0;
        EXPECT_EQ(RunExe(dataArgs, "print pref Coins\n", s),
                  "pref Coins = " + std::to_string(coins) + "\n");
    }
}

// A reader that goes away (`| head -1`) ends the run in order: the writes since the last flush
// are kept, standard error says why, and the status is the shell's for a closed pipe.
TEST_F(RunnerTest, AClosedStandardOutputEndsTheRunInOrder) {
    const auto temp = dir_.parent_path();
    std::ofstream script(temp / "long.script");
    script << "pref Coins 7\nprint scene\n";
    // Far more than a pipe holds, so that the game writes on after head has gone.
    for (int i = 0; i < 20000; ++i) script << "print pref Coins\n";
    // At 15 bytes a line the 20000 prints come to 300000 bytes, against the 65536 that a Linux
    // pipe holds by default. The close writes out what the stream still buffers, so that the game
    // finds the whole script.
    script.close();
    const std::string game = std::string(DOVO_EXE) + " --headless --quiet --data-dir " +
                             dir_.string() + " --script " + (temp / "long.script").string();
    // The status is written to a file inside the parentheses because the pipeline as a whole
    // reports that of head. Standard error goes to a file as well, which keeps it apart from the
    // one line that head passes on.
    const auto run =
        dovo::test::RunCommand("(" + game + " 2>" + (temp / "err").string() + "; echo $? >" +
                               (temp / "status").string() + ") | head -1");
    EXPECT_EQ(run.output, "scene = DovovOzuzuMainMenu\n");
    const auto read = [&](const char* name) {
        std::ifstream in(temp / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read("status"), std::to_string(dovo::kExitOutputClosed) + "\n");
    const std::string err = read("err");
    EXPECT_TRUE(err.starts_with((temp / "long.script").string() + ":")) << err;
    EXPECT_TRUE(err.ends_with(": standard output is closed; the run ends here\n")) << err;
    // One line break means one message: the closed output is reported once, not again for each of
    // the prints that remain.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    int status = 0;
    EXPECT_EQ(RunExe("--data-dir " + dir_.string(), "print pref Coins\n", status),
              "pref Coins = 7\n");
}

// A second copy on the same data directory is refused while the first runs.
TEST_F(RunnerTest, ASecondCopyOnTheSameDataDirectoryExitsWithTwo) {
    LiveGame first(dir_.string());
    ASSERT_TRUE(first.Send("print scene\n"));
    // The reply shows that the first copy is up, so the second one really meets a directory in use
    // and not one that is about to be taken.
    EXPECT_EQ(first.Line(), "scene = DovovOzuzuMainMenu\n");
    int status = 0;
    const std::string second = RunExe("--data-dir " + dir_.string(), "pref Coins 1\n", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(second.find("is in use by another copy of the game (process " +
                          std::to_string(first.pid()) + " holds the lock"),
              std::string::npos)
        << second;
    // The refused copy must leave the first undisturbed: it still takes commands and ends with 0.
    ASSERT_TRUE(first.Send("quit\n"));
    EXPECT_EQ(WEXITSTATUS(first.Wait()), 0);
}

// `quit` after a flush that failed does not report success: the status says the values were
// not saved, and the failure is told once.
TEST_F(RunnerTest, AnOrderlyEndAfterAFailedFlushHasItsOwnStatus) {
    LiveGame game(dir_.string());
    ASSERT_TRUE(game.Send("pref Coins 1\nprint pref Coins\n"));
    EXPECT_EQ(game.Line(), "pref Coins = 1\n");
    // Another file takes the store's place: the game must not write into it.
    const auto file = dir_ / "progress.db";
    // A rename moves the name and not the open file, so a game that holds the store open still has
    // the old one, while the path now leads to a file that is not its own.
    std::filesystem::rename(file, dir_ / "saved.db");
    std::ofstream(file) << "someone else's file";
    ASSERT_TRUE(game.Send("quit\n"));
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), dovo::kExitNotSaved);
    // The stranger's file must read back unchanged, which shows that the failed flush did not
    // write through the path.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

}  // namespace
