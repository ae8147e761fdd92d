// Clip keys: interpolation of every property, the clip's own clock (looping or not), and clips
// whose content is wrong.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Parses JSON clip text and checks three things: the values sampled from a track between and
// outside its keys, the clip's mapping of elapsed time to its own clock, and the errors for wrong
// content. The tests build their clips through one helper, which parses the text under a fixed
// file name, and that name is what a LoadError must report. Sampling goes straight to the track
// with a time, so no scene or frame stepping is involved. The two table-driven tests take their
// cases from structs whose name field also becomes the test name.
AnimationClip ClipFrom(const std::string& text) {
    LoadContext ctx("anim/test.clip.json");
    return AnimationClip::Parse(nlohmann::json::parse(text), ctx);
}

// The pointers refer to string literals, which outlive the whole run, so a case can be copied
// freely. A non-literal string put here would have to live just as long.
struct KeyCase {
    const char* name;
    const char* track; // one track of a clip
    float time;
    glm::vec3 expected; // the vector, the field of view in x, or Euler degrees for rotations
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// KeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyInterpolation : public ::testing::TestWithParam<KeyCase> {};

// The property decides how a case is read: rotation tracks go through SampleRotation and compare
// as quaternions, the others go through SampleVector and compare axis by axis.
TEST_P(KeyInterpolation, IsLinearBetweenKeysAndHoldsOutside) {
    const KeyCase& c = GetParam();
    const AnimationClip clip = ClipFrom(std::string(R"({"tracks": [)") + c.track + "]}");
    // This reference points into the clip, so the clip must stay in scope while the track is
    // sampled. The at() call throws if the case text yielded no track.
    const AnimationTrack& track = clip->tracks.at(0);
    if (track.property == AnimatedProperty::Rotation) {
        const glm::quat got = track.SampleRotation(c.time);
        const glm::quat want = Transform::FromEuler(c.expected);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. Comparing components or Euler angles could fail on two equal
        // orientations.
        EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f)
            << "got Euler " << Transform::ToEuler(got).x << ", " << Transform::ToEuler(got).y
            << ", " << Transform::ToEuler(got).z;
    } else {
        // Field of view goes through the same vector call, with the angle in x and zeros expected
        // in y and z.
        const glm::vec3 got = track.SampleVector(c.time);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "axis " << i;
    }
}

// The first key sits at 0.5 rather than 0, which leaves room to sample before it. At 0.75 the
// segment is (0.75 - 0.5) / 1 = 0.25 done, giving a quarter of (2, 4, -6), which is (0.5, 1,
// -1.5).
constexpr const char* kMove =
    R"({"property": "position", "keys": [[0.5, [0, 0, 0]], [1.5, [2, 4, -6]]]})";
// The segments are 1 and 2 seconds long, so a sampler that ignored key spacing would be caught.
// Time 2 is halfway from 1 to 3, which puts y halfway from 1 to 3, at 2.
constexpr const char* kThree =
    R"({"property": "scale", "keys": [[0, [1, 1, 1]], [1, [2, 1, 1]], [3, [2, 3, 1]]]})";

