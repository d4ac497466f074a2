// Weak handles: "present" means set and not destroyed, through every copy that survives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

class RefTarget : public dovo::Behaviour {
    DOVO_COMPONENT(RefTarget)
};

// Shows that searches for RefTarget also return derived components, while searches for
// DerivedTarget leave plain RefTargets out.
class DerivedTarget : public RefTarget {
    DOVO_COMPONENT(DerivedTarget)
};

}  // namespace

DOVO_REFLECT(RefTarget, type) { type.Base<dovo::Behaviour>(); }
DOVO_REFLECT(DerivedTarget, type) { type.Base<RefTarget>(); }

namespace {

enum class Reads { None, Present, Destroyed };

// Asks for none and destroyed first, because the handle's bool test is false for both and could
// not tell them apart. The bool test then has to agree before a handle counts as present.
template <class T>
Reads Read(const dovo::Ref<T>& ref) {
    if (ref.IsNone()) return Reads::None;
    if (ref.IsDestroyed()) return Reads::Destroyed;
    return ref ? Reads::Present : Reads::None;
}

TEST(Ref, ReadsNonePresentAndDestroyedThroughEveryCopy) {
    dovo::World world;
    dovo::Ref<dovo::GameObject> unset;
    dovo::Ref<dovo::GameObject> fromNull(nullptr);
    EXPECT_EQ(Read(unset), Reads::None);
    EXPECT_EQ(Read(fromNull), Reads::None);
    EXPECT_EQ(unset.Get(), nullptr);

    auto& go = world.CreateObject("A");
    dovo::Ref<dovo::GameObject> ref(&go);
    dovo::Ref<dovo::GameObject> copy = ref;
    dovo::Ref<dovo::GameObject> assigned;
    // Covers assignment to an existing handle next to copy construction. All three handles must
    // follow the same object.
    assigned = copy;
    for (const auto* r : {&ref, &copy, &assigned}) {
        EXPECT_EQ(Read(*r), Reads::Present);
        EXPECT_EQ(r->Get(), &go);
        EXPECT_EQ(&(*r)->transform(), &go.transform());
    }
    EXPECT_TRUE(ref == copy);
    EXPECT_TRUE(ref == &go);

    world.DestroyImmediate(go);
    for (const auto* r : {&ref, &copy, &assigned}) {
        EXPECT_EQ(Read(*r), Reads::Destroyed);
        EXPECT_EQ(r->Get(), nullptr);
    }
    EXPECT_TRUE(ref == unset) << "a destroyed target compares like no target";
    // Reset clears this handle only: it now reads as never set, while the others still remember
    // that their target was destroyed.
    assigned.Reset();
    EXPECT_EQ(Read(assigned), Reads::None);
    EXPECT_EQ(Read(ref), Reads::Destroyed);
}

// One way of destroying an object, with the message that names it when a check fails.
struct DestroyCase {
    const char* what;
    bool immediate;
    bool destroyParent;  // the component sits on a child of the destroyed object
};

TEST(Ref, AComponentReadsAbsentOnceItsObjectGoes) {
    const DestroyCase cases[] = {
        {"Destroy: at the end of the frame", false, false},
        {"DestroyImmediate: on return", true, false},
        {"Destroy of the parent", false, true},
        {"DestroyImmediate of the parent", true, true},
    };
    for (const auto& c : cases) {
        dovo::World world;
        auto& parent = world.CreateObject("P");
        auto& child = world.CreateObject("C", &parent.transform());
        // With destroyParent the component sits on the child, so destroying the parent has to
        // reach it through the hierarchy. Otherwise it sits on the destroyed object itself.
        auto& holder = c.destroyParent ? child : parent;
        dovo::Ref<RefTarget> target(holder.AddComponent<RefTarget>());
        dovo::Ref<dovo::Behaviour> asBase = target;  // converts to a base handle
        dovo::Ref<dovo::Transform> transform(&holder.transform());
        world.Step(0.02);

        if (c.immediate)
            world.DestroyImmediate(parent);
        else
            world.Destroy(parent);
        // Destroy is carried out at the end of the frame, so right after the call the handles
        // still read as present. DestroyImmediate has done its work when it returns.
        const Reads expectedNow = c.immediate ? Reads::Destroyed : Reads::Present;
        EXPECT_EQ(Read(target), expectedNow) << c.what;
        EXPECT_EQ(Read(asBase), expectedNow) << c.what;
        EXPECT_EQ(Read(transform), expectedNow) << c.what;
        // The step carries out a pending Destroy, so from here both ways must give the same
        // result.
        world.Step(0.02);
        EXPECT_EQ(Read(target), Reads::Destroyed) << c.what;
        EXPECT_EQ(Read(asBase), Reads::Destroyed) << c.what;
        EXPECT_EQ(Read(transform), Reads::Destroyed) << c.what;
    }
}

TEST(Ref, ADestroyedComponentReadsAbsentWhileItsObjectLives) {
    dovo::World world;
    auto& go = world.CreateObject("A");
    dovo::Ref<RefTarget> target(go.AddComponent<RefTarget>());
    dovo::Ref<dovo::GameObject> object(&go);
    // Destroys the component only, also at the end of the frame. Its object must stay present
    // afterwards.
    world.Destroy(*target);
    EXPECT_EQ(Read(target), Reads::Present);
    world.Step(0.02);
    EXPECT_EQ(Read(target), Reads::Destroyed);
    EXPECT_EQ(Read(object), Reads::Present);
}

TEST(Ref, QueriesNeverReturnDestroyedObjectsAndSkipInactiveUnlessAsked) {
    dovo::World world;
    auto& root = world.CreateObject("Root");
    auto& on = world.CreateObject("On", &root.transform());
    auto& off = world.CreateObject("Off", &root.transform());
    auto& gone = world.CreateObject("Gone", &root.transform());
    // All three get the same tag and component, so only being inactive or destroyed can keep one
    // out of the results below.
    for (auto* go : {&on, &off, &gone}) {
        go->SetTag("Zone");
        go->AddComponent<RefTarget>();
    }
    off.SetActive(false);
    world.DestroyImmediate(gone);

    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (std::vector<dovo::GameObject*>{&on}));
    // Counts just the component on On. Passing true adds the inactive Off, giving 2, but never the
    // destroyed Gone.
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<RefTarget>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<RefTarget>(true).size(), 2u);
    EXPECT_EQ(world.FindComponents(RefTarget::StaticType(), false).size(), 1u);
    EXPECT_EQ(world.FindComponents(RefTarget::StaticType(), true).size(), 2u);
    EXPECT_EQ(root.transform().Find("Gone"), nullptr);
    // The search upwards starts at the object itself, and finds its component although that object
    // is inactive.
    EXPECT_EQ(off.GetComponentInParent<RefTarget>(), off.GetComponent<RefTarget>());
}

