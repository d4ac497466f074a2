#include "engine/automation/runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"

namespace {

// A component the fixture scenes use: counts frames and routine steps, logs on demand.
class RunnerProbe : public dovo::Behaviour {
    DOVO_COMPONENT(RunnerProbe)
    std::string label;
    float speed = 0;
    dovo::Ref<dovo::GameObject> target;
    dovo::Ref<dovo::Text> caption;
    dovo::Ref<dovo::Slider> volume;
    int updates = 0;
    float volumeSet = -1;
    int bumps = 0;
    static inline int created = 0;

    void Awake() override { ++created; }
    void Update() override { ++updates; }
    void Bump(int by) { bumps += by; }
    void Say(std::string text) { dovo::LogInfo("probe: " + text); }
    void SetVolume(float v) { volumeSet = v; }
    void Shake() {
        if (target) dovo::ShakeScale(target->transform(), 0.5f).SetLoops(-1).SetUpdate(true);
    }
    void HideTarget() {
        if (target) target->SetActive(false);
    }
    void Open() { dovo::Application::Get().OpenURL("https://example.com/" + label); }
};

}  // namespace

DOVO_REFLECT(RunnerProbe, type) {
    type.Base<dovo::Behaviour>()
        .Field("label", &RunnerProbe::label)
        .Field("speed", &RunnerProbe::speed)
        .Field("target", &RunnerProbe::target)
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

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().TakeCaptured();  // what earlier tests in this process logged
        temp_ = std::make_unique<dovo::test::TempDir>("runner");
        dir_ = temp_->path() / "data";
    }
    void TearDown() override { temp_.reset(); }

    // Runs a script in-process on the fixture project; returns the exit status.
    int Run(const std::string& script, std::string& out, std::string& err) {
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir_.string();
        options.assetsDir = std::string(DOVO_FIXTURES) + "/runner";
        dovo::App app(options);
        std::string error;
        if (int code = app.Start(error); code != 0) {
            err = error;
            return code;
        }
        std::ostringstream o, e;
        std::istringstream in(script);
        dovo::ScriptRunner runner(app, o, e);
        const int code = runner.Run(in, "test.script");
        out = o.str();
        err = e.str();
        return code;
    }

    std::unique_ptr<dovo::test::TempDir> temp_;
    std::filesystem::path dir_;
};

