#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

// Something components can be, apart from their component base.
class Marker {
public:
    virtual ~Marker() = default;
    int mark = 0;
};
class Beacon : public Component, public Marker {};
class Flare : public Beacon {};

// The lists behind the lookups by type are built at the first lookup and then follow the
// scene; every check below comes after an earlier lookup of the same type.
TEST(TypeLookup, FollowsComponentsAddedRemovedAndObjectsDeactivatedOrMoved) {
    Engine engine;
    GameObject& a = engine.create_object("A");
    GameObject& b = engine.create_object("B");
    auto& first = a.add_component<Beacon>();
    EXPECT_EQ(engine.find_objects_of_type<Beacon>(), (std::vector<Beacon*>{&first}));
    EXPECT_EQ(engine.find_object_of_type<Flare>(), nullptr);

    // A derived type and a type reached across the hierarchy, both in creation order.
    auto& flare = b.add_component<Flare>();
    auto& second = a.add_component<Beacon>();
    EXPECT_EQ(engine.find_objects_of_type<Beacon>(),
              (std::vector<Beacon*>{&first, &flare, &second}));
    EXPECT_EQ(engine.find_object_of_type<Flare>(), &flare);
    EXPECT_EQ(engine.find_objects_of_type<Marker>(),
              (std::vector<Marker*>{&first, &flare, &second}));

    // A disabled component is still found; one on an inactive object is not.
    first.set_enabled(false);
    EXPECT_EQ(engine.find_object_of_type<Beacon>(), &first);
    a.set_active(false);
    EXPECT_EQ(engine.find_objects_of_type<Beacon>(), (std::vector<Beacon*>{&flare}));
    b.transform().set_parent(&a.transform());
    EXPECT_EQ(engine.find_object_of_type<Marker>(), nullptr);
    b.transform().set_parent(nullptr);
    EXPECT_EQ(engine.find_object_of_type<Marker>(), &flare);
    a.set_active(true);

    // Marked components go at once; freed ones never come back.
    engine.destroy(flare);
    engine.destroy(a);
    EXPECT_EQ(engine.find_objects_of_type<Beacon>(), (std::vector<Beacon*>{}));
    engine.frame(kFrame);
    auto& late = b.add_component<Flare>();
    EXPECT_EQ(engine.find_objects_of_type<Beacon>(), (std::vector<Beacon*>{&late}));
    EXPECT_EQ(engine.find_objects_of_type<Marker>(), (std::vector<Marker*>{&late}));
}

TEST(TypeLookup, AnotherSceneReplacesWhatIsFound) {
    register_probe();
    Engine engine;
    GameObject& old = engine.create_object("Old");
    old.add_component<Probe>();
    ASSERT_EQ(engine.find_objects_of_type<Probe>().size(), 1u);

    const auto dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "type_lookup";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Probes.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "One", "components": [{"type": "Probe", "label": "one"}]},
        {"name": "Two", "active": false, "components": [{"type": "Probe", "label": "two"}]},
        {"name": "Three", "components": [{"type": "Probe", "label": "three"}]}]})";
    engine.load_scene_now(file.string());
    std::vector<std::string> labels;
    for (const Probe* p : engine.find_objects_of_type<Probe>())
        labels.push_back(p->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"one", "three"}));
}

}  // namespace
}  // namespace kw::engine::testing