// Searches by type answer in hierarchy order (parent first, children in order, an object's
// components in the order they were added) however the objects were created and moved since.
TEST(Ref, SearchesByTypeFollowTheHierarchyAsItChanges) {
    dovo::World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    auto& a1 = world.CreateObject("A1", &a.transform());
    // Components are added in the order B, A1, A, A, which differs from the hierarchy order
    // expected below, so a list kept in order of adding would fail.
    RefTarget* inB = b.AddComponent<DerivedTarget>();
    RefTarget* inA1 = a1.AddComponent<RefTarget>();
    RefTarget* inA = a.AddComponent<RefTarget>();
    RefTarget* inA2 = a.AddComponent<DerivedTarget>();
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>(),
              (std::vector<RefTarget*>{inA, inA2, inA1, inB}));
    EXPECT_EQ(world.FindObjectsOfType<DerivedTarget>().size(), 2u);

    // The roots are now A, with child B, followed by A1, so B's component comes ahead of A1's.
    b.transform().SetParent(&a.transform());  // now after A1
    a1.transform().SetParent(nullptr);        // now a root after A
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>(),
              (std::vector<RefTarget*>{inA, inA2, inB, inA1}));
    EXPECT_EQ(world.FindObjectOfType<DerivedTarget>(), inA2);

    // A tree still being built is not in the hierarchy yet.
    auto& built = world.CreateDetached("Built");
    RefTarget* inBuilt = built.AddComponent<RefTarget>();
    // Five components exist by now, but the one in the detached tree is not counted, even with
    // inactive objects included.
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>(true).size(), 4u);
    // Placing the tree adds it as the last child of A, after B and before the root A1.
    world.Place(built, &a.transform());
    EXPECT_EQ(world.FindObjectsOfType<RefTarget>(true),
              (std::vector<RefTarget*>{inA, inA2, inB, inBuilt, inA1}));

    // Takes away the first DerivedTarget, so the single-result search must move on to the one on
    // B.
    world.Destroy(*inA2);
    // A step of zero seconds still carries out the pending destroys.
    world.Step(0);
    EXPECT_EQ(world.FindObjectOfType<DerivedTarget>(), inB);
    EXPECT_EQ(world.FindComponents(DerivedTarget::StaticType()).size(), 1u);
}

