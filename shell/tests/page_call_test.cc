// Call messages from the page as both front doors read them.
#include <gtest/gtest.h>

#include "platform/page_call.h"

namespace qen {
namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(PageCall, ReadsACallAndRefusesMalformedOnes) {
  struct {
    std::string text;
    bool has_call;
    std::optional<std::int64_t> refused_id;
    std::string error;
  } cases[] = {
      {R"({"id":3,"cmd":"greet","args":{"name":"Ada"}})", true, std::nullopt, ""},
      {R"({"id":4,"cmd":"greet"})", true, std::nullopt, ""},
      {R"({"id":5,"args":{}})", false, 5, "Malformed call: the command name is missing."},
      {R"({"id":6,"cmd":"greet","args":[1]})", false, 6, "Malformed call: the arguments must be an object."},
      {R"({"cmd":"greet"})", false, std::nullopt, "no call id"},
      {R"({"id":"7","cmd":"greet"})", false, std::nullopt, "no call id"},
      {"not json", false, std::nullopt, "not a JSON object"},
      {"[1,2]", false, std::nullopt, "not a JSON object"},
  };
  for (const auto& c : cases) {
    const auto r = read_page_call(c.text);
    EXPECT_EQ(r.call.has_value(), c.has_call) << c.text;
    EXPECT_EQ(r.refused_id, c.refused_id) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
  EXPECT_EQ(read_page_call(R"({"id":3,"cmd":"greet","args":{"name":"Ada"}})").call->args, json({{"name", "Ada"}}));
}

TEST(PageCall, DepthIsBoundedBeforeAnythingDeepIsBuilt) {
  const std::string refused = "The call was refused: its arguments nest deeper than 64 levels.";
  struct {
    int depth;  // of the value under "x"; the envelope and args add two levels
    bool accepted;
  } cases[] = {{61, true}, {62, true}, {63, false}, {1000, false}, {150000, false}};
  for (const auto& c : cases) {
    const auto r = read_page_call(R"({"id":9,"cmd":"greet","args":{"x":)" + nested(c.depth) + "}}");
    EXPECT_EQ(r.call.has_value(), c.accepted) << c.depth;
    if (c.accepted) continue;
    EXPECT_EQ(r.refused_id, 9) << c.depth;
    EXPECT_EQ(r.error, refused);
  }
  // Objects count as arrays do; a deep value elsewhere in the message counts too.
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(100000, '}');
  EXPECT_EQ(read_page_call(R"({"id":1,"cmd":"greet","extra":)" + objects + "}").error, refused);
  EXPECT_FALSE(parse_page_json(nested(150000)));
  EXPECT_TRUE(parse_page_json(nested(64)));
  EXPECT_FALSE(parse_page_json(nested(65)));
}

}  // namespace
}  // namespace qen
