/*
 * Checks the block objects that the pool hands out: their class and look per kind, the switch to
 * the near look, the return to a clean state on reuse, the distance at which they count as passed,
 * and their glow and track mark. The tests follow a block's life in order: GetAs from PoolMgr,
 * Init with its index and place, then ShowEffect or movement, and in some of them Reset. Two tests
 * expand CADENCE_BLOCK_KINDS with a checking macro of their own, so a kind added to that list is
 * checked without a new test body. Looks are compared through the material on the renderer that
 * RendererOf finds.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "gameplay/BlockKinds.h"
#include "gameplay/TrackMark.h"
#include "platform/fx/FxRuntime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/gameplay/RunFixture.h"

namespace {

using gameplay_test::RunFixture;

using BlockEntities = RunFixture;

// Gives null for a block without a node, so callers can assert on the result instead of crashing
// here. A block has several mesh renderers (body, glow, track mark) and this returns the first one
// the search meets; the look checks need that to be the body's, which the last test confirms.
platform::MeshRenderer* RendererOf(const BlockBase& block) {
    return block.Trans() ? block.Trans()->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
}

// D, E and F become a, b and c in either case, so 009E gives 009b; another letter such as X is
// dropped and leaves 006. The " (Instance)" ending may be absent. The function is static, so no
// fixture is needed.
TEST(BlockMaterials, NearLookNameFromTheLetterBeforeTheSuffix) {
    struct Case {
        std::string_view name, expected;
    };
    for (const Case& c : {Case{"BT_Target_006D (Instance)", "Materials/BT_Target_006a"},
                          Case{"BT_Target_009E (Instance)", "Materials/BT_Target_009b"},
                          Case{"BT_Target_007F (Instance)", "Materials/BT_Target_007c"},
                          Case{"BT_Target_007f (Instance)", "Materials/BT_Target_007c"},
                          Case{"BT_Target_006X (Instance)", "Materials/BT_Target_006"},
                          Case{"BT_Target_009E", "Materials/BT_Target_009b"}}) {
        EXPECT_EQ(BlockBase::GetMaterialName(c.name), c.expected) << c.name;
    }
}

// Every kind the stream asks for is a class of the kind's name with its own look, and its
// near-look material exists.
TEST_F(BlockEntities, EveryKindIsItsOwnClassWithItsTemplateAndNearLook) {
    // Goes up once per expanded kind. The total is compared with 30 at the end, so that number
    // must change together with the kind list.
    int kinds = 0;
    // NOLINTBEGIN(bugprone-macro-parentheses): the kind is pasted as a type name
#define CADENCE_CHECK_KIND(Base, Kind, Path)                                                       \
    {                                                                                              \
        ++kinds;                                                                                   \
        auto* block = PoolMgr::GetAs<BlockBase>(PoolType::Kind);                                   \
        ASSERT_NE(block, nullptr) << #Kind;                                                        \
        EXPECT_NE(dynamic_cast<Kind*>(block), nullptr) << #Kind;                                   \
        EXPECT_EQ(block->poolType(), PoolType::Kind);                                              \
        EXPECT_EQ(block->visualPath(), Path);                                                      \
        EXPECT_EQ(block->entity_Type(),                                                            \
                  dynamic_cast<LongBlock*>(block) ? Entity_Type::LongBlock : Entity_Type::Block);  \
        block->Init(16.0f, 10.0f, 0, 25.0f, 1.8f);                                                 \
        platform::MeshRenderer* renderer = RendererOf(*block);                                     \
        ASSERT_NE(renderer, nullptr) << #Kind;                                                     \
        const std::string family = std::string(Path).substr(std::string(Path).rfind('/') + 1, 13); \
        EXPECT_EQ(block->meshName.substr(0, 13), family) << #Kind;                                 \
        block->ShowEffect();                                                                       \
        EXPECT_EQ("Materials/" + renderer->material->name, block->showMeshName) << #Kind;          \
    }
    // An ASSERT inside the macro leaves the whole test, so kinds after the first missing one go
    // unchecked, while a failed EXPECT lets the rest run. The family is the 13 characters after
    // the path's last slash, the length of "BT_Target_006", so a variant letter after the number
    // does not count.
    CADENCE_BLOCK_KINDS(CADENCE_CHECK_KIND)
#undef CADENCE_CHECK_KIND
    // NOLINTEND(bugprone-macro-parentheses)
    EXPECT_EQ(kinds, 30);
}

// Handed out again, a block forgets its miss and its near look; kinds that share a visual
// share one material object.
TEST_F(BlockEntities, ReuseRestoresTheNormalLookAndSharedVisualsShareAMaterial) {
    auto* block = PoolMgr::GetAs<BlockBase>(PoolType::Block_MiddleBlock);
    block->Init(16.0f, 10.0f, 3, 25.0f, 1.8f);
    // Kept before ShowEffect changes the renderer's material, as the reference for the checks
    // after reuse.
    const auto normal = RendererOf(*block)->material;
    block->ShowEffect();
    // Without a real change of look here, finding the normal material later would prove nothing.
    ASSERT_NE(RendererOf(*block)->material, normal);
    block->isMiss = true;
    // Moved to a place on the track first, so that finding it at the park position shows that
    // Reset moved it.
    block->SetPos({25.0f, 1.8f, 3.0f});
    PoolMgr::Reset(block);
    EXPECT_FALSE(block->IsActive());
    EXPECT_EQ(block->Pos(), platform::kParkPosition);
    auto* again = PoolMgr::GetAs<BlockBase>(PoolType::Block_MiddleBlock);
    // The pool must hand back the very block just returned; with another one, the checks below
    // would say nothing about leftover state.
    ASSERT_EQ(again, block);
    // Index 4 differs from the 3 of the first Init, so a stale index would show.
    again->Init(16.0f, 10.0f, 4, 24.3f, 1.0f);
    EXPECT_FALSE(again->isMiss);
    EXPECT_EQ(RendererOf(*again)->material, normal);
    EXPECT_EQ(again->Index(), 4);

    auto* piece = PoolMgr::GetAs<BlockBase>(PoolType::LongBTBlock_Long);
    piece->Init(0.0f, 10.0f, 4, 24.3f, 1.0f);
    EXPECT_EQ(RendererOf(*piece)->material, normal);
    // The dictionary is keyed by mesh name, and at() throws if Init left no entry under that name.
    EXPECT_EQ(BlockBase::materialDic().at(again->meshName), normal);
}

// The limit is inclusive: z = -1 counts as passed and -0.999 does not.
TEST_F(BlockEntities, APassedBlockIsOneUnitBehindThePlayer) {
    auto* block = PoolMgr::GetAs<BlockBase>(PoolType::Block_UpBlock);
    for (const auto& [z, passed] : {std::pair{-1.0f, true}, {-0.999f, false}, {-3.0f, true}, {4.6f, false}}) {
        block->SetPos({25.0f, 1.8f, z});
        EXPECT_EQ(block->CheckDis(), passed) << z;
    }
    // MoveDis subtracts its argument: the loop left the block at z = 4.6, and 4.6 - 1.5 = 3.1.
    block->MoveDis({0.0f, 0.0f, 1.5f});
    EXPECT_FLOAT_EQ(block->Pos().z, 3.1f);
}

// Seen from the far end of the track a block is a few pixels: an additive glow and a mark on
// the track under it make it and its lane readable a second ahead.
TEST_F(BlockEntities, EveryBlockHasAGlowAndAMarkOnTheTrackThatFollowsIt) {
    // NOLINTBEGIN(bugprone-macro-parentheses): the kind is pasted as a type name
#define CADENCE_CHECK_LOOK(Base, Kind, Path)                                                        \
    {                                                                                               \
        SCOPED_TRACE(#Kind);                                                                        \
        auto* block = PoolMgr::GetAs<BlockBase>(PoolType::Kind);                                    \
        ASSERT_NE(block, nullptr);                                                                  \
        block->Init(16.0f, 10.0f, 0, 24.3f, 2.2f);                                                  \
        platform::Node* root = block->Trans();                                                      \
        ASSERT_NE(root, nullptr);                                                                   \
        for (const char* part : {"Glow", "TrackMark"}) {                                              \
            platform::Node* n = root->Find(part);                                                   \
            ASSERT_NE(n, nullptr) << part;                                                          \
            ASSERT_NE(n->GetComponent<platform::MeshRenderer>(), nullptr) << part;                  \
        }                                                                                           \
        EXPECT_EQ(root->Find("Glow")->GetComponent<platform::MeshRenderer>()->material->blend,      \
                  platform::Blend::Additive);                                                       \
        EXPECT_EQ(RendererOf(*block), root->Find("Body")->GetComponent<platform::MeshRenderer>());  \
        platform::Node* mark = root->Find("TrackMark");                                             \
        ASSERT_NE(mark, nullptr);                                                                   \
        ASSERT_NE(mark->GetComponent<TrackMark>(), nullptr);                                        \
        for (const glm::vec3& at : {glm::vec3(24.3f, 2.2f, 40.0f), glm::vec3(26.4f, 1.0f, 4.6f)}) { \
            block->SetPos(at);                                                                      \
            platform::fx::Update(1.0f / 60.0f);                                                     \
            EXPECT_NEAR(mark->Position().x, at.x, 1e-4f);                                           \
            EXPECT_NEAR(mark->Position().y, 0.38f, 1e-4f);                                          \
            EXPECT_NEAR(mark->Position().z, at.z, 1e-4f);                                           \
        }                                                                                           \
        PoolMgr::Reset(block);                                                                      \
    }
    // Two places are tried so that a mark that stays where it first appeared fails. It must take
    // the block's x and z but keep its own height of 0.38, whether the block is at 2.2 or 1.0. The
    // effects are stepped after each SetPos, before the mark is read.
    CADENCE_BLOCK_KINDS(CADENCE_CHECK_LOOK)
#undef CADENCE_CHECK_LOOK
    // NOLINTEND(bugprone-macro-parentheses)
}

}  // namespace
