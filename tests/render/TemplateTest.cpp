/*
 * Checks how templates are read from JSON, copied into the scene and cached, and how sprites are
 * looked up by name. The fixture points the program's folders at the test data and empties the
 * template cache around each of its tests, because both outlast a single test. Faults come in two
 * grades: a bad part is logged and counted while the rest of the template loads, whereas a
 * template that cannot be read at all gives null.
 */
#include <gtest/gtest.h>

#include "frame/AtlasMgr.h"
#include "frame/LoadMgrAssets.h"
#include "platform/assets/Template.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Node;

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Folders f = platform::DefaultFolders();
        f.data = dir.Path();
        // The test data goes ahead of the default roots, which stay in the list so that the built
        // atlases can still be found.
        f.resourceRoots.insert(f.resourceRoots.begin(), std::filesystem::path(CADENCE_TEST_DATA) / "render");
        ASSERT_TRUE(platform::InitFolders(f, nullptr));
        // A template cached by an earlier test would come back without being read, and the
        // messages the tests look for would not be logged again.
        platform::ClearTemplateCache();
    }
    void TearDown() override {
        // The defaults return here because dir is destroyed after TearDown, and the folders must
        // not go on pointing into it.
        platform::InitFolders(platform::DefaultFolders(), nullptr);
        platform::ClearTemplateCache();
    }
    testing_support::TempDir dir;
};

TEST_F(TemplateTest, MalformedPartsAreNamedAndTheRestLoads) {
    // Capture starts before the load, since the messages are written while the template is read.
    testing_support::LogCapture log;
    auto t = LoadMgr::Load<platform::Template>("Prefabs/Test/Broken");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ErrorCount(), 2);  // the bad node and the teapot
    EXPECT_TRUE(log.Contains("Prefabs/Test/Broken: node 'Root/BadPosition'"));
    EXPECT_TRUE(log.Contains("node 'Root/Cube': component 'mesh': unknown primitive 'teapot'"));
    // A missing sprite is logged but is not among the two counted errors.
    EXPECT_TRUE(log.Contains("no sprite 'Common/no_such_sprite'"));
    const Node& root = t->Prototype();
    // A node with a malformed position is left out altogether, while the one with the unknown
    // primitive stays in the tree with its renderer, material and layer.
    EXPECT_EQ(root.Find("BadPosition"), nullptr);
    ASSERT_NE(root.Find("Good/Label"), nullptr);
    EXPECT_EQ(root.Find("Good/Label")->GetComponent<platform::Text>()->text, "OK");
    // Unknown kinds stay as data for whoever registers them later.
    auto* data = root.Find("Good")->GetComponent<platform::ComponentData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->kind, "button");
    EXPECT_EQ(data->data["onClick"], 7);
    auto* cube = root.Find("Cube")->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->MaterialName(), "Red (Instance)");
    EXPECT_EQ(root.Find("Cube")->Layer(), platform::kLayerDefault);
    EXPECT_FALSE(root.Find("Hidden")->ActiveSelf());
    EXPECT_NE(root.Find("Good")->GetComponent<platform::Image>()->sprite, nullptr);
}

