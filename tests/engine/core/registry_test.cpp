// The component registry: lookups through the base chain, field access, bindable methods.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

// Has one member of each registered kind: a data field, run-time state, a static and a method.
// RegDerived must find them through its base.
class RegBase : public dovo::Behaviour {
    DOVO_COMPONENT(RegBase)
    float speed = 1;
    static int instances;
    void Reset() { speed = 0; }

protected:
    int hits_ = 3;
};
int RegBase::instances = 7;

// Offers one method for each argument type, int, float and string, and a routine method.
class RegDerived : public RegBase {
    DOVO_COMPONENT(RegDerived)
    std::string title = "t";
    int level = 0;
    float scale = 0;
    std::string said;
    int blinks = 0;
    void SetLevel(int l) { level = l; }
    void SetScale(float s) { scale = s; }
    void Say(const std::string& s) { said = s; }
    // Counts once before the wait and once after it, so blinks tells how far the routine has run.
    dovo::Routine Blink() {
        ++blinks;
        co_await dovo::NextFrame();
        ++blinks;
    }
};

// Registered by hand a second time under a name already taken, as two classes of one name in
// different namespaces would be.
class RegClash : public dovo::Behaviour {
    DOVO_COMPONENT(RegClash)
    int other = 0;
};

// Resolves nothing and finds no template. That is enough here, since the fields loaded with it are
// a plain number, a string and a bool.
class NoContext : public dovo::LoadContext {
public:
    void ResolveObject(const std::string&, std::function<std::string(dovo::GameObject&)>) override {
    }
    std::shared_ptr<const dovo::Template> FindTemplate(const std::string&) override {
        return nullptr;
    }
};

}  // namespace

// Lists the members that can be reached by name. The protected hits_ is registered as state, which
// can be read through the registry but is not filled from data.
DOVO_REFLECT(RegBase, type) {
    type.Base<dovo::Behaviour>()
        .Field("speed", &RegBase::speed)
        .State("hits", &RegBase::hits_)
        .Static("instances", &RegBase::instances)
        .Method("Reset", &RegBase::Reset);
}
DOVO_REFLECT(RegDerived, type) {
    type.Base<RegBase>()
        .Field("title", &RegDerived::title)
        .Method("SetLevel", &RegDerived::SetLevel)
        .Method("SetScale", &RegDerived::SetScale)
        .Method("Say", &RegDerived::Say)
        .Method("Blink", &RegDerived::Blink);
}
DOVO_REFLECT(RegClash, type) { type.Base<dovo::Behaviour>().Field("other", &RegClash::other); }