// Searches by tag answer in hierarchy order too, following moves, tag changes, destroys and
// trees still being built.
TEST(Ref, SearchesByTagFollowTheHierarchyAndTheTags) {
    dovo::World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    auto& a1 = world.CreateObject("A1", &a.transform());
    // Tagged in the order B, A1, A, on purpose unlike the hierarchy order A, A1, B that the search
    // must return.
    for (auto* go : {&b, &a1, &a}) go->SetTag("Zone");
    using Objects = std::vector<dovo::GameObject*>;
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a, &a1, &b}));
    EXPECT_TRUE(world.FindGameObjectsWithTag("Nothing").empty());

    a1.transform().SetParent(nullptr);
    // Retagging has to take B out of one tag's results and put it into the other's.
    b.SetTag("Other");
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a, &a1}));
    EXPECT_EQ(world.FindGameObjectsWithTag("Other"), (Objects{&b}));
    b.SetTag("Zone");
    // B is tagged Zone again and moved under A, so it now comes before A1, which has become a
    // root.
    b.transform().SetParent(&a.transform());
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a, &b, &a1}));
    EXPECT_TRUE(world.FindGameObjectsWithTag("Other").empty());

    auto& built = world.CreateDetached("Built");
    built.SetTag("Zone");
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone").size(), 3u) << "not in the hierarchy yet";
    world.Place(built, &a.transform());
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a, &b, &built, &a1}));

    // Deactivating A hides its children B and Built as well. A1 is a root of its own by now and
    // stays visible.
    a.SetActive(false);
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a1}));
    a.SetActive(true);
    world.Destroy(b);
    world.Step(0);
    EXPECT_EQ(world.FindGameObjectsWithTag("Zone"), (Objects{&a, &built, &a1}));
    // Every object still alive carries the Zone tag, so this name finds nothing.
    EXPECT_EQ(world.FindGameObjectsWithTag("Untagged").size(), 0u);
}

// Many siblings destroyed together leave the others in order, counted right, in the frame's
// destroys and at once.
TEST(Ref, DestroyedSiblingsLeaveTheRestInOrder) {
    dovo::World world;
    auto& parent = world.CreateObject("Parent");
    std::vector<dovo::GameObject*> children;
    for (int i = 0; i < 10; ++i)
        children.push_back(&world.CreateObject("C" + std::to_string(i), &parent.transform()));
    // Queues C0, C2, C4, C6 and C8 for the end of the frame. They stay attached to the parent
    // until then.
    for (int i = 0; i < 10; i += 2) world.Destroy(*children[static_cast<std::size_t>(i)]);
    world.DestroyImmediate(*children[1]);
    // Only C1 has gone so far: 10 - 1 = 9, with the five queued children still counted.
    EXPECT_EQ(parent.transform().childCount(), 9);
    world.Step(0);
    ASSERT_EQ(parent.transform().childCount(), 4);
    // The remaining children are C3, C5, C7 and C9, so index i holds number 2 * i + 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parent.transform().GetChild(i)->gameObject().name(),
                  "C" + std::to_string(2 * i + 3));
    auto& root2 = world.CreateObject("Other");
    // Destroying a root with children left must take it out of the root list without disturbing
    // the other root.
    world.DestroyImmediate(parent);
    EXPECT_EQ(world.roots(), (std::vector<dovo::GameObject*>{&root2}));
}

TEST(Ref, OutlivesItsWorld) {
    // Both handles are declared outside the block, so they are still alive when the world and its
    // objects are gone. They must then read as destroyed instead of pointing at freed memory.
    dovo::Ref<dovo::GameObject> object;
    dovo::Ref<RefTarget> component;
    {
        dovo::World world;
        auto& go = world.CreateObject("A");
        object = &go;
        component = go.AddComponent<RefTarget>();
    }
    EXPECT_EQ(Read(object), Reads::Destroyed);
    EXPECT_EQ(Read(component), Reads::Destroyed);
}

}  // namespace
