/*
 * Creates, opens, reads and deletes keys and values below one test path. The fixture removes that
 * path before and after each test, so a test can count on finding nothing there. Values go through
 * whichever key the object has open, and failures are compared by the message text of the
 * exception. Outside Windows an in-memory registry takes the place of the real one, and one more
 * test covers its reset.
 */
#include "platform/system/Registry.h"

#ifndef _WIN32
#include "platform/headless/system/MemoryRegistry.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace nivora;

namespace {

// Under Wine this is the real registry of the test prefix; each test starts without its key.
constexpr char TestKey[] = "\\Software\\Nivora Tests\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // Deletes the parent of the test key, with everything below it. The path starts at the root
    // and the object is a fresh one, so it makes no difference which key a test left open. The
    // result is ignored because the key is often absent.
    static void Clean() {
        TRegistry Registry;
        Registry.DeleteKey("\\Software\\Nivora Tests");
    }

    // The test key, open.
    TRegistry& Opened() {
        // ASSERT_TRUE cannot be used here: it returns without a value, and this function has to
        // return a reference.
        EXPECT_TRUE(Registry.OpenKey(TestKey, true));
        return Registry;
    }

    TRegistry Registry;
};

// When nothing is thrown, the text returned matches no expected message, so a missing exception
// fails the comparison. Exceptions of other types pass through.
std::string MessageOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const ERegistryException& E) {
        return E.Message();
    }
    return "no exception";
}

} // namespace

TEST_F(RegistryTest, OpenKeyCreatesOnlyWhenAsked) {
    EXPECT_FALSE(Registry.OpenKey(TestKey, false));
    // The failed open must not have created the key on its way.
    EXPECT_FALSE(Registry.KeyExists(TestKey));
    ASSERT_TRUE(Registry.OpenKey(TestKey, true));
    // The current path is given without the leading backslash.
    EXPECT_EQ(Registry.CurrentPath(), "Software\\Nivora Tests\\Registry");
    // Closing only lets go of the key; the key itself stays in the registry.
    Registry.CloseKey();
    EXPECT_FALSE(Registry.HasCurrentKey());
    EXPECT_TRUE(Registry.KeyExists(TestKey));
    EXPECT_TRUE(Registry.OpenKey(TestKey, false));
}

TEST_F(RegistryTest, KeysAreTakenFromTheOpenKeyUnlessTheyStartAtTheRoot) {
    TRegistry& R = Opened();
    // "Child" has no leading backslash, so it is looked up below the open test key.
    ASSERT_TRUE(R.OpenKey("Child", true));
    EXPECT_EQ(R.CurrentPath(), "Software\\Nivora Tests\\Registry\\Child");
    EXPECT_TRUE(R.KeyExists(std::string(TestKey) + "\\Child"));
    // A key that does not open leaves the open key as it was.
    EXPECT_FALSE(R.OpenKey("Missing", false));
    EXPECT_EQ(R.CurrentPath(), "Software\\Nivora Tests\\Registry\\Child");
    ASSERT_TRUE(R.OpenKey("\\Software\\Nivora Tests", false));
    EXPECT_EQ(R.CurrentPath(), "Software\\Nivora Tests");
}

TEST_F(RegistryTest, NamesIgnoreCase) {
    TRegistry& R = Opened();
    R.WriteString("snowCount", "700");
    R.CloseKey();
    // Case is ignored in key paths here and in value names below.
    ASSERT_TRUE(R.OpenKey("\\SOFTWARE\\nivora tests\\registry", false));
    EXPECT_TRUE(R.ValueExists("SNOWCOUNT"));
    EXPECT_EQ(R.ReadString("SnowCount"), "700");
}

TEST_F(RegistryTest, CreateKeyMakesTheKeyWithoutOpeningIt) {
    TRegistry& R = Opened();
    // The missing parent A is created along with B, while the test key stays the open one.
    R.CreateKey("A\\B");
    EXPECT_EQ(R.CurrentPath(), "Software\\Nivora Tests\\Registry");
    EXPECT_TRUE(R.KeyExists("A\\B"));
}