namespace {

// The conversion to Component happens here, while the type is still known. Casting a derived
// pointer straight to void could pass a different address wherever the Component part does not sit
// at the start of the object.
const void* Owner(const dovo::Component* c) { return c; }  // fields take the component pointer

TEST(Registry, LookupsWalkTheBaseChain) {
    const dovo::TypeInfo& type = RegDerived::StaticType();
    // Compares addresses, not names: the registry and StaticType must hand out the same TypeInfo
    // object.
    EXPECT_EQ(dovo::Registry::Get().Find("RegDerived"), &type);
    EXPECT_EQ(type.name, "RegDerived");
    EXPECT_EQ(type.base, &RegBase::StaticType());
    EXPECT_TRUE(type.IsA(dovo::Behaviour::StaticType()));
    EXPECT_TRUE(type.IsA(dovo::Component::StaticType()));
    // The relation goes one way: a derived type is its base, but the base is not the derived type.
    EXPECT_FALSE(RegBase::StaticType().IsA(type));

    ASSERT_NE(type.FindField("title"), nullptr);
    ASSERT_NE(type.FindField("speed"), nullptr) << "from the base";
    ASSERT_NE(type.FindField("enabled"), nullptr) << "from Behaviour";
    ASSERT_NE(type.FindField("hits"), nullptr);
    EXPECT_TRUE(type.FindField("speed")->fromData);
    EXPECT_FALSE(type.FindField("hits")->fromData) << "run-time state is never read from data";
    // A static is missing from the field table and present only in the static table, where no
    // object is needed to read it.
    EXPECT_EQ(type.FindField("instances"), nullptr) << "statics are a table of their own";
    ASSERT_NE(type.FindStatic("instances"), nullptr);
    EXPECT_NE(type.FindMethod("Reset"), nullptr);
    EXPECT_EQ(type.FindMethod("SetLevel")->arg, dovo::ArgKind::Int);
    EXPECT_EQ(type.FindMethod("SetScale")->arg, dovo::ArgKind::Float);
    EXPECT_EQ(type.FindMethod("Say")->arg, dovo::ArgKind::String);
    EXPECT_EQ(type.FindMethod("Nope"), nullptr);
    EXPECT_EQ(RegBase::StaticType().FindField("title"), nullptr) << "never down the chain";
}

TEST(Registry, CreatesByTypeAndReadsAndWritesFields) {
    dovo::World world;
    auto& go = world.CreateObject("A");
    EXPECT_EQ(go.AddComponent(dovo::Behaviour::StaticType()), nullptr) << "abstract";
    auto* c = dynamic_cast<RegDerived*>(go.AddComponent(*dovo::Registry::Get().Find("RegDerived")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->Type(), &RegDerived::StaticType());
    // Asking for the base type must return the derived component.
    EXPECT_EQ(go.GetComponent(RegBase::StaticType()), c);

    const dovo::TypeInfo& type = c->Type();
    NoContext ctx;
    // speed belongs to RegBase but is looked up through the derived type, so this also checks that
    // an inherited accessor works on a derived object.
    type.FindField("speed")->load(const_cast<void*>(Owner(c)), dovo::Json(2.5), ctx);
    type.FindField("title")->load(const_cast<void*>(Owner(c)), dovo::Json("gate"), ctx);
    type.FindField("enabled")->load(const_cast<void*>(Owner(c)), dovo::Json(false), ctx);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->title, "gate");
    EXPECT_FALSE(c->enabled());
    // Text does not fit a number, so loading throws. The read below shows that speed kept its 2.5.
    EXPECT_THROW(type.FindField("speed")->load(const_cast<void*>(Owner(c)), dovo::Json("x"), ctx),
                 dovo::FieldError);

    // Values come back in wide types: a float as double and an int as long long. Asking std::get
    // for the field's own type would throw.
    EXPECT_EQ(std::get<double>(type.FindField("speed")->get(Owner(c)).value), 2.5);
    EXPECT_EQ(std::get<long long>(type.FindField("hits")->get(Owner(c)).value), 3);
    EXPECT_EQ(std::get<bool>(type.FindField("enabled")->get(Owner(c)).value), false);
    // A static belongs to no object, so its getter is called with a null pointer.
    EXPECT_EQ(std::get<long long>(type.FindStatic("instances")->get(nullptr).value), 7);
}

// One conversion: the type a method takes, the argument given, and the result. The out value is
// compared only when ok is true.
struct ArgCase {
    dovo::ArgKind takes;
    dovo::MethodArg in;
    bool ok;
    dovo::MethodArg out;
};

TEST(Registry, ArgumentsConvertOnlyWithoutLoss) {
    const float inf = std::numeric_limits<float>::infinity();
    // A float becomes an int only if nothing is lost: 2.0f gives 2, while 2.5f is refused, as are
    // 1e20f, which is beyond the int range, infinity and NaN. Text is never parsed into a number,
    // and a number is never turned into text.
    const ArgCase cases[] = {
        {dovo::ArgKind::None, std::monostate{}, true, std::monostate{}},
        {dovo::ArgKind::None, 1, false, {}},
        {dovo::ArgKind::Int, 3, true, 3},
        {dovo::ArgKind::Int, 2.0f, true, 2},
        {dovo::ArgKind::Int, 2.5f, false, {}},
        {dovo::ArgKind::Int, std::string("3"), false, {}},
        {dovo::ArgKind::Int, 1e20f, false, {}},
        {dovo::ArgKind::Int, -inf, false, {}},
        {dovo::ArgKind::Int, std::nanf(""), false, {}},
        {dovo::ArgKind::Float, 3, true, 3.0f},
        {dovo::ArgKind::Float, 0.5f, true, 0.5f},
        {dovo::ArgKind::Float, std::string("0.5"), false, {}},
        {dovo::ArgKind::String, std::string("Shop"), true, std::string("Shop")},
        {dovo::ArgKind::String, 1, false, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        dovo::MethodInfo method;
        // The argument kind is all that is set here, since converting does not call the method.
        method.arg = c.takes;
        dovo::MethodArg out;
        EXPECT_EQ(dovo::ConvertArg(method, c.in, out), c.ok) << "case " << i;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << "case " << i;
        }
    }
}

TEST(Registry, MethodsAreCalledWithTheirConvertedArgument) {
    dovo::World world;
    auto* c = world.CreateObject("A").AddComponent<RegDerived>();
    // Converts first and calls second, as a bound call must. A failed ASSERT returns from this
    // lambda only, so the method is skipped but the test goes on.
    const auto call = [&](const char* name, const dovo::MethodArg& in) {
        const dovo::MethodInfo* m = c->Type().FindMethod(name);
        dovo::MethodArg arg;
        ASSERT_TRUE(dovo::ConvertArg(*m, in, arg)) << name;
        m->call(*c, arg);
    };
    // Passes a float to an int method, and the next call an int to a float method, so both go
    // through a real conversion.
    call("SetLevel", 4.0f);
    call("SetScale", 2);
    call("Say", std::string("Home"));
    // Reset is registered on RegBase and takes no argument. It brings speed down from its initial
    // 1 to 0.
    call("Reset", std::monostate{});
    EXPECT_EQ(c->level, 4);
    EXPECT_FLOAT_EQ(c->scale, 2.0f);
    EXPECT_EQ(c->said, "Home");
    EXPECT_FLOAT_EQ(c->speed, 0);
}

TEST(Registry, ARoutineMethodStartsAsARoutineOnItsComponent) {
    dovo::World world;
    auto* c = world.CreateObject("A").AddComponent<RegDerived>();
    // Calling the method through the registry also starts the returned routine. Were it merely
    // created, blinks could still be 0.
    c->Type().FindMethod("Blink")->call(*c, std::monostate{});
    EXPECT_EQ(c->blinks, 1) << "ran up to its first wait";
    world.Step(0.02);
    EXPECT_EQ(c->blinks, 2);

    c->Invoke("Blink", 0);  // a delayed call starts it too
    // With a delay of 0 the routine starts during this step, not inside Invoke. Its wait then
    // lasts until the next step, so blinks goes to 3 now and to 4 after that.
    world.Step(0.02);
    EXPECT_EQ(c->blinks, 3);
    world.Step(0.02);
    EXPECT_EQ(c->blinks, 4);
}

TEST(Registry, ASecondTypeOfOneNameIsReportedAndKeptApart) {
    dovo::Log::Get().SetEcho(false);
    // The log is shared by the whole process, so earlier lines are dropped to let the count of one
    // below hold.
    dovo::Log::Get().TakeCaptured();
    // Registers a different class under a name already in use. The name must go on finding the
    // first class, and the new type gets a TypeInfo of its own.
    const dovo::TypeInfo& clash = dovo::Registry::Get().Register<RegClash>("RegBase");
    EXPECT_EQ(dovo::Registry::Get().Find("RegBase"), &RegBase::StaticType());
    EXPECT_NE(&clash, &RegBase::StaticType());
    EXPECT_EQ(RegBase::StaticType().FindField("other"), nullptr) << "no fields mixed in";
    ASSERT_TRUE(RegBase::StaticType().create);
    // Goes through the stored factory, which the second registration must not have replaced.
    auto made = RegBase::StaticType().create();
    EXPECT_NE(dynamic_cast<RegBase*>(made.get()), nullptr) << "still makes the first class";
    const auto lines = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"RegBase\""), std::string::npos) << lines[0];
}

}  // namespace