// Where two keys share a time, the later one wins at that exact time, so the jump at 1 reads 5 and
// not 0. The field of view case is 0.05 / 0.2 = 0.25 of the way from 60 to 30, which is 52.5. The
// last argument turns each name into part of the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyInterpolation,
    ::testing::Values(
        KeyCase{"PositionQuarterWay", kMove, 0.75f, {0.5f, 1.0f, -1.5f}},
        KeyCase{"BeforeTheFirstKey", kMove, 0.1f, {0, 0, 0}},
        KeyCase{"AfterTheLastKey", kMove, 9.0f, {2, 4, -6}},
        KeyCase{"OnAKey", kThree, 1.0f, {2, 1, 1}},
        KeyCase{"SecondSegment", kThree, 2.0f, {2, 2, 1}},
        KeyCase{
            "TwoKeysAtOneTimeJump",
            R"({"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]], [1, [5, 0, 0]], [2, [5, 0, 0]]]})",
            1.0f,
            {5, 0, 0}},
        KeyCase{"FieldOfView",
                R"({"target": "", "property": "field_of_view", "keys": [[0, 60], [0.2, 30]]})",
                0.05f,
                {52.5f, 0, 0}},
        KeyCase{"RotationHalfWay",
                R"({"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]})",
                0.5f,
                {0, 45, 0}},
        // Quaternions take the short way round: 350 to 10 degrees passes through 0, not 180.
        KeyCase{"RotationAcrossZero",
                R"({"property": "rotation", "keys": [[0, [0, 350, 0]], [1, [0, 10, 0]]]})",
                0.5f,
                {0, 0, 0}},
        KeyCase{"RotationTwoAxes",
                R"({"property": "rotation", "keys": [[0, [0, 0, 0]], [2, [-90, 0, 0]]]})",
                2.0f,
                {-90, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClipTime, WrapsWhenLoopingAndClampsOtherwise) {
    // The fragment has no outer braces, so both clips below wrap the same keys and differ only in
    // the members put in front of them.
    const char* keys =
        R"("tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.8, [1, 0, 0]]]}])";
    const AnimationClip once = ClipFrom(std::string("{") + keys + "}");
    // The length of 1.0 lies past the last key at 0.8, so the wrap has to follow the stated length
    // and not the keys.
    const AnimationClip looping =
        ClipFrom(std::string(R"({"loop": true, "length": 1.0, )") + keys + "}");
    EXPECT_FLOAT_EQ(once.length(), 0.8f) << "the length defaults to the last key";
    EXPECT_FLOAT_EQ(once->LocalTime(0.3f), 0.3f);
    // A clip that does not loop stops at its length: 2.5 is clamped to 0.8.
    EXPECT_FLOAT_EQ(once->LocalTime(2.5f), 0.8f);
    EXPECT_FLOAT_EQ(looping.length(), 1.0f);
    EXPECT_NEAR(looping->LocalTime(2.25f), 0.25f, 1e-5f);
    // Exactly one length already counts as the start of the next round, so the loop's range
    // includes 0 and excludes 1.0.
    EXPECT_FLOAT_EQ(looping->LocalTime(1.0f), 0.0f);
}

// The path is where in the JSON the fault lies, and the reason is only a part of the expected
// message, so the wording around it may change.
struct BadClipCase {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;
};

void PrintTo(const BadClipCase& c, std::ostream* os) {
    *os << c.name;
}

class BadClip : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClip, NamesTheJsonPathAndWhy) {
    try {
        ClipFrom(GetParam().text);
        // Reached only when parsing did not throw. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure of its own.
        FAIL() << "parsed";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "anim/test.clip.json");
        EXPECT_EQ(e.path(), GetParam().path);
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClip,
    ::testing::Values(
        BadClipCase{"UnknownProperty", R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
                    "/tracks/0/property", "unknown property \"colour\""},
        BadClipCase{"NoKeys", R"({"tracks": [{"property": "scale", "keys": []}]})",
                    "/tracks/0/keys", "non-empty array"},
        BadClipCase{
            "KeysGoBack",
            R"({"tracks": [{"property": "scale", "keys": [[1, [1, 1, 1]], [0.5, [2, 2, 2]]]}]})",
            "/tracks/0/keys/1/0", "must not go down"},
        BadClipCase{"VectorOfTwo",
                    R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})",
                    "/tracks/0/keys/0/1", "an array of 3 numbers"},
        BadClipCase{"FieldOfViewOutOfRange",
                    R"({"tracks": [{"property": "field_of_view", "keys": [[0, 200]]}]})",
                    "/tracks/0/keys/0/1", "between 0 and 180"},
        BadClipCase{
            "BadTarget",
            R"({"tracks": [{"target": "/Gun", "property": "scale", "keys": [[0, [1, 1, 1]]]}]})",
            "/tracks/0/target", "path of names"},
        BadClipCase{
            "SameTrackTwice",
            R"({"tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]]]}, {"property": "scale", "keys": [[0, [2, 2, 2]]]}]})",
            "/tracks/1", "a second track"},
        BadClipCase{
            "ShorterThanItsKeys",
            R"({"length": 0.5, "tracks": [{"property": "scale", "keys": [[1, [1, 1, 1]]]}]})",
            "/length", "has a key at"},
        BadClipCase{"UnknownMember", R"({"speed": 2, "tracks": []})", "/speed", "unknown member"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
