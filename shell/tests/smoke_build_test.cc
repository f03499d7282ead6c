#include <gtest/gtest.h>

#include "lib/commands.h"

TEST(Greeting, PutsTheNameInTheSlot) {
  EXPECT_EQ(qen::greeting("Ada"), "Hello, Ada! You've been greeted from Ostrel!");
}