TEST_F(TemplateTest, InstancesAreIndependentCopiesLaidOutUnderTheirParent) {
    auto t = platform::LoadTemplate("Prefabs/Test/Broken");
    ASSERT_TRUE(t);
    auto parent = Node::Create("Parent");
    auto* rt = parent->AddComponent<platform::RectTransform>();
    rt->SetSizeDelta(glm::vec2{400, 800});
    Node* a = t->Instantiate(parent.get());
    Node* b = t->Instantiate(parent.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(parent->ChildCount(), 2u);
    a->Find("Good/Label")->GetComponent<platform::Text>()->text = "changed";
    EXPECT_EQ(b->Find("Good/Label")->GetComponent<platform::Text>()->text, "OK");
    // The instance takes its width from the 400-wide parent, so its rect is worked out against the
    // node it was placed under.
    EXPECT_FLOAT_EQ(a->GetComponent<platform::RectTransform>()->Size().x, 400.0f);
    // The same template object comes back: loaded once.
    EXPECT_EQ(platform::LoadTemplate("Prefabs/Test/Broken"), t);
}

TEST_F(TemplateTest, RegisteredLoadersReadTheirKind) {
    struct Clicker : platform::Component {
        int id = 0;
        // Instances are made by cloning the prototype's components; the copy constructor carries
        // the id over, which the last check of this test relies on.
        Component* CloneFor(Node&) const override { return new Clicker(*this); }
    };
    platform::RegisterComponentLoader(
        "clicker", [](Node& n, const nlohmann::json& j, platform::TemplateContext&, std::string& error) {
            // The check comes before AddComponent, so a refused entry leaves no half-filled
            // component on the node.
            if (!j.contains("id")) {
                error = "needs an id";
                return false;
            }
            n.AddComponent<Clicker>()->id = j["id"].get<int>();
            return true;
        });
    auto t = platform::ParseTemplate(
        R"({"name":"A","children":[{"name":"B","components":[{"type":"clicker","id":3},{"type":"clicker"}]}]})",
        "inline", nullptr);
    ASSERT_TRUE(t);
    // B lists two clickers: the first has id 3 and loads, the second has no id and is the one
    // error. The node and its good component remain.
    EXPECT_EQ(t->ErrorCount(), 1);
    EXPECT_EQ(t->Prototype().Find("B")->GetComponent<Clicker>()->id, 3);
    auto copy = t->InstantiateFree();
    EXPECT_EQ(copy->Find("B")->GetComponent<Clicker>()->id, 3);
}

TEST_F(TemplateTest, MissingTemplatesAtlasesAndSpritesGiveNoneAndLogOnce) {
    testing_support::LogCapture log;
    EXPECT_EQ(platform::LoadTemplate("Prefabs/UI/Nope"), nullptr);
    // The second request also gives null, but the log count stays at 1.
    EXPECT_EQ(platform::LoadTemplate("Prefabs/UI/Nope"), nullptr);
    EXPECT_EQ(log.Count("cannot load template Prefabs/UI/Nope"), 1u);
    EXPECT_EQ(platform::ParseTemplate("[1,2", "x", nullptr), nullptr);
    EXPECT_EQ(platform::ParseTemplate(R"({"children":[]})", "x", nullptr), nullptr);  // a root needs a name
    EXPECT_EQ(platform::LoadSpriteAtlas("Atlas/Nope"), nullptr);
    EXPECT_EQ(platform::LoadSpriteAtlas("Atlas/Nope"), nullptr);
    EXPECT_EQ(log.Count("cannot load sprite atlas Atlas/Nope"), 1u);
}

// Runs without the fixture, so it sees the folders as they stand and not the test data.
TEST(AtlasMgr, FindsBuiltSpritesAndAnswersNoneForUnknownNames) {
    auto zhezhao = AtlasMgr::GetCommonSprite("zhezhao");
    ASSERT_NE(zhezhao, nullptr) << "the atlases are built by the 'atlases' target";
    EXPECT_GT(zhezhao->Size().x, 0.0f);
    EXPECT_NE(zhezhao->border, glm::vec4(0.0f));  // slices for rounded panels
    EXPECT_NE(AtlasMgr::Instance()->GetMainSprite("bg1"), nullptr);
    EXPECT_EQ(AtlasMgr::Instance()->GetMainSprite("no_such_sprite"), nullptr);
    glm::vec4 uv = zhezhao->Uv();
    // The z edge must lie beyond x and within 1, so the sprite covers a strip of some width inside
    // its texture.
    EXPECT_GT(uv.z, uv.x);
    EXPECT_LE(uv.z, 1.0f);
}

}  // namespace
