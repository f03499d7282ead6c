// The updater's small parts: version order, strict base64 and the key forms.
#include <gtest/gtest.h>

#include "platform/base64.h"
#include "platform/minisign.h"
#include "platform/version.h"

namespace {

using qen::semantic_version;

struct order_case {
  const char* lower;
  const char* higher;
};
void PrintTo(const order_case& c, std::ostream* os) { *os << c.lower << " < " << c.higher; }

class VersionOrder : public ::testing::TestWithParam<order_case> {};

TEST_P(VersionOrder, RanksAsSemanticVersioningDoes) {
  const auto a = semantic_version::parse(GetParam().lower);
  const auto b = semantic_version::parse(GetParam().higher);
  ASSERT_TRUE(a && b);
  EXPECT_LT(*a, *b);
  EXPECT_GT(*b, *a);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         ::testing::Values(order_case{"1.0.12", "1.0.13"}, order_case{"1.0.9", "1.0.10"},  // not text order
                                           order_case{"1.9.0", "1.10.0"}, order_case{"1.0.13-beta.1", "1.0.13"},
                                           order_case{"1.0.13-alpha", "1.0.13-alpha.1"},
                                           order_case{"1.0.13-alpha.2", "1.0.13-alpha.10"},
                                           order_case{"1.0.13-2", "1.0.13-alpha"}, order_case{"0.99.99", "1.0.0"}));

TEST(Version, EqualsIgnoringBuildMetadataAndTheLeadingV) {
  EXPECT_EQ(*semantic_version::parse("v1.0.12+build.7"), *semantic_version::parse("1.0.12"));
}

TEST(Version, RefusesWhatIsNotAVersion) {
  for (const char* bad : {"", "1", "1.0", "1.0.12.1", "01.0.0", "1.0.x", "latest", "1.0.0-", "1.0.0-beta..1", "1.0.0-01"})
    EXPECT_FALSE(semantic_version::parse(bad)) << bad;
}

TEST(Base64, DecodesOnlyStrictlyFormedText) {
  EXPECT_EQ(qen::base64_decode("aGVsbG8="), "hello");
  EXPECT_EQ(qen::base64_decode(""), "");
  EXPECT_EQ(qen::base64_encode(std::string("\0\xff\x10", 3)), "AP8Q");
  for (const char* bad : {"aGVsbG8", "aGVs bG8=", "aGVsbG8=\n", "a===", "aG=sbG8=", "aGVsbG8=aGVs", "****"})
    EXPECT_FALSE(qen::base64_decode(bad)) << bad;
}

TEST(MinisignKey, IsReadInEachOfItsWrittenForms) {
  const std::string file = "untrusted comment: minisign public key 76A26F7E113F7D88\n"
                           "RWSIfT8Rfm+idgXL4+qLrHWoK8zWegtEoEbYxA+JDYZMYcyNH60K+F32\n";
  for (const std::string& form : {file, qen::base64_encode(file), std::string("RWSIfT8Rfm+idgXL4+qLrHWoK8zWegtEoEbYxA+JDYZMYcyNH60K+F32")}) {
    const auto key = qen::parse_minisign_public_key(form);
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ(key.value().key_id_text(), "76A26F7E113F7D88");
  }
  EXPECT_FALSE(qen::parse_minisign_public_key("untrusted comment: x\nnot-a-key\n").ok());
  EXPECT_FALSE(qen::parse_minisign_public_key("").ok());
}

}  // namespace