TEST_F(RegistryTest, DeleteKeyTakesEverythingBelowIt) {
    TRegistry& R = Opened();
    R.CreateKey("A\\B\\C");
    ASSERT_TRUE(R.OpenKey("A\\B", false));
    R.WriteString("Value", "x");
    // The open key A\B is about to be deleted, so it is closed first. With no key open, the paths
    // below are given from the root.
    R.CloseKey();
    EXPECT_TRUE(R.DeleteKey(std::string(TestKey) + "\\A"));
    EXPECT_FALSE(R.KeyExists(std::string(TestKey) + "\\A"));
    EXPECT_TRUE(R.KeyExists(TestKey));
    // Deleting a key that is already gone returns false instead of throwing.
    EXPECT_FALSE(R.DeleteKey(std::string(TestKey) + "\\A"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypes) {
    TRegistry& R = Opened();
    R.WriteString("String", "C:\\snow.bmp");
    R.WriteExpandString("Expand", "%SystemRoot%\\snow.bmp");
    R.WriteInteger("Integer", -5);
    R.WriteBinaryData("Binary", {1, 2, 3});

    EXPECT_EQ(R.GetDataType("String"), rdString);
    EXPECT_EQ(R.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(R.GetDataType("Integer"), rdInteger);
    EXPECT_EQ(R.GetDataType("Binary"), rdBinary);
    // Asking for the type of a missing value is no error, unlike reading it as an integer.
    EXPECT_EQ(R.GetDataType("Missing"), rdUnknown);

    EXPECT_EQ(R.ReadString("String"), "C:\\snow.bmp");
    // ReadString accepts both string types and returns the variable reference as stored, not
    // expanded.
    EXPECT_EQ(R.ReadString("Expand"), "%SystemRoot%\\snow.bmp");
    EXPECT_EQ(R.ReadInteger("Integer"), -5);
}

TEST_F(RegistryTest, EmptyStringIsAValue) {
    TRegistry& R = Opened();
    R.WriteString("Empty", "");
    // ReadString also gives an empty string for a missing value, so only ValueExists tells the two
    // apart.
    EXPECT_TRUE(R.ValueExists("Empty"));
    EXPECT_EQ(R.ReadString("Empty"), "");
    EXPECT_TRUE(R.DeleteValue("Empty"));
    EXPECT_FALSE(R.ValueExists("Empty"));
}

TEST_F(RegistryTest, ReadsOfTheWrongKindFail) {
    TRegistry& R = Opened();
    R.WriteString("String", "1");
    R.WriteInteger("Integer", 1);
    // These four bytes would make the integer 1, and the string above also reads as 1, so the
    // stored type alone must decide.
    R.WriteBinaryData("Binary", {1, 0, 0, 0});

    const struct {
        const char* Name;
        std::function<void(TRegistry&)> Read;
        const char* Message;
    } Cases[] = {
        {"string of an integer", [](TRegistry& X) { X.ReadString("Integer"); },
         "Invalid data type for 'Integer'"},
        {"string of binary data", [](TRegistry& X) { X.ReadString("Binary"); },
         "Invalid data type for 'Binary'"},
        {"integer of a string", [](TRegistry& X) { X.ReadInteger("String"); },
         "Invalid data type for 'String'"},
        {"integer of binary data", [](TRegistry& X) { X.ReadInteger("Binary"); },
         "Invalid data type for 'Binary'"},
        {"missing integer", [](TRegistry& X) { X.ReadInteger("Missing"); },
         "Failed to get data for 'Missing'"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MessageOf([&] { Case.Read(R); }), Case.Message) << Case.Name;
    // A missing string reads as empty, where a missing integer throws.
    EXPECT_EQ(R.ReadString("Missing"), "");
}

TEST_F(RegistryTest, WritesNeedAKeyOpenForWriting) {
    // No key has been opened yet, so the write has nowhere to go.
    EXPECT_EQ(MessageOf([&] { Registry.WriteString("Value", "x"); }),
              "Failed to set data for 'Value'");
    // Creates the key and closes it, so that it can be opened again for reading only.
    Opened().CloseKey();
    ASSERT_TRUE(Registry.OpenKeyReadOnly(TestKey));
    EXPECT_EQ(MessageOf([&] { Registry.WriteInteger("Value", 1); }),
              "Failed to set data for 'Value'");
    // The refused write must leave no value behind.
    EXPECT_FALSE(Registry.ValueExists("Value"));
}

TEST_F(RegistryTest, TwoObjectsSeeOneRegistry) {
    Opened().WriteString("Shared", "yes");
    // The first object still has its key open: a write must be visible to others without waiting
    // for CloseKey.
    TRegistry Other;
    ASSERT_TRUE(Other.OpenKeyReadOnly(TestKey));
    EXPECT_EQ(Other.ReadString("Shared"), "yes");
}

#ifndef _WIN32
TEST_F(RegistryTest, MemoryRegistryResetsToAFreshAccount) {
    Opened().WriteString("Value", "x");
    ResetMemoryRegistry();
    // Registry opened its key before the reset and was never closed, yet it must not see the old
    // value.
    EXPECT_FALSE(Registry.ValueExists("Value"));
    EXPECT_FALSE(Registry.KeyExists("\\Software"));
}
#endif
