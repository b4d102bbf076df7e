// The designer's name and password in the header: the name comes back as stored but does not
// read plainly in the bytes, the password is never in them, a typed password is told right or
// wrong, and a design opened with a password stays locked until it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/designer.h"
#include "drawing_fixture.h"
#include "store/records.h"

namespace orvex {
namespace {

using testing::DesignBytes;
using testing::DrawingTest;

constexpr Password kPassword = {'k', '7', 'Q', '!'};

std::string_view HeaderBytes() { return {reinterpret_cast<const char *>(ph), kHeaderSize}; }

class DesignerTest : public DrawingTest {};

TEST_F(DesignerTest, ANewDesignHasNoDesignerAndNoPassword) {
    EXPECT_EQ(DesignerName(), "");
    EXPECT_FALSE(PasswordInUse());
    EXPECT_FALSE(DesignLocked());
    EXPECT_FALSE(PasswordMatches("k7Q!"));
}

TEST_F(DesignerTest, TheNameComesBackAsStoredButIsNotInTheBytes) {
    const std::string name = "Ayşe Yılmaz, Tasarım Ofisi";
    ASSERT_TRUE(StoreDesigner(name, PasswordChoice::Set, kPassword));
    EXPECT_EQ(DesignerName(), name);
    EXPECT_EQ(HeaderBytes().find("Ay"), std::string_view::npos);
    EXPECT_EQ(HeaderBytes().find("k7Q!"), std::string_view::npos);
    EXPECT_EQ(ph[header::kPasswordFlag], 1);
    EXPECT_TRUE(PasswordInUse());
    // Only the name's own bytes are non-zero, so its end stays a zero byte.
    EXPECT_EQ(ph[header::kDesigner + name.size()], 0);
    EXPECT_NE(ph[header::kDesigner + name.size() - 1], 0);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DesignerTest, ANameKeepsItsFirstThirtyOneCharacters) {
    const std::string longName(40, 'x');
    ASSERT_TRUE(StoreDesigner(longName, PasswordChoice::None));
    EXPECT_EQ(DesignerName(), std::string(kDesignerNameMost, 'x'));
    EXPECT_EQ(ph[header::kDesigner + kDesignerNameMost], 0);
}

TEST_F(DesignerTest, OnlyTheRightPasswordMatches) {
    ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::Set, kPassword));
    EXPECT_TRUE(PasswordMatches("k7Q!"));
    for (const std::string_view wrong : {"k7Q?", "K7Q!", "k7Q", "k7Q!!", ""})
        EXPECT_FALSE(PasswordMatches(wrong)) << wrong;
}

TEST_F(DesignerTest, TheSameNameAndPasswordStoredTwiceGiveOtherBytes) {
    ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::Set, kPassword));
    const std::string first(HeaderBytes().substr(header::kDesigner, 39));
    // A new salt each time: the bytes tell nothing of whether two designs share a password.
    bool differ = false;
    for (int attempt = 0; attempt < 4 && !differ; ++attempt) {
        ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::Set, kPassword));
        differ = HeaderBytes().substr(header::kDesigner, 39) != first;
    }
    EXPECT_TRUE(differ);
    EXPECT_TRUE(PasswordMatches("k7Q!"));
}

TEST_F(DesignerTest, KeepingThePasswordKeepsItsBytesAndNoneTakesItAway) {
    ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::Set, kPassword));
    const std::string block(HeaderBytes().substr(header::kPassword, 7));
    ASSERT_TRUE(StoreDesigner("Cem", PasswordChoice::Keep));
    EXPECT_EQ(HeaderBytes().substr(header::kPassword, 7), block);
    EXPECT_EQ(DesignerName(), "Cem");
    EXPECT_TRUE(PasswordMatches("k7Q!"));
    ASSERT_TRUE(StoreDesigner("Cem", PasswordChoice::None));
    EXPECT_FALSE(PasswordInUse());
    EXPECT_FALSE(PasswordMatches("k7Q!"));
    EXPECT_EQ(DesignerName(), "Cem");
    // Keeping a password there is none of keeps none.
    ASSERT_TRUE(StoreDesigner("Cem", PasswordChoice::Keep));
    EXPECT_FALSE(PasswordInUse());
}

TEST_F(DesignerTest, ADesignOpenedWithAPasswordIsLockedUntilItIsGiven) {
    ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::Set, kPassword));
    EXPECT_EQ(KnownPassword(), kPassword);
    const std::vector<uint8_t> bytes = DesignBytes();
    LockIfPassworded();
    EXPECT_TRUE(DesignLocked());
    EXPECT_FALSE(KnownPassword());
    EXPECT_FALSE(UnlockDesign("k7Qx"));
    EXPECT_TRUE(DesignLocked());
    EXPECT_TRUE(UnlockDesign("k7Q!"));
    EXPECT_FALSE(DesignLocked());
    EXPECT_EQ(KnownPassword(), kPassword);
    // Neither locking nor the tries change the design.
    EXPECT_EQ(DesignBytes(), bytes);
    ForgetDesignLock();
    EXPECT_FALSE(KnownPassword());
    ASSERT_TRUE(StoreDesigner("Can", PasswordChoice::None));
    LockIfPassworded();
    EXPECT_FALSE(DesignLocked());
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