TEST_F(RunnerTest, QueriesPrintInTheWrittenFormats) {
    std::string out, err;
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
    EXPECT_EQ(out,
              "scene = First\n"
              "RunnerProbe.label = \"first\"\n"
              "RunnerProbe.speed = 2.5\n"
              "RunnerProbe.target = active\n"
              "RunnerProbe.target.position = (1,2,3)\n"
              "RunnerProbe.target.scale = (2,2,2)\n"
              "RunnerProbe.target.child:Lid = inactive\n"
              "RunnerProbe.target.child:Nope = none\n"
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

TEST_F(RunnerTest, PressAndSlideActAsThePlayerWould) {
    std::string out, err;
    const int code = Run("print RunnerProbe.caption\nprint RunnerProbe.caption.text\npress RunnerProbe.Bump 3\n"
                         "press RunnerProbe.Bump 2\nprint RunnerProbe.bumps\nslide RunnerProbe.volume 1\n"
                         "print RunnerProbe.volume\nprint RunnerProbe.volumeSet\nslide RunnerProbe.volume 1\n"
                         "print RunnerProbe.volumeSet\npress RunnerProbe.Bump\n",
                         out, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out,
              "RunnerProbe.caption = \"Hello\"\nRunnerProbe.caption.text = \"Hello\"\nRunnerProbe.bumps = 5\n"
              "RunnerProbe.volume = 1\nRunnerProbe.volumeSet = 1\nRunnerProbe.volumeSet = 1\n");
    EXPECT_NE(err.find("test.script:11: press RunnerProbe.Bump: found 2 pressable buttons; Canvas/BumpTwo (pressable); "
                       "Canvas/BumpThree (pressable)"),
              std::string::npos)
        << err;
}

TEST_F(RunnerTest, DrivingCommandsMoveThePlayersVehicle) {
    std::string out, err;
    const int code = Run("load Drive\nwait 1\nplace 0 0.5 0 0\ndrive 1 0\nwait 2\nprint vehicle\ndrive 0 0 1\n"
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
    ASSERT_EQ(std::sscanf(driven.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << driven;
    EXPECT_GT(z, 3) << "two seconds at full throttle drive it forward: " << driven;
    EXPECT_NEAR(x, 0, 0.5);
    ASSERT_EQ(std::sscanf(atZone.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << atZone;
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(z, 40);
    ASSERT_EQ(std::sscanf(left.c_str(), "vehicle = (%f,%f,%f)", &x, &y, &z), 3) << left;
    EXPECT_NEAR(z, -10, 1) << "leave backs 50 units off along its backward direction";
    EXPECT_EQ(scheme, "control-scheme = 0");
}

TEST_F(RunnerTest, LoadReplacesTheSceneAndStaticsSurvive) {
    std::string out, err;
    const int code = Run("print RunnerProbe.created\nload Second\nprint scene\nprint RunnerProbe.label\n"
                         "print RunnerProbe.created\nprint RunnerProbe.updates\n",
                         out, err);
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(out.find("scene = Second\nRunnerProbe.label = \"second\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("RunnerProbe.updates = 1\n"), std::string::npos) << out;
}

TEST_F(RunnerTest, WaitUntilStopsWhenTheQueryMatchesAndFailsAfterItsTime) {
    std::string out, err;
    EXPECT_EQ(Run("wait-until 2 RunnerProbe.updates == 30\nprint realtime\n", out, err), 0) << err;
    EXPECT_EQ(out, "realtime = 0.5\n");
    EXPECT_EQ(Run("frames 1\nwait-until 0.5 RunnerProbe.label == \"nope\"\n", out, err), 1);
    EXPECT_NE(err.find("test.script:2: wait-until: after 0.5 s, RunnerProbe.label = \"first\", not \"nope\""),
              std::string::npos)
        << err;
}

TEST_F(RunnerTest, FailuresNameTheLineAndTheReason) {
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
        {"print RunnerProbe[3].label", 1, "RunnerProbe[3]: there are 1 live RunnerProbe components"},
        {"call RunnerProbe.Bump many", 1, "call: RunnerProbe.Bump takes a whole number"},
        {"call RunnerProbe.Missing", 1, "call: RunnerProbe has no method \"Missing\""},
        {"print RunnerProbe.speed.active", 1, "is not a reference"},
        {"pref Coins 99999999999", 1, "does not fit a 32-bit integer"},
        {"print \"unterminated", 1, "unterminated quote"},
        {"load Nowhere", 2, "no scene named \"Nowhere\""},
        {"load Broken", 2, "Broken.json: object \"Manager\": component RunnerProbe: field \"label\": expected a string"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(Run(c.script, out, err), c.code) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.script << "\n" << err;
    }
}

// The real executable: the same script, data directory and seed give the same output, and a
// crash loses exactly the writes that were not flushed.
std::string RunExe(const std::string& args, const std::string& script, int& status) {
    const std::string path = std::filesystem::temp_directory_path() / ("dovo-script-" + std::to_string(::getpid()));
    {
        std::ofstream f(path);
        f << script;
    }
    const std::string cmd = std::string(DOVO_EXE) + " --headless --quiet --script " + path + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = pipe ? ::pclose(pipe) : -1;
    std::filesystem::remove(path);
    return out;
}

TEST_F(RunnerTest, TheExecutableIsRepeatableAndACrashKeepsOnlyFlushedWrites) {
    const std::string dataArgs = "--data-dir " + dir_.string();
    const std::string script = "print scene\nwait 1\nprint realtime\nload DovovOzuzuGameplay\nprint scene\nprint log\n";
    int status = 0;
    const std::string first = RunExe(dataArgs + " --seed 3", script, status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << first;
    EXPECT_EQ(RunExe(dataArgs + " --seed 3", script, status), first);

    RunExe(dataArgs, "pref Coins 300\nquit\n", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string crashed = RunExe(dataArgs, "pref Coins 900\nprint pref Coins\ncrash\n", status);
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0);
    EXPECT_NE(crashed.find("pref Coins = 900"), std::string::npos);
    EXPECT_EQ(RunExe(dataArgs, "print pref Coins\n", status), "pref Coins = 300\n");

    EXPECT_EQ(WEXITSTATUS((RunExe(dataArgs + " --bogus", "", status), status)), 2);
}

}  // namespace
